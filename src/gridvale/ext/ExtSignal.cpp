/*
 * Keeps a list of distinct callbacks and calls them in the order they were added; an empty
 * callback is never listed.
 */
#include "gridvale/ext/ExtSignal.h"

#include <algorithm>

namespace gridvale::ext {

void ExtSignal::add(const core::Callback& listener) {
    if (listener && !has(listener)) listeners_.push_back(listener);
}

void ExtSignal::remove(const core::Callback& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ExtSignal::dispatch(const core::List& args) {
    // The loop runs over a copy because add and remove change listeners_, which would invalidate
    // its iterators.
    const std::vector<core::Callback> snapshot = listeners_;
    for (const core::Callback& listener : snapshot) listener.call(args);
}

bool ExtSignal::has(const core::Callback& listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

}  // namespace gridvale::ext
