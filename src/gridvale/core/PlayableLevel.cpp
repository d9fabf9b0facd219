// The game's headers come before this folder's own (its namespace is
// called "core").
#include "Oper.h"
#include "core/Num.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/AssaultModeWaves.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"

#include "gridvale/core/PlayableLevel.h"

namespace gridvale::core {

namespace {

using data::LevelsData;
using data::LiveData;
using consts::VUNDERTHEHOOD;
using ::core::makeList;
using ::core::makeRecord;
using ::core::Value;

}  // namespace

// The level's record has to be complete before construct() reads it. Ids that match no branch,
// such as normal and tutorial levels, use their record as it stands.
PlayableLevel::PlayableLevel(int levelId) : LevelFoundation(levelId) {
    // An empty hook is skipped. It runs before any record is written or any live state is changed
    // by this constructor.
    if (onBuild) onBuild(levelId);
    if (levelId == 99) generate();
    else if (levelId == VUNDERTHEHOOD::lv_endless) prepareEndlessMode();
    else if (levelId == VUNDERTHEHOOD::lv_assault) prepareAssaultMode();
    else if (LevelsData::levelIsPuzzleKind(levelId)) preSetupPuzzle();
    else if (levelId == VUNDERTHEHOOD::lv_staged) generateStaged();
    // Called from this constructor, the virtual hooks resolve to this class's overrides. Overrides
    // in a class derived further would not be reached from here.
    construct();
}

// Compares with the ids 98, 97 and 96, not with their counterparts 1 to 3: 98 is a tutorial level
// here, 1 is not.
bool PlayableLevel::isTutorialLevel(int levelId) {
    for (int t : VUNDERTHEHOOD::lvs_tutorial)
        if (t == levelId) return true;
    return false;
}

// Raises the mode flag that setupLevel later branches on. Levels 99 and 66 and the normal levels
// fall through to the empty base version.
void PlayableLevel::setupTestbed() {
    const int level = LiveData::current_level;
    if (LevelsData::levelIsPuzzleKind(level)) preSetupPuzzle();
    else if (isTutorialLevel(level)) preSetupTutorial();
    else if (level == VUNDERTHEHOOD::lv_endless) preSetupEndlessMode();
    else if (level == VUNDERTHEHOOD::lv_assault) preSetupAssaultMode();
    else LevelFoundation::setupTestbed();
}

// A tutorial level listens for LEVEL_BEGIN alone, so the base setupLevel, beginLevel and
// clearLevel do not run for it and the conductor takes their place.
void PlayableLevel::setupListeners() {
    if (!isTutorialLevel(LiveData::current_level)) return LevelFoundation::setupListeners();
    Oper::evtOnce(this, events::GameFlowEvt::LEVEL_BEGIN, ::core::Callback::method(this, &PlayableLevel::setupTutorial));
}

void PlayableLevel::setupTutorial() {
    Oper::evtRemove(this, events::GameFlowEvt::LEVEL_BEGIN, ::core::Callback::method(this, &PlayableLevel::setupTutorial));
    conductors::TutorialConductor::beginTutorial();
}

// The conductor is started in two phases: this one during construction, and beginTutorial when
// LEVEL_BEGIN arrives.
void PlayableLevel::preSetupTutorial() { conductors::TutorialConductor::initTutorial(); }
void PlayableLevel::preSetupEndlessMode() { LiveData::endless_mode = true; }
void PlayableLevel::preSetupAssaultMode() { LiveData::assault_mode = true; }
// Runs twice for a puzzle level: from the constructor, and again from setupTestbed after the
// per-level reset. It sets fixed values, so the repeat does no harm, and the flags hold whatever
// the reset does to them.
void PlayableLevel::preSetupPuzzle() {
    LiveData::puzzle_mode = true;
    LiveData::pzmd_completed = false;
}

// Merges into the stored record and does not replace it: prepared keys overwrite, and other keys
// keep the value they had. The background written here is what construct() reads back, so for
// level 99 the stage becomes 3.
void PlayableLevel::writeRecord(int levelId, const ::core::RecordPtr& prepared, bool trace) {
    ::core::RecordPtr record = LevelsData::requireRecord(levelId);
    for (const auto& [key, value] : prepared->fields()) {
        record->set(key, value);
        if (trace) Oper::tr("[" + key + "] : " + value.toString());
    }
}

::core::ListPtr PlayableLevel::drawShuffleLineages() {
    // Draws one lineage and repeats it, so a draw of 6 would give {6, 6, 6}, the same shape that
    // generate() writes by hand.
    const auto& all = data::LineageTypes::all_for_am;
    const int lineage = all[data::LevelsData::drawLineageIndex(all.size())];
    return makeList({lineage, lineage, lineage});
}

void PlayableLevel::prepareEndlessMode() {
    ::core::ListPtr lineages = drawShuffleLineages();
    LiveData::shuffle_lineages = lineages;
    // These draws are made at every build, even on a resume, where construct() then puts the
    // stored background, lineages and protectees over them.
    const int bg = Oper::randRange(1, 4);
    const int protectee = Oper::randRange(0, 3);
    // The enemies list here holds a bare number and not enemy records as in assault mode. The
    // endless setup does not create enemies from it.
    writeRecord(VUNDERTHEHOOD::lv_endless, makeRecord({{"lineages", Value(lineages)},
                                                       {"addedPackedness", 0},
                                                       {"enemies", Value(makeList({1}))},
                                                       {"entranceYPerTurn", 60},
                                                       {"bg", bg},
                                                       {"protectees", Value(makeList({protectee}))}}));
}

void PlayableLevel::prepareAssaultMode() {
    ::core::ListPtr lineages = drawShuffleLineages();
    LiveData::shuffle_lineages = lineages;
    const int bg = Oper::randRange(1, 4);
    const int protectee = Oper::randRange(0, 3);
    const auto& waves = data::AssaultModeWaves::assaultModeWavesDataShim();
    const auto first = waves.find(0);
    // Takes the first kind of wave 0. A missing or empty wave falls back to kind 1, so front() is
    // not called on an empty list. Further kinds in that wave do not enter this record.
    const int kind = first != waves.end() && !first->second.empty() ? first->second.front() : 1;
    // Wave 0 of the table is written as "wv" 1, because setupAssaultLevel starts
    // current_enemy_wave at 1.
    writeRecord(VUNDERTHEHOOD::lv_assault,
                makeRecord({{"lineages", Value(lineages)},
                            {"addedPackedness", 0},
                            {"enemies", Value(makeList({Value(makeRecord({{"delay", 0}, {"wv", 1}, {"kind", kind}}))}))},
                            {"entranceYPerTurn", 6},
                            {"bg", bg},
                            {"protectees", Value(makeList({protectee}))},
                            {"puzzle", false}}));
}

void PlayableLevel::generateStaged() {
    auto enemy = [](int wv, int tileX, int kind) {
        ::core::RecordPtr r = makeRecord({{"delay", 0}, {"wv", wv}});
        // A negative tile leaves the key out altogether, while 0 would be stored as a real column.
        // So enemy(1, -1, 2) has no "tileX", and enemy(3, 1, 3) has "tileX" 1. Wave 6 is made of
        // four identical entries.
        if (tileX >= 0) r->set("tileX", tileX);
        r->set("kind", kind);
        return Value(r);
    };
    ::core::ListPtr enemies = makeList({enemy(1, -1, 2), enemy(2, -1, 13), enemy(3, 1, 3), enemy(4, 1, 3),
                                        enemy(5, 1, 3), enemy(6, 1, 3), enemy(6, 1, 3), enemy(6, 1, 3),
                                        enemy(6, 1, 3)});
    // One argument fills both halves of a pair: caster(22, 2, 3, 2) gets 3 for "showUp0" and
    // "showUp1", and 2 for "reappear0" and "reappear1".
    auto caster = [](int kind, int tileX, int showUp, int reappear) {
        return Value(makeRecord({{"kind", kind},
                                 {"tileX", tileX},
                                 {"turnsToCast", 2},
                                 {"turnsToHide", 1},
                                 {"showUp0", showUp},
                                 {"showUp1", showUp},
                                 {"reappear0", reappear},
                                 {"reappear1", reappear}}));
    };
    // Everything in this record is fixed, with no random draw, so the level starts the same way
    // each time. setupStagedLevel adds the two units itself, as they are not part of the record.
    writeRecord(VUNDERTHEHOOD::lv_staged, makeRecord({{"lineages", Value(makeList({8, 2}))},
                                                      {"star3thresh_movesAndScares", 7},
                                                      {"star3thresh_lineActs", 4},
                                                      {"addedPackedness", 0},
                                                      {"entranceYPerTurn", 60},
                                                      {"bg", 6},
                                                      {"protectees", Value(makeList({2, 1}))},
                                                      {"star3thresh_protsHealth", 0.8},
                                                      {"enemies", Value(enemies)},
                                                      {"casters", Value(makeList({caster(22, 2, 3, 2), caster(20, 1, 2, 8)}))}}));
}

void PlayableLevel::generate() {
    // Unlike the staged helper, this one puts each enemy in wave 1 and stores the tile as given,
    // so a negative tile would be written too.
    auto enemy = [](int delay, int tileX, int kind) {
        return Value(makeRecord({{"delay", delay}, {"wv", 1}, {"tileX", tileX}, {"kind", kind}}));
    };
    // The closing true traces each field as it is written.
    writeRecord(99,
                makeRecord({{"lineages", Value(makeList({6, 6, 6}))},
                            {"addedPackedness", 0},
                            {"enemies", Value(makeList({enemy(13, 1, 10), enemy(16, 2, 7)}))},
                            {"entranceYPerTurn", 60},
                            {"bg", 3},
                            {"casters", Value(makeList({}))},
                            {"protectees", Value(makeList({2, 3}))},
                            {"initial_lv1s", "0-0"},
                            {"initial_lv2s", "1-1"},
                            {"initial_lv3s", "0-0"},
                            {"initial_obs_1s", "2-3"},
                            {"initial_obs_2s", "1-2"}}),
                true);
    using ::core::Callback;
    // Shows the turn bank at a random level first. The next timer fires 200 later and sets it to
    // 100, the full bank of 5 turns of 20 atoms, so the two delays must keep this order.
    Oper::evtOnceTimed(this, Callback::bound(this, [] { LiveData::set_turnatoms(Oper::randRange(11, 40)); }), 1000);
    Oper::evtOnceTimed(this, Callback::bound(this, [] { LiveData::set_turnatoms(100); }), 1200);
    // Fires at the same delay as the random bank above, and sends its two numbers as one list,
    // which is the form a listener has to unpack.
    Oper::evtOnceTimed(this, Callback::bound(this, [] {
                           Oper::dis(events::UICmdEvt::FAKE_WAVE_INFO, makeList({2, 5}));
                       }),
                       1000);
    Oper::tr("STAGED");
}

}  // namespace gridvale::core
