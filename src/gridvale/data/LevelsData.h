#pragma once
// The level table and the queries of the level being played. One open record
// per level id (1-36 first campaign, 66 staged, 77 endless, 78 assault, 96-98
// tutorials, 99 generated, 201-220 second campaign, 301-320 its shadow
// variant); 0, 100 and 101 are menu codes and have none. The table is built
// on first use and lives for the whole run; the level file completes the
// first campaign's ordinary records, and the mode set-ups write fields into
// the records of 66, 77, 78 and 99. Records are changed in place, never
// removed.
//
// The queries read the record of `LiveData::current_level` by field name and
// give each field its default: absent fields, fields of another type and a
// level without a record answer the defaults, never an error. Numbers pass
// through their decimal text, so an int, a float or a numeric text serve
// alike. The spawning operations hand one parameter record per entry to the
// pools of enemies and protectees and keep no reference to what they made.

#include <array>
#include <optional>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "platform/geometry/Point.h"

namespace gridvale::data {

class LevelsData {
public:
    LevelsData() = delete;

    // Lineages applied when a level record has none.
    static constexpr std::array<int, 3> debug_lineages{1, 2, 4};
    // Derives the lower health, moves and line-acts thresholds of the star
    // rules from the three-star ones.
    static constexpr double star2threshMultiplier = 0.62;

    // --- The table ------------------------------------------------------------
    static Catalogue& levelsDataShim();
    static void initer() { levelsDataShim(); }
    // Replaces the table by a freshly built one (tests start from the shipped
    // records this way; the game builds it once).
    static void rebuild();
    // The record of the level; throws std::runtime_error naming the id when
    // the table has none (a set-up error).
    static core::RecordPtr requireRecord(int levelId);
    // The record of the running level, or nullptr.
    static core::RecordPtr currLvRecord();

    // --- Reading a field ------------------------------------------------------
    // Whole number through text: "12", 12.0 and 12.7 give 12; nothing for an
    // absent value or one that holds no number.
    static std::optional<int> wholeThroughText(const core::Value& value);
    // Fraction through text; nothing for an absent or non-numeric value.
    static std::optional<double> fractionThroughText(const core::Value& value);
    // A number as it is (a boolean is 1 or 0); 0 for anything else.
    static double plainNumber(const core::Value& value);

    // --- Lists of the running level -------------------------------------------
    static core::ListPtr getCurrLvEnemies();     // or nullptr
    static core::ListPtr getCurrLvProtectees();  // or nullptr
    static core::ListPtr getCurrLvLineages();    // or nullptr
    // The record's own list, or a new empty one.
    static core::ListPtr getCurrLvCasters();
    static bool currLvHasMultipleProts();

    // --- Numbers of the running level -----------------------------------------
    static int getCurrLvEntranceYPerTurn();  // default 4
    static int get_currLvAddedPackedness();  // default 0
    // The highest wave any enemy entry names; 0 in the assault mode.
    static int getCurrLvWavesCount();
    // Entries of the current wave in a shadow level; -1 elsewhere.
    static int getCurrLvCurrWaveEnemiesCount();
    // -99 outside shadow levels; 0 when the record has none.
    static int getCurrLv_initTurnsToLineAct();

    // --- Star thresholds ------------------------------------------------------
    static int getCurrLv_star3thresh_unitsValue();
    static int getCurrLv_star3thresh_movesTaken();
    static double getCurrLv_star3thresh_protsHealth();
    static double getCurrLv_star3thresh_lineActs();
    static double getCurrLv_star3thresh_perfectClears_fullStar();
    static double getCurrLv_star3thresh_perfectClears_noStar();
    // Fallbacks for a record without the threshold: a trace line and 0.
    static int genEstimate_star3thresh_unitsValue();
    static int genEstimate_star3thresh_movesTaken();
    static double genEstimate_star3thresh_protsHealth();
    static double genEstimate_star3thresh_lineActs();

    // --- Start-board counts ---------------------------------------------------
    // A count drawn anew from the field's range ("1-2" gives 1 or 2); -1 when
    // the level gives no range.
    static int getCurrLvInit_Obs_1s();
    static int getCurrLvInit_Obs_2s();
    static int getCurrLvInit_Lv1s();
    static int getCurrLvInit_Lv2s();
    static int getCurrLvInit_Lv3s();

    // --- Lineage --------------------------------------------------------------
    // A lineage drawn evenly from the shuffle list (endless and assault) or
    // the level's lineages, the list's last entry left out; 0 when the list
    // is empty. A level id of -1 (or none) means the running level.
    static int getRndLineageType(std::optional<int> levelId = std::nullopt);
    // The index of a lineage draw from a list of `size` entries: an even
    // draw over every entry but the last (0 for a list of one or two).
    static std::size_t drawLineageIndex(std::size_t size);

    // --- Spawning -------------------------------------------------------------
    // One enemy per caster entry, all at once.
    static void createCastersForCurrentLv();
    // The enemies of wave `LiveData::current_enemy_wave`; sets the wave's
    // enemies-left count and hit-point sums; true when any was created.
    static bool createEnemiesForCurrentLvWv();
    // One protectee per entry of the record's protectees, in order.
    static void spawnProtecteesForCurrLv();

    // --- Puzzle levels --------------------------------------------------------
    // The level's record is a puzzle record.
    static bool levelIsPuzzleKind(int levelId);
    // The next kind of the issue list (its last entry once it runs out);
    // moves `LiveData::pzmd_turn` on.
    static int getPzMdNextIssue();
    // The tile of the first speck: the record's start, or the free tile
    // nearest the last touch when the record has none.
    static platform::Point getPzMdInitPoint();
};

}  // namespace gridvale::data
