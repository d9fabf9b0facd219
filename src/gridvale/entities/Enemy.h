#pragma once
// An enemy. So far only what the sound effects read: its sounds are named by
// its alternative abbreviation when it has one (a variant of a kind sounds
// like that kind), else by its own.

#include <string>

#include "gridvale/entities/ActiveEntity.h"

namespace gridvale::entities {

class Enemy : public ActiveEntity {
public:
    Enemy() = default;

    std::string get_altAbbr() const { return altAbbr; }
    std::string get_sfxAbbr() const override { return altAbbr.empty() ? abbr : altAbbr; }
    bool get_actionTargetable() const override { return true; }

    std::string altAbbr;
};

}  // namespace gridvale::entities
