#pragma once
// Objects that announce themselves are made first and announced after.
//
// An object that tells the game of its own making (a visual effect that a
// display layer adopts on its creation event, a collected image) must not
// send the announcement from its constructor: nothing owns it yet, so a
// layer could not hold it (a container refuses an object it cannot own). Its
// constructor only sets it up; `makeAnnounced` creates the shared_ptr and
// then calls the object's `announceCreation()`. The caller may forget the
// result: whoever adopted the object keeps it alive.

#include <memory>
#include <utility>

namespace core {

template <class T, class... A>
std::shared_ptr<T> makeAnnounced(A&&... args) {
    auto object = std::make_shared<T>(std::forward<A>(args)...);
    object->announceCreation();
    return object;
}

}  // namespace core
