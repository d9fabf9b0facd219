#pragma once
// A signal of an outside platform extension: listeners are added and removed
// by callback identity (the same callback is listed once; removing takes away
// the listener that is the same callback). Firing calls every listener that
// was listed when it began, with the signal's arguments; a listener may
// remove itself or others while it runs. Dead callbacks do nothing.

#include <vector>

#include "core/Callback.h"

namespace gridvale::ext {

class ExtSignal {
public:
    void add(const core::Callback& listener);
    void remove(const core::Callback& listener);
    void dispatch(const core::List& args = {});
    bool has(const core::Callback& listener) const;
    std::size_t numListeners() const { return listeners_.size(); }

private:
    std::vector<core::Callback> listeners_;
};

}  // namespace gridvale::ext
