// The live state's fields and operations.
//
// Sections:
//   1. Class initialisation (the fields' starting values)
//   2. Turn atoms, counters and score
//   3. Entry columns, active kinds and tier lists
//   4. Level sequence and mode queries
//   5. Resets
//   6. Fields by name

#include "gridvale/data/LiveData.h"

#include <algorithm>
#include <string>

#include "Oper.h"
#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/UnitUtil.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvDisplayObj.h"

namespace gridvale::data {

using consts::VUNDERTHEHOOD;
using events::GameFlowEvt;
using events::UICmdEvt;
using util::iss::ClassForIsShadowLv;

// --- 1. Class initialisation: 0, false, null or empty unless given here --------
bool LiveData::in_active_play = false;
LiveData::UnitRef LiveData::stored_unit;
// Selects the record that the LevelsData queries read. It must hold the new level before
// perlv_reset runs, which takes the lineages and the line-act count from that record.
int LiveData::current_level = 0;
int LiveData::current_stage = 0;
int LiveData::last_touched_x = 0;
int LiveData::last_touched_y = 0;
// Number of active units per kind. A kind without an entry counts as having none.
std::map<int, int> LiveData::kindsActive;
bool LiveData::placement_interaction_enabled = false;
bool LiveData::cover_ovrgame_shown = false;
LiveData::UnitRef LiveData::activated_cover_unit;
int LiveData::flowactivity_count = 0;
int LiveData::current_enemy_wave = 0;
int LiveData::wave_enemies_left = 0;
// True means free. Empty until pergame_reset gives it four columns.
std::vector<bool> LiveData::unoccupied_enemy_positions;
bool LiveData::unit_actioning = false;
LiveData::UnitRef LiveData::unitaction_actioner;
core::WeakRef<core::Object> LiveData::unitaction_target;
bool LiveData::enemy_actioning = false;
int LiveData::mLatestMergeValue = 0;
int LiveData::forced_lineage = 0;
int LiveData::forced_lineage_turns = 0;
int LiveData::last_lineage = 0;
bool LiveData::total_game_interaction_disabled = false;
// set_turnatoms keeps this between 0 and kMaxTurnAtoms; code that writes it directly must send
// TURNATOMS_MODIFIED itself, as perlv_reset does.
int LiveData::mTurnatoms = 0;
std::string LiveData::lang;

int LiveData::forceNextUnitToBe = 0;
int LiveData::debug_forceNextUnitToBe = 0;
bool LiveData::sfx_muted = false;
bool LiveData::music_muted = false;
int LiveData::obstacles_active = 0;
int LiveData::last_megaspeck_at = 0;
int LiveData::last_antispeck_at = 0;
int LiveData::latestMergeHighestUnitLv = 0;
bool LiveData::level_over = false;
bool LiveData::all_protectees_alive = false;
bool LiveData::placing_antiunit = false;
std::optional<platform::Point> LiveData::next_placement_point;
bool LiveData::covergameplay_touchallowed = false;
bool LiveData::covergameplay_tempDeny = false;
int LiveData::highest_createdunit_value = 0;
int LiveData::total_turns_taken = 0;

bool LiveData::tutorial_mode = false;
std::optional<std::vector<platform::Rectangle>> LiveData::tutorial_allowed_touchareas;
int LiveData::tutorial_lv = 0;
bool LiveData::tutorial_hidecursor_atnextissuance = false;
bool LiveData::tutorial_exaddurated_glbtrnnumanim = false;
bool LiveData::tutorial_entityinteraction_disabled = false;
bool LiveData::tutorial_forceProtecteeToMove = false;
bool LiveData::tutorial_forceProtecteeToStatic = false;
bool LiveData::tutorial_fullinteraction_enabled = false;
bool LiveData::tutorial_menubtnsinteraction_disabled = false;
int LiveData::tutorial_forceProtecteeMoveY = 0;
bool LiveData::tutorial_goEasy = false;
bool LiveData::tutorial_alt_tc = false;
bool LiveData::forced_fullyhide_currplace = false;
int LiveData::lineagelock_forced_lineage = 0;

// The score is spread over three fields. addToHighscore adds to one of them at random, so a single
// field says nothing about the total.
int LiveData::mHighScore_1 = 0;
int LiveData::mHighScore_2 = 0;
int LiveData::mHighScore_3 = 0;
bool LiveData::em_thirdlinadded = false;
int LiveData::currlv_staraward_protshp = 0;
int LiveData::currlv_staraward_mvs = 0;
int LiveData::currlv_staraward_unitsval = 0;
std::vector<double> LiveData::stockitem_awards;
bool LiveData::endless_mode = false;
bool LiveData::assault_mode = false;
bool LiveData::puzzle_mode = false;
// Index of the next puzzle issue, moved on by LevelsData::getPzMdNextIssue.
int LiveData::pzmd_turn = 0;
bool LiveData::pzmd_completed = false;
std::vector<int> LiveData::tut_stock_items;
// Source of the lineage draws in the endless and assault modes. perlv_reset does not clear it, so
// it lasts until alter_amlineages replaces it.
core::ListPtr LiveData::shuffle_lineages;
int LiveData::am_currwave = 0;
int LiveData::am_fullloops = 0;
int LiveData::waveEnemies_totalHp = 0;
int LiveData::waveEnemies_currHp = 0;
std::string LiveData::waveEnemies_completedFract;
double LiveData::nextHighScoreTarget = 0;

// Null until pergame_reset creates the list; the same holds for the loot awards below.
core::ListPtr LiveData::activeGlbTrnNumAnims;
core::ListPtr LiveData::activeMidGameLootAwards;
int LiveData::move_usesindex = 0;
int LiveData::scare_usesindex = 0;
int LiveData::skshuffle_tc = 0;
int LiveData::skshuffle_index = 0;
bool LiveData::dismisserpop_shown = false;
bool LiveData::casters_forcedquickentry = false;
bool LiveData::can_submit_hs = false;
bool LiveData::viewing_gpg_scrn = false;
core::WeakRef<core::Object> LiveData::signinfail_popover;
int LiveData::linecast_last_right = 0;
int LiveData::linecast_last_up = 0;
int LiveData::linecast_last_left = 0;
int LiveData::linecast_last_down = 0;
int LiveData::linecast_last_pos_x = 0;
int LiveData::linecast_last_pos_y = 0;
// Values 0 to 2 count as a line act in progress in a shadow level, see isDoingLineAct.
int LiveData::issue_actiontiles = 0;
bool LiveData::forced_issue_actiontiles = false;
int LiveData::turnsto_lineact = 0;
int LiveData::last_enemy_occupied_tile_x = 0;
int LiveData::num_lineActsIssued = 0;
int LiveData::lineact_group = 0;
int LiveData::mCurrLineActsNum = 0;
int LiveData::mCurrMNSNum = 0;
int LiveData::latestMergedUnitsCount = 0;
int LiveData::currPerfectClears = 0;
core::WeakRef<entities::Protectee> LiveData::last_scared_vip;
int LiveData::last_scared_vip_times = 0;

bool LiveData::cheat_all_levels_unlocked = false;
// This flag and the next start true, and none of the resets below assigns them.
bool LiveData::can_capture_states = true;
bool LiveData::can_uimenu_exp_bgcol_transition = true;
std::string LiveData::last_active_spr_sheet;
std::string LiveData::active_spr_sheet;
// After applyLineages the five tier lists run in step: the same index in each belongs to the same
// lineage.
std::vector<int> LiveData::lv1Units;
std::vector<int> LiveData::lv2Units;
std::vector<int> LiveData::lv3Units;
std::vector<int> LiveData::lv4Units;
std::vector<int> LiveData::lv5Units;
int LiveData::colmod_1 = 0;
int LiveData::colmod_2 = 0;
int LiveData::colmod_3 = 0;
int LiveData::colmod_4 = 0;
int LiveData::colmod_5 = 0;
int LiveData::colmod_6 = 0;
int LiveData::colmod_7 = 0;
int LiveData::colmod_8 = 0;
int LiveData::stockitems_limit = 0;
std::vector<LiveData::UnitRef> LiveData::obstaclesCreatedThisTurn;

namespace {

constexpr int kMaxTurnAtoms = VUNDERTHEHOOD::turnatoms_totalfull;
constexpr int kMaxLatestMergeValue = 40;

// Ends each display of the list in turn; its Destroy takes it out. An entry
// that stays first (gone already, or not a display that can end) is dropped,
// so the loop always ends.
void destroyAll(const core::ListPtr& list) {
    while (list && !list->empty()) {
        // A copy and not a reference, because Destroy may take the front entry out of the list
        // while the comparison below still needs it.
        const core::Value first = list->front();
        if (auto* display = dynamic_cast<kv::ol::vor::kelvar::ntrfaces::IKvDisplayObj*>(first.asObject()))
            display->Destroy();
        if (!list->empty() && list->front() == first) list->erase(list->begin());
    }
}

}  // namespace

// --- 2. Turn atoms, counters and score -----------------------------------------

int LiveData::set_turnatoms(int v) {
    // Out-of-range amounts are pulled to the nearest limit, but the return value is the amount
    // asked for, so a caller that needs the stored one must read it back. The event goes out even
    // when nothing changed.
    mTurnatoms = std::clamp(v, 0, kMaxTurnAtoms);
    Oper::dis(GameFlowEvt::TURNATOMS_MODIFIED);
    return v;
}

int LiveData::get_turns_available() {
    // Part of a turn does not count: if a full turn took 4 atoms, 7 atoms would give 1 turn.
    return core::Num::floor(core::Num::div(mTurnatoms, VUNDERTHEHOOD::turnatoms_per_fullturn));
}

int LiveData::set_latestMergeValue(int v) {
    // Limited from above only; a negative value is stored as it is. As with the turn atoms, the
    // caller gets back the value before the limit.
    mLatestMergeValue = std::min(v, kMaxLatestMergeValue);
    return v;
}

int LiveData::set_currLineActsNum(int v) {
    mCurrLineActsNum = v;
    Oper::dis(UICmdEvt::CURR_LINE_ACTS_NUM_CHANGED);
    return v;
}

int LiveData::set_currMNSNum(int v) {
    mCurrMNSNum = v;
    Oper::dis(UICmdEvt::CURR_MOVES_AND_SCARES_NUM_CHANGED);
    return v;
}

void LiveData::setHighscore(int score) {
    // Splits the score into three whole parts that add up to it again: 10 gives 3, 3 and 4, and 11
    // gives 3, 4 and 4.
    const double x = core::Num::div(score, 3);
    mHighScore_1 = core::Num::floor(x);
    mHighScore_2 = core::Num::floor(x + 0.5);
    mHighScore_3 = core::Num::ceil(x);
    Oper::dis(GameFlowEvt::HIGHSCORE_UPDATED);
}

void LiveData::addToHighscore(int points) {
    // One draw decides which part receives all the points, with shares of about 33, 33 and 34
    // percent.
    const double r = core::Random::game().next();
    if (r < 0.33)
        mHighScore_1 += points;
    else if (r < 0.66)
        mHighScore_2 += points;
    else
        mHighScore_3 += points;
    Oper::dis(GameFlowEvt::HIGHSCORE_UPDATED);

    const int s = get_highscore();
    // Gives at most one award per call and raises the target by one step. If the points pass
    // several targets at once, the later calls give the remaining awards one by one.
    if (s >= nextHighScoreTarget) {
        // True only while the target still has the value perlv_reset gave it, so it must be worked
        // out before the target is raised.
        const bool first = nextHighScoreTarget == VUNDERTHEHOOD::hs_awardstockitem_every;
        Oper::dis(GameFlowEvt::HIGHSCORE_STOCKITEMAWARD, core::makeList({first}));
        nextHighScoreTarget += VUNDERTHEHOOD::hs_awardstockitem_every;
    }
    // Asked on each scoring call, so the same achievement is reported again as long as the score
    // stays inside its window.
    if (const char* id = scoreAchievementFor(s)) ext::GameCenterConductor::earnAchievement(id);
}

double LiveData::get_hs_stockItemWhen() { return VUNDERTHEHOOD::hs_awardstockitem_every; }

const char* LiveData::scoreAchievementFor(int s) {
    struct Window {
        int from;
        const char* id;
    };
    static constexpr Window windows[] = {
        {10000, "firstocc_em_10k"},   {50000, "firstocc_em_50k"},   {100000, "firstocc_em_100k"},
        {200000, "firstocc_em_200k"}, {300000, "firstocc_em_300k"}, {400000, "firstocc_em_400k"},
        {500000, "firstocc_em_500k"},
    };
    // Both ends of a window belong to it: 10000 to 35000 gives the first id, 35001 to 49999 gives
    // none, and 50000 starts the second. The windows do not overlap, so their order does not
    // matter.
    for (const Window& w : windows)
        if (s >= w.from && s <= w.from + 25000) return w.id;
    return nullptr;
}

// --- 3. Entry columns, active kinds and tier lists -------------------------------

void LiveData::occupyEnemyPos(int column) {
    // Columns outside the list are ignored, which also covers the time before pergame_reset has
    // sized it.
    if (column >= 0 && column < static_cast<int>(unoccupied_enemy_positions.size()))
        unoccupied_enemy_positions[static_cast<std::size_t>(column)] = false;
}

void LiveData::unoccupyEnemyPos(int column) {
    if (column >= 0 && column < static_cast<int>(unoccupied_enemy_positions.size()))
        unoccupied_enemy_positions[static_cast<std::size_t>(column)] = true;
    // Recorded even for a column outside the list, which the test above leaves unmarked.
    last_enemy_occupied_tile_x = column;
}

// Picks a free entry column, usually one beside a taken column so that enemies come in next to
// each other. Nothing is marked here; the caller has to call occupyEnemyPos. Gives -1 when no
// column is free.
int LiveData::getRndUnoccupiedEnemyPos() {
    std::vector<int> free;
    std::vector<int> taken;
    for (std::size_t i = 0; i < unoccupied_enemy_positions.size(); ++i)
        (unoccupied_enemy_positions[i] ? free : taken).push_back(static_cast<int>(i));
    if (free.empty()) {
        Oper::tr("LiveData !!! unoccupied.length : ", static_cast<int>(free.size()));
        return -1;
    }
    // The even draw over the free columns, returned when no neighbour is sought or found.
    const int pick = free[static_cast<std::size_t>(Oper::randRange(0, static_cast<double>(free.size()) - 1))];
    // Without a taken column there is nothing to stand beside. Otherwise about two calls in three
    // look for a neighbour, and level 13 does so each time; the random number is drawn there too,
    // since it is tested first.
    if (!taken.empty() && (core::Random::game().next() <= 0.66 || current_level == 13)) {
        auto isTaken = [&taken](int c) { return std::find(taken.begin(), taken.end(), c) != taken.end(); };
        // A separate copy shrinks as candidates are tried, while isTaken must go on seeing the
        // full list of taken columns.
        std::vector<int> candidates = taken;
        for (int tries = 0; tries < 6 && !candidates.empty(); ++tries) {
            const auto at = static_cast<std::size_t>(Oper::randRange(0, static_cast<double>(candidates.size()) - 1));
            const int c = candidates[at];
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
            // The left neighbour is preferred to the right one, within columns 0 to 3. With 0 and
            // 1 taken, drawing 0 finds nothing, because -1 is outside and 1 is taken; drawing 1
            // then gives 2.
            if (c - 1 >= 0 && !isTaken(c - 1)) return c - 1;
            if (c + 1 <= 3 && !isTaken(c + 1)) return c + 1;
        }
    }
    return pick;
}

void LiveData::addAsActive(int kind) { kindsActive[kind] += 1; }

void LiveData::rmvAsActive(int kind) {
    int& count = kindsActive[kind];
    // Stops at 0, so removing a kind that was never added does not leave a negative count that
    // would hide a later unit.
    count = std::max(count - 1, 0);
}

bool LiveData::hasAnyActiveFromLv(int t) {
    // The argument is one below the tier number: 0 asks about tier 1. getRndActiveFromLv below
    // takes the tier number itself.
    for (int kind : UnitsData::lvList(t + 1)) {
        // Uses find because the index operator would add an entry for each kind asked about.
        auto it = kindsActive.find(kind);
        if (it != kindsActive.end() && it->second > 0) return true;
    }
    return false;
}

int LiveData::getRndActiveFromLv(int tier, int avoidLineage, int avoidLineage2) {
    if (assault_mode) return -1;
    std::vector<int> found;
    for (int kind : UnitsData::lvList(tier)) {
        auto it = kindsActive.find(kind);
        if (it == kindsActive.end() || it->second < 1) continue;
        // A kind is dropped as soon as it belongs to either of the lineages to avoid.
        if (UnitsData::unitExistsInLineage(avoidLineage, kind) || UnitsData::unitExistsInLineage(avoidLineage2, kind))
            continue;
        found.push_back(kind);
    }
    if (found.empty()) return -1;
    // The draw is over kinds, not units: a kind with five active units is as likely as a kind with
    // one.
    return found[static_cast<std::size_t>(Oper::randRange(0, static_cast<double>(found.size()) - 1))];
}

// Fills the five tier lists from the given lineages, or from the running level's record when the
// argument is null. An empty list is not null, so it skips the record and ends at the debug
// lineages.
void LiveData::applyLineages(const core::ListPtr& lineages) {
    std::vector<int> ids;
    core::ListPtr list = lineages;
    if (!list) {
        if (core::RecordPtr record = LevelsData::currLvRecord()) list = record->get("lineages").asList();
    }
    if (list) {
        const auto& known = UnitsData::lineages();
        for (const core::Value& v : *list) {
            const int id = v.asInt();
            auto it = known.find(id);
            // The fill below reads five kinds from each lineage, so an unknown or shorter one is
            // traced and left out while the rest still apply.
            if (it == known.end() || it->second.size() < 5) {
                Oper::tr("LiveData.applyLineages: no lineage ", id);
                continue;
            }
            ids.push_back(id);
        }
    }
    // Also reached when every listed id was rejected, so the tier lists are not left empty. These
    // default ids skip the check above, and at() below throws if UnitsData lacks one of them.
    if (ids.empty()) ids.assign(LevelsData::debug_lineages.begin(), LevelsData::debug_lineages.end());

    std::vector<int>* tiers[] = {&lv1Units, &lv2Units, &lv3Units, &lv4Units, &lv5Units};
    for (std::vector<int>* tier : tiers) tier->clear();
    for (int id : ids) {
        // Lineages 2 and 4 make lv1Units hold the first kind of 2 and then the first kind of 4. An
        // id listed twice puts its kinds in twice.
        const std::vector<int>& kinds = UnitsData::lineages().at(id);
        for (std::size_t t = 0; t < 5; ++t) tiers[t]->push_back(kinds[t]);
    }
}

void LiveData::alter_amlineages(const core::ListPtr& lineages) {
    // Keeps the caller's list itself, so a later change to it alters the lineage draws but not the
    // tier lists, which are filled once here. With null, the tier lists fall back to the level's
    // record and the lineage draws give 0.
    shuffle_lineages = lineages;
    applyLineages(lineages);
}

// --- 4. Level sequence and mode queries ----------------------------------------

int LiveData::get_next_level() {
    const int c = current_level;
    int n = c + 1;
    // The generated level is followed by itself. This has to come before the menu test below,
    // which would otherwise judge the id after it.
    if (n == VUNDERTHEHOOD::lv_autogen + 1) return VUNDERTHEHOOD::lv_autogen;
    const auto& tutorials = VUNDERTHEHOOD::lvs_tutorial;
    // The tutorials follow the order of their list, not of their ids, and the third leads to level
    // 1.
    if (c == tutorials[0])
        n = tutorials[1];
    else if (c == tutorials[1])
        n = tutorials[2];
    else if (c == tutorials[2])
        return 1;
    if (n == VUNDERTHEHOOD::num_levels_total) return VUNDERTHEHOOD::spLvId_menu_lvsel;
    // An id without a level (37, 67, 221, 321 ...) goes back to the intro
    // screen rather than to a level that does not exist.
    const bool menu = n == VUNDERTHEHOOD::spLvId_menu_lvsel || n == VUNDERTHEHOOD::spLvId_menu_tutsel ||
                      n == VUNDERTHEHOOD::spLvId_menu_mainmenu || n == VUNDERTHEHOOD::spLvId_menu_explvsel;
    // Menu codes have no record in the table, so they must be exempt from this test to be returned
    // as they are.
    if (!menu && !LevelsData::levelsDataShim().has(n))
        return VUNDERTHEHOOD::spLvId_menu_mainmenu;
    return n;
}

bool LiveData::get_isBossLv() { return current_level == VUNDERTHEHOOD::num_levels_total; }

bool LiveData::isDoingLineAct() {
    return ClassForIsShadowLv::isShadowLv() && issue_actiontiles >= 0 && issue_actiontiles <= 2;
}

// The first use counts as 1 although the index starts at 0, and from the fifth on the value stays
// at 5.
int LiveData::get_shadow_move_uses() { return std::clamp(move_usesindex, 1, 5); }

int LiveData::get_shadow_scare_uses() { return std::clamp(scare_usesindex, 1, 5); }

// --- 5. Resets ---------------------------------------------------------------------

void LiveData::perinstance_reset() {
    // Has to come first, as the two mute settings are read from the stored data.
    StoredData::init();
    sfx_muted = StoredData::isSfxMuted();
    music_muted = StoredData::isMusicMuted();
    dismisserpop_shown = false;
}

void LiveData::pergame_reset() {
    // Sets the number of columns. perlv_reset only refills the existing ones, so this reset must
    // run before the first level; otherwise getRndUnoccupiedEnemyPos has no column to give.
    unoccupied_enemy_positions.assign(4, true);
    viewing_gpg_scrn = false;
    lang = "en";
    StoredData::defaultAllColMods();
    activeGlbTrnNumAnims = core::makeList();
    activeMidGameLootAwards = core::makeList();
}

void LiveData::perlv_reset() {
    move_usesindex = 0;
    scare_usesindex = 0;
    dismisserpop_shown = false;
    stored_unit.reset();
    activated_cover_unit.reset();
    casters_forcedquickentry = false;
    em_thirdlinadded = false;
    cover_ovrgame_shown = false;
    in_active_play = false;
    can_submit_hs = true;
    placement_interaction_enabled = true;
    // A level left in the middle of an action must not leave the next one
    // waiting for it.
    flowactivity_count = 0;
    unit_actioning = false;
    enemy_actioning = false;

    kindsActive.clear();
    // Keeps the size of the list and frees each column.
    std::fill(unoccupied_enemy_positions.begin(), unoccupied_enemy_positions.end(), true);
    // Also the place getPzMdInitPoint starts from when a puzzle record has no start and nothing
    // was touched yet.
    last_touched_x = 3;
    last_touched_y = 3;
    // Gives the listed kinds an explicit 0 after the clear; other kinds get an entry when they are
    // first added.
    for (int kind : UnitsData::all_nonbufftype) kindsActive[kind] = 0;

    unitaction_actioner.reset();
    unitaction_target.reset();
    last_lineage = 0;
    forced_lineage_turns = 0;
    forced_lineage = 0;
    // A puzzle level keeps the tier lists of the level before.
    if (!puzzle_mode) applyLineages();

    mTurnatoms = 0;
    // Still set when the reset ends, so interaction has to be switched on afterwards. It is set
    // before the event, so listeners already see interaction as off.
    total_game_interaction_disabled = true;
    Oper::dis(GameFlowEvt::TURNATOMS_MODIFIED);

    mLatestMergeValue = 0;
    obstacles_active = 0;
    placing_antiunit = false;
    debug_forceNextUnitToBe = 0;
    forceNextUnitToBe = 0;
    last_antispeck_at = 0;
    last_megaspeck_at = 0;
    level_over = false;
    all_protectees_alive = true;
    lineagelock_forced_lineage = 0;
    total_turns_taken = 0;
    highest_createdunit_value = 0;

    // Also clears the endless, assault and puzzle flags, so a mode set-up has to raise its flag
    // after this reset. The puzzle test above must stay ahead of this call, as it reads one of
    // those flags.
    tutorial_settings_reset();

    currlv_staraward_unitsval = 0;
    currlv_staraward_mvs = 0;
    currlv_staraward_protshp = 0;
    stockitem_awards.clear();
    // Set directly, so HIGHSCORE_UPDATED is not sent here as it is by setHighscore.
    mHighScore_1 = 0;
    mHighScore_2 = 0;
    mHighScore_3 = 0;
    waveEnemies_completedFract = "00";
    pzmd_turn = 0;
    covergameplay_tempDeny = false;
    stockitems_limit = VUNDERTHEHOOD::stockitemslimit_default;
    // Must be exactly one step, since addToHighscore recognises the first award by this value.
    nextHighScoreTarget = VUNDERTHEHOOD::hs_awardstockitem_every;
    tutorial_goEasy = false;

    // Ends the displays left from the level before but keeps the list objects. Lists that are
    // still null are accepted.
    destroyAll(activeGlbTrnNumAnims);
    destroyAll(activeMidGameLootAwards);

    linecast_last_left = 0;
    linecast_last_up = 0;
    skshuffle_tc = 0;
    linecast_last_pos_y = 0;
    linecast_last_pos_x = 0;
    linecast_last_down = 0;
    linecast_last_right = 0;
    obstaclesCreatedThisTurn.clear();
    // Nothing of the level before waits to be destroyed, and no lineage
    // repeat carries over.
    util::DestructionManager::clear();
    util::UnitUtil::perlv_reset();
    util::GameStateUtil::clearCapturedState();

    // Lies outside 0 to 2, so isDoingLineAct answers false at the start of a level.
    issue_actiontiles = -99;
    currPerfectClears = 0;
    latestMergedUnitsCount = 0;
    lineact_group = 0;
    num_lineActsIssued = 0;
    turnsto_lineact = 99;
    // No column yet; the real ones start at 0.
    last_enemy_occupied_tile_x = -1;
    forced_issue_actiontiles = false;

    // Stays 0 outside shadow levels, even if the record carries a line-act count, and also when a
    // shadow level has no readable count.
    int lineActs = 0;
    if (ClassForIsShadowLv::isShadowLv()) {
        if (core::RecordPtr record = LevelsData::currLvRecord())
            lineActs = LevelsData::wholeThroughText(record->get("lineActsNum")).value_or(0);
    }
    mCurrLineActsNum = lineActs;
    Oper::dis(UICmdEvt::CURR_LINE_ACTS_NUM_CHANGED);

    mCurrMNSNum = 1;
    Oper::dis(UICmdEvt::CURR_MOVES_AND_SCARES_NUM_CHANGED);

    last_scared_vip.reset();
    last_scared_vip_times = 0;
}

void LiveData::tutorial_settings_reset() {
    tutorial_allowed_touchareas.reset();
    tutorial_alt_tc = false;
    assault_mode = false;
    puzzle_mode = false;
    endless_mode = false;
    tutorial_menubtnsinteraction_disabled = false;
    tutorial_fullinteraction_enabled = false;
    tutorial_forceProtecteeToStatic = false;
    tutorial_forceProtecteeToMove = false;
    tutorial_entityinteraction_disabled = false;
    tutorial_exaddurated_glbtrnnumanim = false;
    tutorial_hidecursor_atnextissuance = false;
    forced_fullyhide_currplace = false;
    tutorial_mode = false;
    tutorial_forceProtecteeMoveY = 0;
    covergameplay_touchallowed = true;
    // Assigned anew each time, so items used up or added in one tutorial do not carry over.
    tut_stock_items = {3, 3, 2, 1};
}

// --- 6. Fields by name -------------------------------------------------------------

int* LiveData::colmodField(std::string_view name) {
    static constexpr std::string_view prefix = "colmod_";
    // Exactly one character may follow the prefix, so "colmod_" and "colmod_10" are refused here.
    if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) return nullptr;
    int* slots[] = {&colmod_1, &colmod_2, &colmod_3, &colmod_4, &colmod_5, &colmod_6, &colmod_7, &colmod_8};
    const char n = name.back();
    // "colmod_3" leads to index 2, which is colmod_3; the endings 0 and 9 give null.
    return (n >= '1' && n <= '8') ? slots[n - '1'] : nullptr;
}

std::vector<int>* LiveData::unitsField(std::string_view name) {
    // The length is tested first because substr throws when its start lies past the end of a
    // shorter name. The tier digit is the one character left open: "lv3Units" passes and gives
    // lv3Units, while "lv6Units" passes here and gives null below.
    if (name.size() != 8 || name.substr(0, 2) != "lv" || name.substr(3) != "Units") return nullptr;
    std::vector<int>* tiers[] = {&lv1Units, &lv2Units, &lv3Units, &lv4Units, &lv5Units};
    const char t = name[2];
    return (t >= '1' && t <= '5') ? tiers[t - '1'] : nullptr;
}

}  // namespace gridvale::data
