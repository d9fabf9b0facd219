/*
 * Fixes the ids, names and order of the status and visual effect tables. The expected names stand
 * in id order, so the position of a name gives the id it must have: statuses count from 0, visual
 * effects from 1. The lists of statuses that affect enemies and protectees are compared element by
 * element, which makes their order part of the check. Ids just past the end must give the fallback
 * or an empty text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/VisualEffectTypes.h"

namespace gridvale::data {
namespace {

TEST(StatusTypesTable, ThirtySevenStatusesNamedByTheirAbbreviations) {
    const char* names[] = {"NONE", "PROTECT", "SPEED_UP", "SPEED_DOWN", "CRITICAL", "MISS", "PLUSHP",
                           "TURNCOUNT_PLUS_1", "TURNCOUNT_PLUS_2", "TURNCOUNT_PLUS_3", "TURNCOUNT_PLUS_4",
                           "TURNCOUNT_MINUS", "CHARGING", "STUNNED", "POISONED", "PLAGUED", "PANACEA", "CELERITY",
                           "NO_EFFECT", "BLINDED", "TRANSFIXED", "HOT", "NIGHTMARE", "INVISIBLE", "PETRIFIED",
                           "FROZEN", "THROAT_STAB", "TURNCOUNT_PLUS_5", "TURNCOUNT_PLUS_6", "TAR", "DEFLECT", "FURY",
                           "VULNERABLE", "EXPOSED", "UNCLOAKED", "TRANSMUTED", "DOPPELGANGER"};
    ASSERT_EQ(StatusTypes::StatusTypesShim().size(), 37u);
    // With exactly 37 rows and each id from 0 to 36 found, there can be no gap and no stray id.
    for (int id = 0; id <= 36; ++id) EXPECT_EQ(StatusTypes::abbr(id), names[id]) << id;
    // TURNCOUNT_PLUS_1 to TURNCOUNT_PLUS_4 have the ids 7 to 10, but TURNCOUNT_PLUS_5 is 27.
    // Adding to the first id therefore does not reach the later ones.
    EXPECT_EQ(StatusTypes::TURNCOUNT_PLUS_5, 27);
    EXPECT_EQ(StatusTypes::TURNCOUNT_MINUS, 11);
    EXPECT_EQ(StatusTypes::DOPPELGANGER, 36);
    EXPECT_EQ(StatusTypes::grab(40, "abbr", "d"), core::Value("d"));
    EXPECT_EQ(StatusTypes::grab(1, "other", "d"), core::Value("d"));
    EXPECT_EQ(StatusTypes::abbr(37), "");
}

TEST(StatusTypesTable, CarriedOverListsInTheirOrder) {
    using S = StatusTypes;
    // Copied into vectors because vector equality compares order as well as content.
    EXPECT_EQ(std::vector<int>(S::affects_enemies.begin(), S::affects_enemies.end()),
              (std::vector<int>{S::POISONED, S::PLAGUED, S::TRANSFIXED, S::BLINDED, S::NIGHTMARE, S::HOT,
                                S::PROTECT, S::DEFLECT, S::VULNERABLE, S::EXPOSED, S::UNCLOAKED}));
    EXPECT_EQ(std::vector<int>(S::affects_prots.begin(), S::affects_prots.end()),
              (std::vector<int>{S::TAR, S::FROZEN, S::INVISIBLE, S::CELERITY, S::HOT, S::PROTECT, S::POISONED,
                                S::FURY}));
    auto in = [](const auto& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); };
    // Statuses that belong to neither list; the streamed id tells which one slipped in.
    for (int id : {S::STUNNED, S::TURNCOUNT_PLUS_1, S::TURNCOUNT_PLUS_4, S::TURNCOUNT_PLUS_6, S::TURNCOUNT_MINUS})
        EXPECT_FALSE(in(S::affects_enemies, id) || in(S::affects_prots, id)) << id;
}

TEST(VisualEffectTypesTable, NineEffectsFromOne) {
    const char* names[] = {"DUST", "SPARKLE", "CURE", "HAIL", "ANTI", "CHEMICALS_RED", "DEFLECT_BUBBLE",
                           "LINEACT", "WHITEDUST"};
    ASSERT_EQ(VisualEffectTypes::VisualEffectTypesShim().size(), 9u);
    // There is no effect 0, so effect 1 pairs with names[0] and effect 9 with names[8].
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(VisualEffectTypes::grab(id, "abbr"), core::Value(names[id - 1]));
    EXPECT_EQ(VisualEffectTypes::HAIL, 4);
    EXPECT_EQ(VisualEffectTypes::WHITEDUST, 9);
    EXPECT_EQ(VisualEffectTypes::grab(0, "abbr", "d"), core::Value("d"));
    EXPECT_EQ(VisualEffectTypes::grab(10, "abbr", "d"), core::Value("d"));
}

}  // namespace
}  // namespace gridvale::data
