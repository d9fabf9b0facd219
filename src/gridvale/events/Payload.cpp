/*
 * Reads event arguments by position, turning missing ones into defaults.
 */
#include "gridvale/events/Payload.h"

#include "core/Num.h"

namespace gridvale::events {

// Null and empty lists both become nullptr, so callers need one test.
const core::List* Payload::args(const core::ListPtr& data) { return data && !data->empty() ? data.get() : nullptr; }

bool Payload::flagAt(const core::ListPtr& data, std::size_t n) {
    const core::List* list = args(data);
    return list && list->size() > n && (*list)[n].asBool();
}

// Index 2 of a two-element list gives 0, just like a real 0.
int Payload::intAt(const core::ListPtr& data, std::size_t n) {
    const core::List* list = args(data);
    if (!list || list->size() <= n || !(*list)[n].isNumber()) return 0;
    return core::Num::toInt((*list)[n].asFloat());
}

}  // namespace gridvale::events
