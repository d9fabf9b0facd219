#pragma once
// A board entity that is seen: so far only what the sound effects read of
// it, the abbreviation of its kind (upper case, "THF") and the abbreviation
// its sounds are named by (the same unless a class says otherwise). The
// board entity model fills in the rest.

#include <string>

#include "core/Object.h"

namespace gridvale::entities {

class VisualEntity : public core::Object {
public:
    virtual std::string get_sfxAbbr() const { return abbr; }

    std::string abbr;

protected:
    VisualEntity() = default;
};

}  // namespace gridvale::entities
