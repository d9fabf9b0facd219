#pragma once
// A display layer that adopts the display objects announced by a pair of
// hub events: the creation event adds member 0 of its argument list as the
// topmost child, the destroying event takes it out again (never disposing
// it). With auto-sort on it keeps a sort list and restacks its children by
// the comparator after every adoption and release, and on its sort request.
//
// Every layer files its hub listeners under a key of its own, so one
// layer's Destroy leaves the others listening.

#include <string>

#include "kv/ol/vor/kelvar/display/KvHubKey.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "kv/ol/vor/kelvar/display/KvSortList.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Event.h"

namespace kv::ol::vor::kelvar::display {

class KvDisplayBaseNaive : public platform::DisplayObjectContainer {
public:
    using Comparator = KvSortList::Comparator;

    KvDisplayBaseNaive(const std::string& baseId, const std::string& createdEvt = "",
                       const std::string& destroyingEvt = "", bool autoSort = false, Comparator sortFn = nullptr,
                       const std::string& reqSortEvt = "", bool touchable = false);

    const std::string& baseId() const { return baseId_; }
    bool autoSort() const { return autoSort_; }
    bool destroying() const { return destroying_; }
    const std::string& reqSortEvt() const { return reqSortEvt_; }
    // The sort list in its current order; empty without auto-sort.
    std::vector<platform::DisplayObject*> inBase() const { return inBase_.objects(); }

    void displayObj_created_handler(platform::Event* event);
    void displayObj_destroying_handler(platform::Event* event);
    void displayObj_created(platform::DisplayObject* object);
    void displayObj_destroying(platform::DisplayObject* object);
    // Without auto-sort there is no sort list and a request does nothing.
    void doSort();
    void Destroy();

    std::optional<::core::Value> getProperty(std::string_view name) const override;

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
