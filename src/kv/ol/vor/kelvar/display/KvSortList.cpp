#include "kv/ol/vor/kelvar/display/KvSortList.h"

#include <algorithm>

namespace kv::ol::vor::kelvar::display {

bool KvSortList::removeFirst(const platform::DisplayObject* object) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == object; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::vector<platform::DisplayObject*> KvSortList::objects() const {
    std::vector<platform::DisplayObject*> out;
    for (const auto& e : entries_)
        if (e.get()) out.push_back(e.get());
    return out;
}

void KvSortList::sortAndRestack(platform::DisplayObjectContainer& layer, const Comparator& compare) {
    // Entries that left the layer another way (or are gone) cannot be
    // restacked; they leave the list.
    std::erase_if(entries_, [&](const auto& e) { return !e.get() || e.get()->parent() != &layer; });
    if (compare) {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [&](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; });
    }
    // An object listed twice takes its place once, at its first entry.
    std::vector<const platform::DisplayObject*> placed;
    int index = 0;
    for (const auto& e : entries_) {
        platform::DisplayObject* o = e.get();
        if (std::find(placed.begin(), placed.end(), o) != placed.end()) continue;
        placed.push_back(o);
        layer.setChildIndex(o, index++);
    }
}

}  // namespace kv::ol::vor::kelvar::display
