#pragma once
// The striker kinds: every attack, heal and special strike of the game, with
// its amounts, critical chances, accuracy, hit kind, added effect, further
// strikes, flight and display animation.

#include <string>
#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class StrikersData : public StaticCatalogue<StrikersData> {
public:

    // Launched by specks.
    static constexpr int WZD = 0;
    static constexpr int RNG = 1;
    static constexpr int THF = 2;
    static constexpr int PRS = 3;
    static constexpr int BAR = 4;
    static constexpr int NCR = 5;
    static constexpr int SOR = 6;
    static constexpr int HWM = 7;
    static constexpr int ASN = 8;
    static constexpr int SCH = 9;
    static constexpr int VIK = 10;
    static constexpr int WDR = 11;
    static constexpr int WRL = 12;
    static constexpr int MSK = 13;
    static constexpr int NIN = 14;
    static constexpr int ALC = 15;
    static constexpr int GROUNDSTRIKE = 16;
    static constexpr int GROUNDSTRIKE_PT2 = 17;  // launched by GROUNDSTRIKE itself
    static constexpr int PLG = 18;
    static constexpr int MGI = 19;
    static constexpr int SNP = 20;
    static constexpr int BNT = 21;
    static constexpr int SCI = 22;
    static constexpr int PLD = 23;
    static constexpr int VMP = 24;
    static constexpr int CON = 25;
    static constexpr int CHO = 26;
    static constexpr int SHR = 27;
    static constexpr int MIN = 28;
    static constexpr int MNT = 29;
    static constexpr int CMP = 30;
    static constexpr int FBI = 31;
    static constexpr int RCK = 32;
    // Launched by enemies.
    static constexpr int E_DAGGER = 40;
    static constexpr int E_BOULDER = 41;
    static constexpr int E_STONE = 42;
    static constexpr int E_CURE = 43;
    static constexpr int E_GOBMAGESPELL = 44;
    static constexpr int E_EVILWZDSPELL = 45;
    static constexpr int E_IMPSPELL = 46;
    static constexpr int E_EYESPELL = 47;
    static constexpr int E_RAVENSPELL = 48;
    static constexpr int E_MEDUSASPELL = 49;
    static constexpr int E_REAPERSPELL = 50;
    static constexpr int E_SKELEBONE = 51;
    static constexpr int E_ZOMBIEBLOB = 52;
    static constexpr int E_CURE_II = 53;
    static constexpr int E_CURE_III = 54;
    static constexpr int E_CHICKEN = 55;
    static constexpr int E_BOSS_DEMON = 56;
    static constexpr int E_BOSS_DRAGON = 57;
    static constexpr int E_BOSS_HYDRA = 58;
    static constexpr int E_BOSS_LICH = 59;
    static constexpr int E_FROG_GREEN = 60;
    static constexpr int E_FROG_BLUE = 61;
    static constexpr int E_SHADE_WZD = 62;
    static constexpr int E_SHADE_NCR = 63;
    static constexpr int E_SHADE_RNG = 64;
    static constexpr int E_SHADE_THF = 65;
    static constexpr int E_BOSS_DEMON_EXP = 66;

    // Rotation step of the spinning kinds: pi / 8 radians.
    static constexpr double rot_def = 0.39269908169872414;

    // Kind id to striker record. Built after the added-effect table, whose
    // operation names the records store.
    static const Catalogue& StrikersDataShim() { return table(); }
    // The record's `abbr` (image name; not unique); empty for an unknown id.
    static std::string abbr(int kind);

private:
    friend class StaticCatalogue<StrikersData>;
    static Catalogue build();
};

}  // namespace gridvale::data
