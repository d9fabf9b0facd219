#pragma once
// What the facade knows of an event class: its full dotted name, how to make
// one of its events, and its type constants. Each event class offers one of
// these through its static `cls()`; the facade's registry files it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "kv/ol/vor/core/KvEvt.h"

// One entry of a class's table of type constants, naming the constant once:
// KV_EVT_TYPE(LEVEL_BEGIN) is {"LEVEL_BEGIN", LEVEL_BEGIN}.
#define KV_EVT_TYPE(name) ::kv::ol::vor::core::KvEvtClass::Constant{#name, name}

namespace kv::ol::vor::core {

struct KvEvtClass {
    using Factory = std::function<std::unique_ptr<KvEvt>(std::string type, ::core::ListPtr data)>;
    // A type constant: its name and its type string.
    struct Constant {
        const char* name;
        const char* type;
    };

    std::string fullName;  // "gridvale.events.GameFlowEvt"
    // True when the class fixes its own type strings; otherwise registration
    // fills each empty field of `generated` with "<fullName>-<name in lower case>".
    bool hardCodedEvtIds = true;
    Factory make;
    std::vector<Constant> constants;
    // Only for classes without hard-coded ids: the fields registration fills.
    std::vector<std::pair<std::string, std::string*>> generated;

    // The short name: the part after the last ".".
    std::string shortName() const { return fullName.substr(fullName.rfind('.') + 1); }

    template <class E>
    static Factory factoryOf() {
        return [](std::string type, ::core::ListPtr data) -> std::unique_ptr<KvEvt> {
            return std::make_unique<E>(std::move(type), std::move(data));
        };
    }
};

}  // namespace kv::ol::vor::core
