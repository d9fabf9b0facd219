#pragma once
// The speck kinds: every kind a board tile can hold (level-1 specks, lineage
// units of levels 2-5, mega and anti specks, buff tiles, line tiles and
// obstacles), with its record, the lineage, level and stage lists, and the
// queries over them.

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class UnitsData : public StaticCatalogue<UnitsData> {
public:

    // Kind constants, named exactly like each kind's `abbr`.
    static constexpr int none = 0;
    static constexpr int SK_WISE = 1;
    static constexpr int SK_WARMONGER = 2;
    static constexpr int SK_RANGED = 3;
    static constexpr int SK_MAGICAL = 4;
    static constexpr int SK_ROGUE = 5;
    static constexpr int SK_MACABRE = 6;
    static constexpr int SK_LAWMEN = 7;
    static constexpr int SK_MUSICAL = 8;
    static constexpr int SK_MEGA = 15;
    static constexpr int SK_ANTI = 16;
    static constexpr int BF_RNDLINEAGELOCK = 20;
    static constexpr int BF_5THTIER = 21;
    static constexpr int BF_LINEACT = 22;
    static constexpr int BF_LINEHEAL = 23;
    static constexpr int ObsStg1_ROCK = 30;
    static constexpr int ObsStg1_TREE = 31;
    static constexpr int ObsStg2_ROCK = 32;
    static constexpr int ObsStg2_ICE = 33;
    static constexpr int ObsStg3_ROCK = 34;
    static constexpr int ObsStg3_LAVA = 35;
    static constexpr int ObsStg4_CACTUS = 36;
    static constexpr int ObsStg4_ROCK = 37;
    static constexpr int ObsStg5_BARREL = 38;
    static constexpr int ObsStg5_ROCK = 39;
    static constexpr int ObsStg6_SHRUB = 40;
    static constexpr int ObsStg6_ROCK = 41;
    static constexpr int WZD = 50;
    static constexpr int RNG = 51;
    static constexpr int THF = 52;
    static constexpr int PRS = 53;
    static constexpr int BAR = 54;
    static constexpr int NCR = 55;
    static constexpr int CON = 56;
    static constexpr int CHO = 57;
    static constexpr int SOR = 60;
    static constexpr int HWM = 61;
    static constexpr int NIN = 62;
    static constexpr int SCH = 63;
    static constexpr int VIK = 64;
    static constexpr int VMP = 65;
    static constexpr int SHR = 66;
    static constexpr int MIN = 67;
    static constexpr int WRL = 70;
    static constexpr int MSK = 71;
    static constexpr int ASN = 72;
    static constexpr int ALC = 73;
    static constexpr int WAR = 74;
    static constexpr int WDR = 75;
    static constexpr int MNT = 76;
    static constexpr int CMP = 77;
    static constexpr int MGI = 80;
    static constexpr int SNP = 81;
    static constexpr int BNT = 82;
    static constexpr int SCI = 83;
    static constexpr int PLD = 84;
    static constexpr int PLG = 85;
    static constexpr int FBI = 86;
    static constexpr int RCK = 87;
    static constexpr int LN_ACT = 200;
    static constexpr int LN_HEAL = 201;

    // Kinds by level, in the game's order.
    static constexpr std::array<int, 8> lv1s{1, 3, 4, 2, 5, 6, 7, 8};
    static constexpr std::array<int, 8> lv2s{50, 51, 52, 53, 54, 55, 56, 57};
    static constexpr std::array<int, 8> lv3s{60, 61, 62, 63, 64, 65, 66, 67};
    static constexpr std::array<int, 8> lv4s{70, 71, 72, 73, 74, 75, 76, 77};
    static constexpr std::array<int, 8> lv5s{80, 81, 82, 83, 84, 85, 86, 87};
    // Obstacles per stage; stage 6 lists its rock second.
    static constexpr std::array<int, 2> obs_stg1{30, 31};
    static constexpr std::array<int, 2> obs_stg2{32, 33};
    static constexpr std::array<int, 2> obs_stg3{34, 35};
    static constexpr std::array<int, 2> obs_stg4{37, 36};
    static constexpr std::array<int, 2> obs_stg5{39, 38};
    static constexpr std::array<int, 2> obs_stg6{40, 41};
    static constexpr std::array<int, 12> obs_all{30, 31, 32, 33, 34, 35, 37, 36, 39, 38, 41, 40};
    // Every kind but the mega and anti specks and the buff tiles.
    static constexpr std::array<int, 54> all_nonbufftype{
        1,  2,  3,  4,  5,  6,  7,  8,  30, 31, 32, 33, 34, 35, 37, 36, 39, 38,
        41, 40, 200, 201, 50, 51, 52, 53, 54, 55, 56, 57, 60, 61, 62, 63, 64, 65,
        66, 67, 70, 71, 72, 73, 74, 75, 76, 77, 80, 81, 82, 83, 84, 85, 86, 87};
    // Lineage units shown on the intro screen: the first six lineages, then
    // the two of the second campaign.
    static constexpr std::array<int, 24> all_forintro{50, 51, 52, 53, 54, 55, 60, 61, 62, 63, 64, 65,
                                                      70, 71, 72, 73, 74, 75, 80, 81, 82, 83, 84, 85};
    static constexpr std::array<int, 8> allexp_forintro{56, 57, 66, 67, 76, 77, 86, 87};

    // The kind records, kind id to record.
    static const Catalogue& unitsDataShim() { return table(); }
    // Lineage id to its five kinds by level (level 1 first); 0 maps to none.
    static const std::map<int, std::vector<int>>& lineages();
    // Colour to kind id for every kind of `all_nonbufftype`.
    static const std::map<int, int>& col_lookup();

    // Builds the table on first use; rebuilds `col_lookup` (same content) on
    // every call. Throws "Invalid Unit Colour" for a kind without a usable
    // colour.
    static void initer();

    // "lv" + level + "s" and "obs_stg" + stage; empty outside 1-5 and 1-6.
    static std::span<const int> lvList(int level);
    static std::span<const int> obsList(int stage);

    // The record's `abbr`; the empty text for an id without a record.
    static std::string abbr(int kind);
    // The record's `upsTo`; -1 without a record or an `upsTo`.
    static int upgradesTo(int kind);
    // The kind of an occupancy-map colour; -1 when no kind has it.
    static int kindByCol(int colour);
    // The kind's action record; throws "no" for a kind that is not an
    // action unit (also for an id without a record).
    static core::RecordPtr actionData(int kind);

    // Calls back once per kind with the abbreviation (everyNonBuffType) or
    // the kind id (everyLv) first, then the record's value of each named
    // field (null when absent).
    using KindVisitor = std::function<void(const core::List& args)>;
    static void everyNonBuffType(const KindVisitor& callback, const std::vector<std::string>& fields = {});
    static void everyLv(int level, const KindVisitor& callback, const std::vector<std::string>& fields = {});

    // A random kind of the level active in the running level, keeping clear
    // of `lineage` (0: none) and of the mega and anti specks where it can.
    static int rndUnit(int level, int lineage = 0);
    static int rndObstruction(int stage, bool secondOnShadowLevel = false);
    static int expObstruction(int stage, bool first = false);
    // Level 1-5 of the kind; 6 for BF_5THTIER; -1 otherwise.
    static int getLvOf(int kind);
    static int getUnitFromLineage(int lineage, int level);
    static int getLineageFromUnit(int kind);
    static bool unitExistsInLineage(int lineage, int kind);
    static int getIntroUnit(int avoid = 0, bool secondCampaign = false);
    // What a speck of the kind adds to a merge; throws
    // "getMergeValue undefined for [<kind>]" for kinds without a value.
    static int getMergeValue(int kind);
    static double displayScale(int kind);
    static bool isObstacle(int kind);
    static bool isLiner(int kind);
    static int getSetCurrLvObstacle(int index);
    static std::string getSetCurrLvObstacleAbbr(int index);

    // Receives the game's trace lines of these queries (none by default:
    // the game traces nothing).
    static std::function<void(const std::string&)> traceSink;

private:
    friend class StaticCatalogue<UnitsData>;
    static Catalogue build();
};

}  // namespace gridvale::data
