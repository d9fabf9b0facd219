#pragma once
// The in-house container: a framework container with an id that names it
// towards the hub, a hit area that follows its position, tween shortcuts
// through the hub and a virtual Destroy that subclasses extend.
//
// Destroy ends the container's life: everything it registered with the hub,
// its tweens and its timed calls die with it. It removes and disposes its
// children (the children's own Destroy does not run) and does not leave its
// parent. A second Destroy in the same life does nothing.

#include <memory>
#include <string>

#include "core/Callback.h"
#include "kv/ol/vor/kelvar/display/KvHitArea.h"
#include "kv/ol/vor/kelvar/display/KvHubKey.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "kv/ol/vor/kelvar/display/KvDisplayShortcuts.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvHitTestable.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace kv::ol::vor::kelvar::display {

class KvDisplayObjContainer : public platform::DisplayObjectContainer,
                              public KvDisplayShortcuts<KvDisplayObjContainer>,
                              public ntrfaces::IKvHitTestable {
public:
    explicit KvDisplayObjContainer(double x = 0, double y = 0, const std::string& name = "", bool withId = true);

    // Sets the container up again: position, name, no hit area, centred
    // pivot and a fresh id (or none).
    void Proc(double x = 0, double y = 0, const std::string& name = "", bool withId = true);

    bool destroying() const { return destroying_; }
    const std::string& id() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }

    void setHitArea(int width, int height, int offsetX = 0, int offsetY = 0) override;
    ntrfaces::KvHitRect* getHitArea() override;
    bool kvHitTest(ntrfaces::IKvHitTestable* other) override;
    void debugDrawHitArea() override;


    void Destroy() override;

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    bool destroying_ = false;
    std::string id_;
    KvHitArea hitArea_;
    KvLife life_;
    KvHubKey hubKey_;
};

}  // namespace kv::ol::vor::kelvar::display
