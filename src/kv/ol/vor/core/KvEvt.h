#pragma once
// The base of the game's event classes. The payload convention of the whole
// game: `data` holds the event's argument list, or nothing.

#include <string>

#include "core/Value.h"
#include "platform/events/Event.h"

namespace kv::ol::vor::core {

class KvEvt : public platform::Event {
public:
    // An event of that type that does not bubble, carrying `data` as its
    // argument list (nothing when null).
    explicit KvEvt(std::string type, ::core::ListPtr data = nullptr);
    // Creation from an argument list [type, data]: the first element is the
    // type, the second becomes `data` only when it is a list.
    static ::core::ListPtr dataFrom(const ::core::Value& value);

    // The event made again as a new one of that type and data (the facade
    // uses the events it delivered again: every handle to the earlier one
    // reads it as gone).
    void remake(std::string type, ::core::ListPtr data);

    std::string toString() const override { return "KvEvt"; }
};

}  // namespace kv::ol::vor::core
