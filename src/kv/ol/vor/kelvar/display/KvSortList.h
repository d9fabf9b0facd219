#pragma once
// The sort list of a depth-sorted layer: the objects it adopted, in
// adoption order, restacked after every stable sort (entry i becomes child
// i; an object listed twice takes its place once). An entry that is no
// longer a child of the layer (taken away without its announcement) is
// dropped from the list at the next sort instead of being restacked.

#include <functional>
#include <vector>

#include "core/Object.h"
#include "platform/scene/DisplayObject.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace kv::ol::vor::kelvar::display {

class KvSortList {
public:
    // Negative: a below b; positive: a above b; 0: either (kept as they are).
    using Comparator = std::function<double(platform::DisplayObject*, platform::DisplayObject*)>;

    void append(platform::DisplayObject* object) { entries_.emplace_back(object); }
    // Takes out the first occurrence; false when the object is not listed.
    bool removeFirst(const platform::DisplayObject* object);
    void clearFromEnd() {
        while (!entries_.empty()) entries_.pop_back();
    }
    std::size_t size() const { return entries_.size(); }
    std::vector<platform::DisplayObject*> objects() const;

    // Stable sort by the comparator, then entry i goes to child index i.
    void sortAndRestack(platform::DisplayObjectContainer& layer, const Comparator& compare);

private:
    std::vector<::core::WeakRef<platform::DisplayObject>> entries_;
};

}  // namespace kv::ol::vor::kelvar::display
