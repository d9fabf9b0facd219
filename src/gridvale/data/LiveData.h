#pragma once
// The live state of the program and of the level being played: which level
// and stage run, the mode, the turn-atom gauge, counters and the score, the
// flags that gate touches, the tutorial switches, the enemy entry columns,
// the speck kinds on the board and the displays in flight. A static-only
// class: every part of the game reads and writes its public fields directly.
// It writes nothing to storage.
//
// The setters of the turn atoms, the line-act and moves-and-scares counts and
// the score announce each change on the hub after the field has its new
// value. Four resets bring the fields to their starting values: once per
// program instance, once per game start, once per level, and for the
// tutorial switches. Fields that no reset touches keep their values from one
// level to the next.
//
// References to board objects and displays are weak: they read as null once
// the object is freed or has gone back to its pool.
//
// Sections:
//   1. Mode, level and turn flow
//   2. Next speck, costs and counters
//   3. Tutorial switches
//   4. Score, awards and modes
//   5. Line acts, assault and displays in flight
//   6. Settings, atlases, tier lists and colour slots
//   7. Turn atoms, counters and score (accessors)
//   8. Entry columns, active kinds and tier lists (operations)
//   9. Level sequence and mode queries
//  10. Resets and fields by name

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rectangle.h"

namespace gridvale::entities {
class Unit;
class Protectee;
}  // namespace gridvale::entities

namespace gridvale::data {

class LiveData {
public:
    LiveData() = delete;

    using UnitRef = core::WeakRef<entities::Unit>;

    // --- 1. Mode, level and turn flow ---------------------------------------
    static bool in_active_play;
    static UnitRef stored_unit;  // the speck placed most recently
    // Id of the running level, or a menu code: 0 level select, 100 tutorial
    // select, 101 intro screen.
    static int current_level;
    static int current_stage;  // background (stage) id of the running level
    static int last_touched_x;
    static int last_touched_y;
    static std::map<int, int> kindsActive;  // speck kind -> count on the board
    static bool placement_interaction_enabled;
    static bool cover_ovrgame_shown;
    static UnitRef activated_cover_unit;
    static int flowactivity_count;
    static int current_enemy_wave;
    static int wave_enemies_left;
    // Entry i tells whether enemy entry column i is free; empty until the
    // per-game reset.
    static std::vector<bool> unoccupied_enemy_positions;
    static bool unit_actioning;
    static UnitRef unitaction_actioner;
    static core::WeakRef<core::Object> unitaction_target;
    static bool enemy_actioning;
    static int mLatestMergeValue;
    static int forced_lineage;
    static int forced_lineage_turns;
    static int last_lineage;
    static bool total_game_interaction_disabled;
    static int mTurnatoms;
    static std::string lang;

    // --- 2. Next speck, costs and counters ----------------------------------
    static int forceNextUnitToBe;
    static int debug_forceNextUnitToBe;
    static bool sfx_muted;
    static bool music_muted;
    static int obstacles_active;
    static int last_megaspeck_at;
    static int last_antispeck_at;
    static int latestMergeHighestUnitLv;
    static bool level_over;
    static bool all_protectees_alive;
    static bool placing_antiunit;
    // Tile (x column, y row) for the next issued speck, or none.
    static std::optional<platform::Point> next_placement_point;
    static bool covergameplay_touchallowed;
    static bool covergameplay_tempDeny;
    static int highest_createdunit_value;
    static int total_turns_taken;

    // --- 3. Tutorial switches -----------------------------------------------
    static bool tutorial_mode;
    // Areas (game-root coordinates) where the tutorial accepts touches; none
    // outside a tutorial.
    static std::optional<std::vector<platform::Rectangle>> tutorial_allowed_touchareas;
    static int tutorial_lv;
    static bool tutorial_hidecursor_atnextissuance;
    static bool tutorial_exaddurated_glbtrnnumanim;
    static bool tutorial_entityinteraction_disabled;
    static bool tutorial_forceProtecteeToMove;
    static bool tutorial_forceProtecteeToStatic;
    static bool tutorial_fullinteraction_enabled;
    static bool tutorial_menubtnsinteraction_disabled;
    static int tutorial_forceProtecteeMoveY;
    static bool tutorial_goEasy;
    static bool tutorial_alt_tc;
    static bool forced_fullyhide_currplace;
    static int lineagelock_forced_lineage;

    // --- 4. Score, awards and modes -----------------------------------------
    static int mHighScore_1;
    static int mHighScore_2;
    static int mHighScore_3;
    static bool em_thirdlinadded;
    static int currlv_staraward_protshp;
    static int currlv_staraward_mvs;
    static int currlv_staraward_unitsval;
    static std::vector<double> stockitem_awards;
    static bool endless_mode;
    static bool assault_mode;
    static bool puzzle_mode;
    static int pzmd_turn;
    static bool pzmd_completed;
    static std::vector<int> tut_stock_items;  // stock counts while a tutorial runs
    // Lineages in play in the endless and assault modes: a shared list, so
    // the mode's level record can hold the very same list.
    static core::ListPtr shuffle_lineages;
    static int am_currwave;
    static int am_fullloops;
    static int waveEnemies_totalHp;
    static int waveEnemies_currHp;
    static std::string waveEnemies_completedFract;
    static double nextHighScoreTarget;

