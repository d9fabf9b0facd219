#pragma once
// The light in-house image: one atlas frame with an id, optional centring
// and scale at construction, the tween shortcuts and a virtual Destroy. It
// joins no collection, announces nothing and has no hit area.
//
// Destroy disposes the image and ends its life (its tweens and hub
// registrations die with it); it stays in its parent. A second Destroy in
// the same life does nothing.

#include <memory>
#include <string>

#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "kv/ol/vor/kelvar/display/KvDisplayShortcuts.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

namespace kv::ol::vor::kelvar::display {

class Kvimg : public platform::Image, public KvDisplayShortcuts<Kvimg> {
public:
    explicit Kvimg(std::shared_ptr<platform::Texture> texture, double x = 0, double y = 0, bool centred = false,
                   double scale = 1);

    const std::string& id() const { return id_; }


    void Destroy() override;

    std::optional<::core::Value> getProperty(std::string_view name) const override;

protected:
    bool destroyedInThisLife() const { return life_.destroyed(*this); }

private:
    std::string id_;
    KvLife life_;
};

}  // namespace kv::ol::vor::kelvar::display
