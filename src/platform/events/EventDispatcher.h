#pragma once
// Per event type an ordered list of listeners.
//
// - Adding appends; a null listener is refused with std::invalid_argument
//   "null listener added"; the same callback is not added twice for a type.
// - Removing during a delivery does not affect the delivery under way (the
//   list is copied on write); a listener added during a delivery first hears
//   the next event of its type.
// - Listeners are called by the number of parameters they declare: nothing,
//   the event, or the event and its data.
// - Listeners whose object is gone are skipped (and dropped).
// - A listener that throws, while failures are contained (release builds,
//   core::Failsafe), is logged with the event type; the others still hear
//   the event.
// - A bubbling event travels up `bubbleParent()`, display objects' parents.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Callback.h"
#include "core/NameHash.h"
#include "core/Object.h"
#include "platform/events/Event.h"

namespace platform {

class EventDispatcher : public core::Object {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override = default;

    void addEventListener(const std::string& type, const core::Callback& listener);
    void removeEventListener(const std::string& type, const core::Callback& listener);
    // Every listener of a type; with an empty type, every listener.
    void removeEventListeners(const std::string& type = std::string());
    bool hasEventListener(const std::string& type) const;
    bool hasEventListener(const std::string& type, const core::Callback& listener) const;
    std::size_t listenerCount(const std::string& type) const;
    // The types that have listeners, and their listeners in all.
    std::size_t listenedTypeCount() const { return listeners_.size(); }
    std::size_t totalListenerCount() const;

    void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, core::Value data = core::Value());

    // Delivers one event to several targets, each along its bubbling path,
    // reaching every dispatcher at most once (touches on two objects under
    // one parent reach the parent once). The caller keeps the targets alive.
    static void dispatchToEach(Event& event, const std::vector<EventDispatcher*>& targets);

    // The next dispatcher up a bubbling event's path (the parent of a display
    // object); nullptr for plain dispatchers.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

    // Whether the dispatcher has "enterFrame" listeners: what
    // hasEventListener("enterFrame") answers, without a look-up.
    bool hearsFrames() const { return hearsFrames_; }
    static bool isFrameType(const std::string& type);

protected:
    // Delivers to this dispatcher's own listeners only. Returns false once
    // the event asked to stop immediately.
    bool invokeListeners(Event& event);
    // Told when the dispatcher comes to have "enterFrame" listeners and when
    // it has none any more (display objects count them up their tree).
    virtual void frameListeningChanged(bool /*listening*/) {}

private:
    // After a change to the listeners of `type` (empty: of every type).
    void frameListenersChanged(const std::string& type);

    using ListenerList = std::vector<core::Callback>;
    // Found by hash: the hub alone holds hundreds of event types.
    std::unordered_map<std::string, std::shared_ptr<ListenerList>, core::NameHasher, std::equal_to<>> listeners_;
    bool hearsFrames_ = false;
};

}  // namespace platform
