/*
 * Numbers the statuses from 0 to 36 without gaps and gives access to the table of their texts,
 * which is built on first use. The ids serve as table keys and are repeated as plain numbers in
 * the two arrays, so renumbering a constant means changing those arrays as well.
 */
#pragma once
// The status effects by id, with the statuses an enemy and a protectee carry
// over when their state is saved and restored.

#include <array>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class StatusTypes : public StaticCatalogue<StatusTypes> {
public:
    static constexpr int NONE = 0;
    static constexpr int PROTECT = 1;
    static constexpr int SPEED_UP = 2;
    static constexpr int SPEED_DOWN = 3;
    static constexpr int CRITICAL = 4;
    static constexpr int MISS = 5;
    static constexpr int PLUSHP = 6;
    static constexpr int TURNCOUNT_PLUS_1 = 7;
    static constexpr int TURNCOUNT_PLUS_2 = 8;
    static constexpr int TURNCOUNT_PLUS_3 = 9;
    static constexpr int TURNCOUNT_PLUS_4 = 10;
    static constexpr int TURNCOUNT_MINUS = 11;
    static constexpr int CHARGING = 12;
    static constexpr int STUNNED = 13;
    static constexpr int POISONED = 14;
    static constexpr int PLAGUED = 15;
    static constexpr int PANACEA = 16;
    static constexpr int CELERITY = 17;
    static constexpr int NO_EFFECT = 18;
    static constexpr int BLINDED = 19;
    static constexpr int TRANSFIXED = 20;
    static constexpr int HOT = 21;
    static constexpr int NIGHTMARE = 22;
    static constexpr int INVISIBLE = 23;
    static constexpr int PETRIFIED = 24;
    static constexpr int FROZEN = 25;
    static constexpr int THROAT_STAB = 26;
    static constexpr int TURNCOUNT_PLUS_5 = 27;
    static constexpr int TURNCOUNT_PLUS_6 = 28;
    static constexpr int TAR = 29;
    static constexpr int DEFLECT = 30;
    static constexpr int FURY = 31;
    static constexpr int VULNERABLE = 32;
    static constexpr int EXPOSED = 33;
    static constexpr int UNCLOAKED = 34;
    static constexpr int TRANSMUTED = 35;
    static constexpr int DOPPELGANGER = 36;

    // In order: POISONED, PLAGUED, TRANSFIXED, BLINDED, NIGHTMARE, HOT, PROTECT, DEFLECT,
    // VULNERABLE, EXPOSED, UNCLOAKED. The length is part of the type, so a longer list needs the
    // 11 raised.
    static constexpr std::array<int, 11> affects_enemies{14, 15, 20, 19, 22, 21, 1, 30, 32, 33, 34};
    // In order: TAR, FROZEN, INVISIBLE, CELERITY, HOT, PROTECT, POISONED, FURY. HOT, PROTECT and
    // POISONED are in both arrays.
    static constexpr std::array<int, 8> affects_prots{29, 25, 23, 17, 21, 1, 14, 31};

    static const Catalogue& StatusTypesShim() { return table(); }
    // The status's `abbr`; empty outside 0-36.
    static std::string abbr(int status);

private:
    // Lets the base class's `table` call the private `build`.
    friend class StaticCatalogue<StatusTypes>;
    static Catalogue build();
};

}  // namespace gridvale::data
