#pragma once
// What the two display layers share: the name, the sort list and its
// comparator, the sort request, adoption and release of display objects,
// and the teardown. A layer files its hub listeners under a key of its own,
// so one layer's Destroy leaves the others listening; Destroy ends the
// layer's life, so nothing it registered can reach it afterwards.

#include <string>
#include <vector>

#include "kv/ol/vor/kelvar/display/KvHubKey.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "kv/ol/vor/kelvar/display/KvSortList.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/events/Event.h"

namespace kv::ol::vor::kelvar::display {

class KvLayer : public platform::DisplayObjectContainer {
public:
    using Comparator = KvSortList::Comparator;

    const std::string& baseId() const { return baseId_; }
    bool autoSort() const { return autoSort_; }
    bool destroying() const { return destroying_; }
    const std::string& reqSortEvt() const { return reqSortEvt_; }
    // The sort list in its current order; empty without auto-sort.
    std::vector<platform::DisplayObject*> inBase() const { return inBase_.objects(); }

    // Without auto-sort there is no sort list and a request does nothing.
    void doSort();

    std::optional<::core::Value> getProperty(std::string_view name) const override;

    // The event's argument list when it has at least `min` entries.
    static const ::core::List* argsOf(platform::Event* event, std::size_t min);

protected:
    // No comparator: by hit position y (KvUtil::simpleZSortOnY).
    KvLayer(const std::string& baseId, bool autoSort, Comparator sortFn, const std::string& reqSortEvt,
            bool touchable);

    // Adds the object as the topmost child (taking it from any other
    // parent); with auto-sort, lists it and sorts.
    void adopt(platform::DisplayObject* object);
    // Takes the object out without disposing it when it is a child; with
    // auto-sort, unlists it and sorts either way.
    void release(platform::DisplayObject* object);
    // Once per life: drops the layer's hub registrations, empties it (the
    // children are not disposed) and ends its life. False when it was
    // destroyed already.
    bool destroyLayer();

private:
    std::string baseId_;
    bool autoSort_;
    Comparator sortFn_;
    std::string reqSortEvt_;
    bool destroying_ = false;
    KvSortList inBase_;
    KvHubKey hubKey_;
    KvLife life_;
};

}  // namespace kv::ol::vor::kelvar::display
