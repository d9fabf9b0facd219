/*
 * Builds events, readies used ones for another round and exposes their data as an argument list.
 */
#include "platform/events/Event.h"

namespace platform {

Event::Event(std::string type, bool bubbles, core::Value data)
    : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}

void Event::remake(std::string type, bool bubbles, core::Value data) {
    renewLife();
    type_ = std::move(type);
    bubbles_ = bubbles;
    data_ = std::move(data);
    // Dispatching resets the two stop flags itself but not defaultPrevented_, so a cancel left
    // standing here would carry into the next use.
    target_ = currentTarget_ = nullptr;
    stopsPropagation_ = stopsImmediatePropagation_ = defaultPrevented_ = false;
}

core::ListPtr Event::passedArgs() const {
    if (data_.isNull()) return std::make_shared<core::List>();
    if (data_.isList()) return data_.asList();
    return nullptr;
}

std::string Event::toString() const { return "[Event type=\"" + type_ + "\" bubbles=" + (bubbles_ ? "true" : "false") + "]"; }

}  // namespace platform