    // --- 5. Line acts, assault and displays in flight -----------------------
    // The flying turn numbers and loot awards in flight (object values); each
    // adds itself when created and takes itself out in its Destroy.
    static core::ListPtr activeGlbTrnNumAnims;
    static core::ListPtr activeMidGameLootAwards;
    static int move_usesindex;
    static int scare_usesindex;
    static int skshuffle_tc;
    static int skshuffle_index;
    static bool dismisserpop_shown;
    static bool casters_forcedquickentry;
    static bool can_submit_hs;
    static bool viewing_gpg_scrn;
    static core::WeakRef<core::Object> signinfail_popover;
    static int linecast_last_right;
    static int linecast_last_up;
    static int linecast_last_left;
    static int linecast_last_down;
    static int linecast_last_pos_x;
    static int linecast_last_pos_y;
    static int issue_actiontiles;  // -99 when no line-act sequence runs
    static bool forced_issue_actiontiles;
    static int turnsto_lineact;
    static int last_enemy_occupied_tile_x;
    static int num_lineActsIssued;
    static int lineact_group;
    static int mCurrLineActsNum;
    static int mCurrMNSNum;
    static int latestMergedUnitsCount;
    static int currPerfectClears;
    static core::WeakRef<entities::Protectee> last_scared_vip;
    static int last_scared_vip_times;

    // --- 6. Settings, atlases, tier lists and colour slots ------------------
    static bool cheat_all_levels_unlocked;
    static bool can_capture_states;
    static bool can_uimenu_exp_bgcol_transition;
    static std::string last_active_spr_sheet;
    static std::string active_spr_sheet;
    // Speck kinds of tier 1 to 5 of the level's lineages, one entry per
    // lineage entry in the lineage list's order (entries may repeat).
    static std::vector<int> lv1Units;
    static std::vector<int> lv2Units;
    static std::vector<int> lv3Units;
    static std::vector<int> lv4Units;
    static std::vector<int> lv5Units;
    static int colmod_1;
    static int colmod_2;
    static int colmod_3;
    static int colmod_4;
    static int colmod_5;
    static int colmod_6;
    static int colmod_7;
    static int colmod_8;
    static int stockitems_limit;
    static std::vector<UnitRef> obstaclesCreatedThisTurn;

    // --- 7. Turn atoms, counters and score ----------------------------------
    // The gauge holds 0 to `turnatoms_totalfull` (100) atoms;
    // `turnatoms_per_fullturn` (20) atoms make one turn.
    static int get_turnatoms() { return mTurnatoms; }
    // Stores v capped to 0..100, announces TURNATOMS_MODIFIED, returns v.
    static int set_turnatoms(int v);
    static bool turnatomsFull() { return mTurnatoms == consts::VUNDERTHEHOOD::turnatoms_totalfull; }
    static bool get_fullTurnAtoms() { return turnatomsFull(); }
    // floor(atoms / 20): a negative gauge gives a negative count.
    static int get_turns_available();
    static int get_latestMergeValue() { return mLatestMergeValue; }
    static int set_latestMergeValue(int v);  // capped at 40; no event
    static int get_currLineActsNum() { return mCurrLineActsNum; }
    static int set_currLineActsNum(int v);  // announces CURR_LINE_ACTS_NUM_CHANGED
    static int get_currMNSNum() { return mCurrMNSNum; }
    static int set_currMNSNum(int v);  // announces CURR_MOVES_AND_SCARES_NUM_CHANGED
    static int get_highscore() { return mHighScore_1 + mHighScore_2 + mHighScore_3; }
    // Splits the score into three parts that add up to it; HIGHSCORE_UPDATED.
    static void setHighscore(int score);
    // Adds to a part drawn at random, announces HIGHSCORE_UPDATED, then awards
    // a stock item when the next 20000 is reached (HIGHSCORE_STOCKITEMAWARD
    // with [true] for the first award of a run) and earns the score's
    // achievement.
    static void addToHighscore(int points);
    static double get_hs_stockItemWhen();
    // The achievement a score of `s` earns, or nullptr outside the windows.
    static const char* scoreAchievementFor(int s);

    // --- 8. Entry columns, active kinds and tier lists ----------------------
    static void occupyEnemyPos(int column);
    static void unoccupyEnemyPos(int column);
    // A free entry column, preferably beside an enemy already there; -1 when
    // every column is taken.
    static int getRndUnoccupiedEnemyPos();
    static void addAsActive(int kind);
    static void rmvAsActive(int kind);  // never below 0
    // Whether some kind of tier t + 1 stands on the board.
    static bool hasAnyActiveFromLv(int t);
    // A kind of the tier on the board outside both lineages (0 avoids none);
    // -1 when there is none, and always in the assault mode.
    static int getRndActiveFromLv(int tier, int avoidLineage, int avoidLineage2);
    // Rebuilds lv1Units..lv5Units from the list, or (null) from the current
    // level's lineages, or the debug lineages when the level has none. Ids
    // without a lineage are skipped with a trace line.
    static void applyLineages(const core::ListPtr& lineages = nullptr);
    // Makes `lineages` the shuffle list and applies it.
    static void alter_amlineages(const core::ListPtr& lineages);

    // --- 9. Level sequence and mode queries ---------------------------------
    // The level that follows the current one: the tutorials run 98, 97, 96,
    // then 1; 99 follows itself; 35 leads to the level select (0); an id
    // without a level record leads to the intro screen (101).
    static int get_next_level();
    static bool get_isBossLv();
    // A line act is being issued in a shadow level.
    static bool isDoingLineAct();
    static int get_shadow_move_uses();   // move_usesindex clamped to 1..5
    static int get_shadow_scare_uses();  // scare_usesindex clamped to 1..5

    // --- 10. Resets and fields by name --------------------------------------
    static void perinstance_reset();
    static void pergame_reset();
    static void perlv_reset();
    static void tutorial_settings_reset();
    // "colmod_1".."colmod_8" and "lv1Units".."lv5Units" by name; nullptr for
    // any other name.
    static int* colmodField(std::string_view name);
    static std::vector<int>* unitsField(std::string_view name);
};

}  // namespace gridvale::data
