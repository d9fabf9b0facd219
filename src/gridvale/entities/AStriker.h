#pragma once
// A striker, the projectile of an attack. So far only what the sound effects
// read: its class and the abbreviation of its kind ("WZD", "GROUNDSTRIKE").

#include <string>

#include "core/Object.h"

namespace gridvale::entities {

class AStriker : public core::Object {
public:
    AStriker() = default;

    std::string abbr;
};

}  // namespace gridvale::entities
