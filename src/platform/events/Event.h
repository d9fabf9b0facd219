#pragma once
// An event as the display list and the game's hub deliver it.

#include <string>

#include "core/Object.h"
#include "core/Value.h"

namespace platform {

class EventDispatcher;

class Event : public core::Object {
public:
    // Types the framework itself sends.
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* TOUCH = "touch";
    static constexpr const char* REMOVE_FROM_JUGGLER = "removeFromJuggler";
    static constexpr const char* CONTEXT3D_CREATE = "context3DCreate";
    static constexpr const char* ROOT_CREATED = "rootCreated";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit Event(std::string type, bool bubbles = false, core::Value data = core::Value());

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const core::Value& data() const { return data_; }
    void setData(core::Value data) { data_ = std::move(data); }

    // `data` read as an argument list: a new empty list when data is empty,
    // the list itself when it is a list, and nullptr when it is anything else.
    core::ListPtr passedArgs() const;

    // Valid while the event is being delivered.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    void stopPropagation() { stopsPropagation_ = true; }
    void stopImmediatePropagation() { stopsPropagation_ = stopsImmediatePropagation_ = true; }
    bool stopsPropagation() const { return stopsPropagation_; }
    bool stopsImmediatePropagation() const { return stopsImmediatePropagation_; }
    void preventDefault() { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

    virtual std::string toString() const;

    // Used by the dispatcher.
    void setTarget(EventDispatcher* t) { target_ = t; }
    void setCurrentTarget(EventDispatcher* t) { currentTarget_ = t; }
    void resetPropagation() { stopsPropagation_ = stopsImmediatePropagation_ = false; }

protected:
    // Makes the event a new one of that type (an event used again): as
    // freshly made, and its earlier life over, so whatever kept a handle to
    // it reads it as gone.
    void remake(std::string type, bool bubbles, core::Value data);

private:
    std::string type_;
    bool bubbles_;
    core::Value data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace platform
