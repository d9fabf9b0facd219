#pragma once
// "touch": sent to the object under a touch and bubbling up to the stage,
// carrying every touch that is currently on the stage.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/input/TouchPhase.h"

namespace platform {

class DisplayObject;
class Touch;

class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";

    TouchEvent(std::string type, std::vector<std::shared_ptr<Touch>> touches, bool shiftKey = false,
               bool ctrlKey = false, bool bubbles = true);

    const std::vector<std::shared_ptr<Touch>>& touches() const { return touches_; }
    // The touches of (or below) `target`, of the phase when one is given.
    std::vector<Touch*> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    // The first such touch (of the id when one is given), or null.
    Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt, int id = -1) const;
    bool interactsWith(const DisplayObject* target) const;
    bool shiftKey() const { return shiftKey_; }
    bool ctrlKey() const { return ctrlKey_; }

private:
    std::vector<std::shared_ptr<Touch>> touches_;
    bool shiftKey_, ctrlKey_;
};

}  // namespace platform
