#pragma once
// A display layer that adopts the display objects announced by a pair of
// hub events: the creation event adds member 0 of its argument list as the
// topmost child, the destroying event takes it out again (never disposing
// it). With auto-sort on it keeps a sort list and restacks its children by
// the comparator after every adoption and release, and on its sort request.

#include <string>

#include "kv/ol/vor/kelvar/display/KvLayer.h"

namespace kv::ol::vor::kelvar::display {

class KvDisplayBaseNaive : public KvLayer {
public:
    KvDisplayBaseNaive(const std::string& baseId, const std::string& createdEvt = "",
                       const std::string& destroyingEvt = "", bool autoSort = false, Comparator sortFn = nullptr,
                       const std::string& reqSortEvt = "", bool touchable = false);

    void displayObj_created_handler(platform::Event* event);
    void displayObj_destroying_handler(platform::Event* event);
    void displayObj_created(platform::DisplayObject* object);
    void displayObj_destroying(platform::DisplayObject* object);
    void Destroy() { destroyLayer(); }
};

}  // namespace kv::ol::vor::kelvar::display
