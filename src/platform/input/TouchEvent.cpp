/*
 * Carries shared ownership of a set of touches and filters them by target subtree, phase and id,
 * leaving the subtree test to Touch::isTouching.
 */
#include "platform/input/TouchEvent.h"

#include "platform/input/Touch.h"

namespace platform {

TouchEvent::TouchEvent(std::string type, std::vector<std::shared_ptr<Touch>> touches, bool shiftKey, bool ctrlKey,
                       bool bubbles)
    : Event(std::move(type), bubbles), touches_(std::move(touches)), shiftKey_(shiftKey), ctrlKey_(ctrlKey) {}

// The pointers are borrowed from the event's own list and keep its order; they do not keep the
// touches alive by themselves.
std::vector<Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<Touch*> out;
    for (const auto& t : touches_)
        if (t->isTouching(target) && (!phase || t->phase() == *phase)) out.push_back(t.get());
    return out;
}

// A negative id matches every touch, so the default takes the first match in list order.
Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (const auto& t : touches_)
        if (t->isTouching(target) && (!phase || t->phase() == *phase) && (id < 0 || t->id() == id))
            return t.get();
    return nullptr;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

}  // namespace platform
