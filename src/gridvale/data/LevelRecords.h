#pragma once
// The level records as the game ships them: every level and mode id with the
// fields it holds at program start (the first campaign's ordinary levels,
// the staged and the generated level start empty and are filled later). The
// enemy, caster and board lists are written in a compact level-design
// notation that `build` expands into records:
//
//   enemies  "w1: 30 d2 t20, 2; w2: 17 x0 hp6 w4"   wave, then per entry the
//            kind and its fields: d delay, x tileX, hp moddedHp,
//            t moddedInitTurnCount, w setWalkYPerTurn (absent ones stay out)
//   casters  "19 (up 10/12, back 28/33, cast 3, hide 1, hp 8, x 0); ..."
//            showUp0/1, reappear0/1, turnsToCast, turnsToHide, moddedHp, tileX
//   board    "0 0 4 0 0 0 / 0 5 0 3 0 0 / ..."       six rows, top row first
//
// A malformed text throws std::logic_error naming it.

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"

namespace gridvale::data {

class LevelRecords {
public:
    LevelRecords() = delete;

    // A new table holding every record, put in the game's order (a later
    // record under an id replaces the earlier one).
    static Catalogue build();

    static core::ListPtr enemies(const char* text);
    static core::ListPtr casters(const char* text);
    static core::ListPtr board(const char* text);
};

}  // namespace gridvale::data
