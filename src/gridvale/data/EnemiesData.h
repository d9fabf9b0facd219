#pragma once
// The enemy kinds: hit points, turn counter, charge, boss flag, name, colour
// and animation geometry of each.

#include <array>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class EnemiesData : public StaticCatalogue<EnemiesData> {
public:

    static constexpr int BANDIT = 1;
    static constexpr int GOBLIN = 2;
    static constexpr int ORC = 3;
    static constexpr int BANDITHEALER = 4;
    static constexpr int GOBLINMAGE = 5;
    static constexpr int EVILWIZARD = 6;
    static constexpr int IMP = 7;
    static constexpr int EYE = 8;
    static constexpr int RAVEN = 9;
    static constexpr int MEDUSA = 10;
    static constexpr int REAPER = 11;
    static constexpr int SKELETON = 12;
    static constexpr int ZOMBIE = 13;
    static constexpr int BANDITORACLE = 14;
    static constexpr int BANDITPROPHET = 15;
    static constexpr int CHICKEN = 16;
    static constexpr int FROG_GREEN = 17;
    static constexpr int FROG_BLUE = 18;
    static constexpr int SHADE_THF = 19;
    static constexpr int SHADE_WZD = 20;
    static constexpr int SHADE_RNG = 21;
    static constexpr int SHADE_NCR = 22;
    static constexpr int GOBLIN_BLUE = 23;
    static constexpr int ORC_BLUE = 24;
    static constexpr int ORC_GREY = 25;
    static constexpr int ZOMBIE_BLUE = 26;
    static constexpr int REAPER_BLACK = 27;
    static constexpr int IMP_BLUE = 28;
    static constexpr int ZOMBIE_PURPLE = 29;
    static constexpr int BANDIT_YELLOW = 30;
    static constexpr int ORC_GREEN = 31;
    static constexpr int MEDUSA_BLUE = 32;
    // Bosses are exactly the ids from 50 up.
    static constexpr int BOSS_DEMON = 50;
    static constexpr int BOSS_DRAGON = 51;
    static constexpr int BOSS_HYDRA = 52;
    static constexpr int BOSS_LICH = 53;
    static constexpr int BOSS_DEMON_EXP = 54;

    // The intro screen draws one enemy from each list.
    static constexpr std::array<int, 12> all_forintro{1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15};
    static constexpr std::array<int, 6> allexp_forintro{17, 18, 22, 21, 19, 20};

    static const Catalogue& EnemiesDataShim() { return table(); }
    // The record's `abbr`; empty for an id that is no kind.
    static std::string abbr(int kind);
    // A random intro enemy other than `exclude` (0: none), from the second
    // campaign's list when `secondSet` is set.
    static int getIntroEnemy(int exclude = 0, bool secondSet = false);

private:
    friend class StaticCatalogue<EnemiesData>;
    static Catalogue build();
};

}  // namespace gridvale::data
