#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/Failsafe.h"

namespace platform {

namespace {
// Whether a dispatcher on a bubbling event's path from `d` listens to `type`.
bool pathListens(const EventDispatcher* d, const std::string& type) {
    for (; d; d = d->bubbleParent())
        if (d->hasEventListener(type)) return true;
    return false;
}
}  // namespace

bool EventDispatcher::isFrameType(const std::string& type) {
    return type.size() == 10 && std::memcmp(type.data(), Event::ENTER_FRAME, 10) == 0;
}

void EventDispatcher::frameListenersChanged(const std::string& type) {
    if (!type.empty() && !isFrameType(type)) return;
    const bool now = listeners_.find(std::string_view(Event::ENTER_FRAME)) != listeners_.end();
    if (now == hearsFrames_) return;
    hearsFrames_ = now;
    frameListeningChanged(now);
}

void EventDispatcher::addEventListener(const std::string& type, const core::Callback& listener) {
    if (!listener) throw std::invalid_argument("null listener added");
    auto it = listeners_.find(type);
    if (it == listeners_.end()) {
        listeners_.emplace(type, std::make_shared<ListenerList>(1, listener));
        frameListenersChanged(type);
        return;
    }
    auto& list = it->second;
    auto same = std::find(list->begin(), list->end(), listener);
    if (same != list->end()) {
        if (same->alive()) return;
        // The same method of an object whose earlier life is over (freed, or
        // recycled by its pool at the same address): the old entry must not
        // stand in for the new one.
        const core::Callback dead = *same;
        removeEventListener(type, dead);
        addEventListener(type, listener);
        return;
    }
    // A delivery under way holds the list: give it a copy to keep.
    if (list.use_count() > 1) list = std::make_shared<ListenerList>(*list);
    list->push_back(listener);
}

void EventDispatcher::removeEventListener(const std::string& type, const core::Callback& listener) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto pos = std::find(list->begin(), list->end(), listener);
    if (pos == list->end()) return;
    if (list.use_count() > 1) {
        auto copy = std::make_shared<ListenerList>();
        copy->reserve(list->size() - 1);
        for (const auto& l : *list)
            if (!(l == listener)) copy->push_back(l);
        list = std::move(copy);
    } else {
        list->erase(pos);
    }
    if (list->empty()) {
        listeners_.erase(it);
        frameListenersChanged(type);
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty()) {
        listeners_.clear();
    } else {
        listeners_.erase(type);
    }
    frameListenersChanged(type);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second->empty();
}

bool EventDispatcher::hasEventListener(const std::string& type, const core::Callback& listener) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && std::find(it->second->begin(), it->second->end(), listener) != it->second->end();
}

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    auto it = listeners_.find(type);
    return it == listeners_.end() ? 0 : it->second->size();
}

std::size_t EventDispatcher::totalListenerCount() const {
    std::size_t n = 0;
    for (const auto& [type, list] : listeners_) n += list->size();
    return n;
}

bool EventDispatcher::invokeListeners(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return true;
    // Hold this delivery's snapshot: listeners added or removed meanwhile
    // change the dispatcher's list, not this one.
    std::shared_ptr<ListenerList> snapshot = it->second;
    const std::size_t count = snapshot->size();
    event.setCurrentTarget(this);
    auto self = lifeState();
    bool sawDead = false;
    // The listeners' arguments: the event, made once for the delivery, and
    // its data as it stands when each listener is called.
    core::Value args[2];
    bool eventMade = false;
    for (std::size_t i = 0; i < count; ++i) {
        const core::Callback& listener = (*snapshot)[i];
        if (!listener.alive()) {
            sawDead = true;
            continue;
        }
        // A failing listener is contained on its own (in release builds):
        // the ones after it still hear the event.
        core::Failsafe::guard(
            [&] {
                const int arity = listener.arity();
                if (arity == 0) {
                    listener.call(nullptr, 0);
                    return;
                }
                if (!eventMade) {
                    args[0] = core::Value(&event);
                    eventMade = true;
                }
                if (arity == 1) {
                    listener.call(args, 1);
                    return;
                }
                args[1] = event.data();
                listener.call(args, 2);
            },
            [&] { return "Listener of \"" + event.type() + "\""; });
        args[1] = core::Value();
        if (!self->alive) return false;  // a listener freed this dispatcher
        if (event.stopsImmediatePropagation()) return false;
    }
    if (sawDead) {
        // Forget listeners whose objects are gone.
        auto cur = listeners_.find(event.type());
        if (cur != listeners_.end()) {
            auto fresh = std::make_shared<ListenerList>();
            for (const auto& l : *cur->second)
                if (l.alive()) fresh->push_back(l);
            if (fresh->empty()) {
                listeners_.erase(cur);
                frameListenersChanged(event.type());
            } else {
                cur->second = std::move(fresh);
            }
        }
    }
    return true;
}

void EventDispatcher::dispatchEvent(Event& event) {
    EventDispatcher* previousTarget = event.target();
    event.setTarget(this);
    event.resetPropagation();
    if (!event.bubbles()) {
        invokeListeners(event);
    } else {
        // The bubbling path is fixed when the delivery starts; an object that
        // is freed on the way ends the path. A path where nothing listens
        // (a child added to a container, most often) runs nothing.
        if (!pathListens(this, event.type())) {
            event.setTarget(previousTarget);
            event.setCurrentTarget(nullptr);
            return;
        }
        std::vector<core::WeakRef<EventDispatcher>> chain;
        for (EventDispatcher* d = this; d; d = d->bubbleParent()) chain.emplace_back(d);
        for (auto& link : chain) {
            EventDispatcher* d = link.get();
            if (!d) break;
            if (!d->invokeListeners(event)) break;
            if (event.stopsPropagation()) break;
        }
    }
    event.setTarget(previousTarget);
    event.setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchToEach(Event& event, const std::vector<EventDispatcher*>& targets) {
    EventDispatcher* previousTarget = event.target();
    std::vector<const EventDispatcher*> visited;
    for (EventDispatcher* target : targets) {
        if (!target) continue;
        std::vector<core::WeakRef<EventDispatcher>> chain;
        for (EventDispatcher* d = target; d; d = event.bubbles() ? d->bubbleParent() : nullptr) chain.emplace_back(d);
        event.setTarget(target);
        event.resetPropagation();
        for (auto& link : chain) {
            EventDispatcher* d = link.get();
            if (!d) break;
            if (std::find(visited.begin(), visited.end(), d) != visited.end()) continue;
            visited.push_back(d);
            if (!d->invokeListeners(event)) break;
            if (event.stopsPropagation()) break;
        }
    }
    event.setTarget(previousTarget);
    event.setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, core::Value data) {
    if (bubbles ? !pathListens(this, type) : !hasEventListener(type)) return;
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace platform
