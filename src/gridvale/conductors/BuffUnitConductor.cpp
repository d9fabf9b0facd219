/*
 * Carries out the effect a speck's buff has on the board, chosen by its buffType. The longest path
 * is the line action: the specks on four arms are collected and sorted into lastUnitsActedUpon,
 * the end of the enemy flow starts the sequence, and a timer then takes one speck after another
 * from the front until LINEACT_FLOW_ENDED is sent. Enemy health is recorded just before the first
 * speck acts, and wasPerfectClear judges against that record, so its answer refers to the latest
 * sequence begun. The other buffs act at once or through short delays, all filed under one shared
 * caller.
 */
#include "gridvale/conductors/BuffUnitConductor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "GridVale.h"
#include "Oper.h"
#include "Q.h"
#include "core/Failsafe.h"
#include "core/Log.h"
#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitEntityBuffTypes.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/display/actives/BespokeVisualEffect.h"
#include "gridvale/display/actives/VisualEffect.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/objpools/display/PLHPNumAnim.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "kv/ol/vor/core/KvCaller.h"
#include "kv/ol/vor/kelvar/util/KvMath.h"

namespace gridvale::conductors {

namespace {

using core::Callback;
using data::LiveData;
using data::UnitEntityBuffTypes;
using entities::Enemy;
using entities::Unit;
using gf = events::GameFlowEvt;
using ui = events::UICmdEvt;
using QC = consts::QCollectionsGame;
using VU = consts::VUNDERTHEHOOD;

constexpr int KIND_WARDER = 75;      // acts last
constexpr int KIND_FBI = 86;         // acts first among equal moves
constexpr int KIND_MASKED = 71;      // acts early
constexpr int KIND_CAMPER = 77;      // acts late
constexpr int LINEAGE_MUSICAL = 8;   // acts before the other lineages
constexpr int MEGA_CURE_AMOUNT = 3;  // health a mega speck gives each protectee beside it

// There is no instance to act as the caller, so the class itself does; adding and removing a
// listener must both use it, or the removal would look under a different owner.
kv::ol::vor::core::KvCaller buffConductorCaller() { return kv::ol::vor::core::KvCaller::ofClass<BuffUnitConductor>(); }

// One callback per step, so that the hub never doubles a listener and a
// removal finds the one that was added.
const Callback& beginSequenceFn() {
    static const Callback cb = Callback::fn([] { BuffUnitConductor::beginLineActProcSequence(); });
    return cb;
}
const Callback& warderHitsEndedFn() {
    static const Callback cb = Callback::fn([] { BuffUnitConductor::onWarderHitsFlowEnded(); });
    return cb;
}
const Callback& nextActionFn() {
    static const Callback cb = Callback::fn([] { BuffUnitConductor::procLineAct_Action(); });
    return cb;
}

// Joins the name to the "common" group, so "lineactget" is looked up as "common_lineactget".
void playCommon(const char* name) { audio::SFXPlayer::play(core::Value(name), audio::SFXPlayer::TYPE_COMMON); }

bool shadowLv() { return util::iss::ClassForIsShadowLv::isShadowLv(); }

// The members of a collection as weak references, taken before any goes.
template <class T>
std::vector<core::WeakRef<T>> membersOf(const char* collection) {
    std::vector<core::WeakRef<T>> out;
    for (const auto& ref : Q::getObjects(collection))
        if (auto* e = ref.as<T>()) out.emplace_back(e);
    return out;
}

// Enemies that count for the perfect clear: no casters, no chickens.
bool countable(const Enemy& e) { return !e.get_isCaster() && !e.get_isChicken(); }

// A second index below `n` other than `first`, drawn with `draw`; after
// many equal draws the next index is taken.
template <class Draw>
int otherIndex(int first, int n, Draw draw) {
    // The limit of 100 draws guarantees an end even if the source keeps returning the same index.
    for (int i = 0; i < 100; ++i) {
        const int k = draw();
        if (k != first) return k;
    }
    // The remainder wraps past the last index: with first 3 and n 4 the result is 0. It differs
    // from first as long as n is at least 2.
    return (first + 1) % n;
}

}  // namespace

// Tests a range, not a list, so it relies on the buff types being numbered without gaps. A type
// added inside the range counts as known even before procUnitBuff has a case for it.
bool BuffUnitConductor::knownBuffType(int buffType) {
    return buffType >= UnitEntityBuffTypes::MEGASPECK && buffType <= UnitEntityBuffTypes::LINEHEAL;
}

void BuffUnitConductor::procUnitBuff(Unit* unit) {
    if (!unit) return;
    switch (unit->buffType) {
        case UnitEntityBuffTypes::MEGASPECK: return procMegaspeckBuff(unit);
        case UnitEntityBuffTypes::RANDOM_LINEAGE_LOCK: return procRndLineageLock(unit);
        case UnitEntityBuffTypes::ANTISPECK: return procAntiSpeck(unit);
        case UnitEntityBuffTypes::HAILSTORM: return procHailstorm(unit);
        case UnitEntityBuffTypes::LINEACT: return procLineAct(unit);
        case UnitEntityBuffTypes::LINEHEAL: return procLineHeal(unit);
        default: break;
    }
    const std::string what = "Unhandled buff type : " + core::Num::toString(unit->buffType) + "\n\n";
    // An unknown type stops the call with an exception unless the failsafe is containing errors;
    // then it is only traced and the speck has no buff effect.
    if (!core::Failsafe::containing()) throw std::runtime_error(what);
    Oper::tr(what);
}

// --- Line action ---------------------------------------------------------------------

void BuffUnitConductor::procLineAct(Unit*) {
    Oper::dis(ui::DISALLOW_UNDO);
    // The centre and the arm lengths come from the last line cast held in LiveData, not from the
    // speck passed in, so this has to run while those values still describe the cast meant.
    const int cx = LiveData::linecast_last_pos_x, cy = LiveData::linecast_last_pos_y;
    struct Line {
        int dx, dy, length;
    };
    // Rows grow downwards, so up is -1. With the centre at (3,4) and an upward length of 2, the
    // walk visits (3,3) and then (3,2); the centre tile itself is not visited.
    const Line lines[] = {{0, -1, LiveData::linecast_last_up},
                          {0, 1, LiveData::linecast_last_down},
                          {-1, 0, LiveData::linecast_last_left},
                          {1, 0, LiveData::linecast_last_right}};
    std::vector<Unit*> found;
    for (const Line& line : lines) {
        for (int d = 1; d <= line.length; ++d) {
            const int c = cx + line.dx * d, r = cy + line.dy * d;
            // The highest valid index is unitboard_tiles itself, hence the > rather than >=. Once
            // an arm has left the board its farther tiles are outside too, so the arm ends here.
            if (c < 0 || c > VU::unitboard_tiles || r < 0 || r > VU::unitboard_tiles) break;
            // Drawn for each tile reached, including those without a speck that can act.
            display::actives::BespokeVisualEffect::create(data::VisualEffectTypes::LINEACT,
                                                          util::GameUtil::calcUnitPixelX(c),
                                                          util::GameUtil::calcUnitPixelY(r));
            auto* u = dynamic_cast<Unit*>(Q::getObject(
                QC::UNIT, Q::_AND({Q::_EQ("occupyingX", c), Q::_EQ("occupyingY", r), Q::_EQ("isActionUnit", true),
                                   Q::_EQ("isPetrified", false)})));
            // Keeps a speck from being queued twice, which would make it act twice.
            if (u && std::find(found.begin(), found.end(), u) == found.end()) found.push_back(u);
        }
    }
    // Specks whose keys compare equal keep the order of the walk: up, down,
    // left, right, nearer tiles first within a line.
    std::stable_sort(found.begin(), found.end(),
                     [](const Unit* a, const Unit* b) { return sortActUponUnits(a, b) < 0; });
    // Replaces whatever an earlier line action left in the queue. The specks are held weakly
    // because they may be destroyed before their turn comes.
    lastUnitsActedUpon.assign(found.begin(), found.end());
    // The sequence waits for the enemies to finish. With nothing found no listener is added, so
    // this call leads to no sequence.
    if (!found.empty()) Oper::evtOnce(buffConductorCaller(), gf::ENEMY_FLOW_ENDED, beginSequenceFn());
    playCommon("lineactproc");
}

// A negative result puts a before b. The rules run from strongest to weakest and the first that
// tells the two apart decides: a speck of KIND_FBI with 2 moves still acts after an ordinary one
// with 3, since moves are compared earlier.
int BuffUnitConductor::sortActUponUnits(const Unit* a, const Unit* b) {
    // A rule decides only when exactly one of the two has the trait.
    auto first = [](bool aHas, bool bHas) { return aHas == bHas ? 0 : aHas ? -1 : 1; };
    auto last = [](bool aHas, bool bHas) { return aHas == bHas ? 0 : aHas ? 1 : -1; };
    // Stands ahead of the comparison of moves, so a warder with 5 moves still waits for a speck
    // with 1.
    if (int o = last(a->kind == KIND_WARDER, b->kind == KIND_WARDER)) return o;
    if (a->movesTotal != b->movesTotal) return a->movesTotal > b->movesTotal ? -1 : 1;
    if (int o = first(a->kind == KIND_FBI, b->kind == KIND_FBI)) return o;
    if (int o = first(a->lineage == LINEAGE_MUSICAL, b->lineage == LINEAGE_MUSICAL)) return o;
    if (int o = first(a->kind == KIND_MASKED, b->kind == KIND_MASKED)) return o;
    if (int o = last(a->kind == KIND_CAMPER, b->kind == KIND_CAMPER)) return o;
    using kv::ol::vor::kelvar::util::KvMath;
    const double cx = LiveData::linecast_last_pos_x, cy = LiveData::linecast_last_pos_y;
    // The last rule is closeness to the centre, counted in columns plus rows: from (3,3), a speck
    // at (4,3) is 1 away and acts before one at (3,1), which is 2 away.
    const double da = KvMath::distManhattan(cx, cy, a->occupyingX, a->occupyingY);
    const double db = KvMath::distManhattan(cx, cy, b->occupyingX, b->occupyingY);
    return da < db ? -1 : da > db ? 1 : 0;
}

void BuffUnitConductor::beginLineActProcSequence() {
    Oper::evtRemove(buffConductorCaller(), gf::ENEMY_FLOW_ENDED, beginSequenceFn());
    // Both health records must be taken before the first speck acts, or its damage would already
    // be missing from them.
    enemiesTotalHealthBeforeLineActProc = getEnemiesTotalHealth();
    allEnemiesWereInAndAtFullHealth = getEnemiesAreInAndAtFullHealth();
    // Added before the first action so that a flow ending during that action is heard as well. It
    // stays in place over several flows until onWarderHitsFlowEnded removes it.
    Oper::evtAlways(buffConductorCaller(), gf::ACTIVITY_FLOW_ENDED, warderHitsEndedFn());
    procLineAct_Action();
}

void BuffUnitConductor::procLineAct_Action() {
    // A speck that left the board (or the level) meanwhile does not act.
    Unit* actor = nullptr;
    while (!actor && !lastUnitsActedUpon.empty()) {
        Unit* u = lastUnitsActedUpon.front().get();
        // Removed before it is checked, so a speck that can't act is dropped for good and the loop
        // always moves on.
        lastUnitsActedUpon.erase(lastUnitsActedUpon.begin());
        if (u && !u->isDestroying() && !u->decommissioned && u->occupyingX >= 0) actor = u;
    }
    // If a flow is still running, the ACTIVITY_FLOW_ENDED listener makes the closing call later
    // instead.
    if (!actor) {
        // Nothing left to act: the line action ends unless a flow still runs.
        if (LiveData::flowactivity_count <= 0) onWarderHitsFlowEnded();
        return;
    }
    Oper::dis(gf::FORCE_MANUALUNITACTIONING);
    actor->procAction(nullptr);
    // No timer is set after the last speck. Those still queued may all be gone when the timer
    // fires, in which case the next call finds no actor and takes the closing branch above.
    if (!lastUnitsActedUpon.empty()) Oper::evtOnceTimed(buffConductorCaller(), nextActionFn(), time_between_lineact_unit_procs);
}

void BuffUnitConductor::onWarderHitsFlowEnded() {
    // This is reached both from the listener and from an exhausted queue, and in either case a
    // flow that still counts holds the end back.
    if (LiveData::flowactivity_count > 0) return;
    // Unhooked before the event goes out, so that later activity flows, unrelated to this line
    // action, do not announce its end again.
    Oper::evtRemove(buffConductorCaller(), gf::ACTIVITY_FLOW_ENDED, warderHitsEndedFn());
    Oper::dis(gf::LINEACT_FLOW_ENDED);
}

// --- Perfect clear ---------------------------------------------------------------------

int BuffUnitConductor::getEnemiesTotalHealth() {
    // An enemy that is not targetable adds nothing, nor does a caster or chicken, so the total can
    // be 0 while such enemies are still on the board.
    int total = 0;
    for (const auto& ref : Q::getObjects(QC::ENEMY))
        if (auto* e = ref.as<Enemy>(); e && e->isQueryTargetable && countable(*e)) total += e->get_hp();
    return total;
}

bool BuffUnitConductor::getEnemiesAreInAndAtFullHealth() {
    int in = 0;
    for (const auto& ref : Q::getObjects(QC::ENEMY)) {
        auto* e = ref.as<Enemy>();
        if (!e || !countable(*e)) continue;
        if (e->get_hp() < e->get_hpOrig()) return false;
        if (e->get_hp() == e->get_hpOrig() && !e->isQueryTargetable) return false;
        ++in;
    }
    // Being unhurt is not enough, the wave must also have arrived: with a wave count of 4, three
    // full-health enemies give false.
    return in >= data::LevelsData::getCurrLvCurrWaveEnemiesCount();
}

bool BuffUnitConductor::wasPerfectClear() {
    // Requiring a total above 0 beforehand rules out a sequence that began with nothing to clear,
    // where the present total would be 0 as well.
    return allEnemiesWereInAndAtFullHealth && enemiesTotalHealthBeforeLineActProc > 0 && getEnemiesTotalHealth() == 0;
}

// --- The other buffs ---------------------------------------------------------------------

void BuffUnitConductor::procAntiSpeck(Unit* anti) {
    const int x = anti->occupyingX, y = anti->occupyingY;
    const std::string grabId = anti->get_grabId();
    // The antispeck stands on the same tile as its target, so the grabId comparison keeps it from
    // choosing itself. The predicate and the query below it express one condition and must be
    // changed together.
    Unit* victim = Q::getObjectOf<Unit>(
        QC::UNIT, [&](const Unit& u) { return u.occupyingX == x && u.occupyingY == y && u.get_grabId() != grabId; },
        [&] {
            return dynamic_cast<Unit*>(Q::getObject(
                QC::UNIT, Q::_AND({Q::_EQ("occupyingX", x), Q::_EQ("occupyingY", y), Q::_NEQ("grabId", grabId)})));
        });
    if (!victim) {
        Oper::tr("ERROR: Antispeck at " + core::Num::toString(anti->occupyingX) + "," +
                 core::Num::toString(anti->occupyingY) + " could not find a target.");
        return;
    }
    util::DestructionManager::queue(victim);
}

void BuffUnitConductor::procAntiSpeckFlow(Unit*, Unit* unit) {
    if (unit) util::DestructionManager::queue(unit);
}

void BuffUnitConductor::procMegaspeckBuff(Unit* unit) {
    const int x = unit->occupyingX, y = unit->occupyingY;
    const int px = unit->get_currPixelX(), py = unit->get_currPixelY();
    constexpr int tile = VU::tilesize;
    auto cure = [](int ex, int ey) { display::actives::VisualEffect::create(core::Value("effects/CURE/"), ex, ey); };
    // The comparisons drop the effect on any side where the speck touches the edge of the board.
    if (x < VU::unitboard_tiles) cure(px + tile, py);
    if (x > 0) cure(px - tile, py);
    if (y < VU::unitboard_tiles) cure(px, py + tile);
    if (y > 0) cure(px, py - tile);
    for (const auto& ref : membersOf<entities::Protectee>(QC::PROTECTEE)) {
        entities::Protectee* p = ref.get();
        if (!p || p->isKilled) continue;
        const int dx = std::abs(p->get_currTileX() - x), dy = std::abs(p->get_currTileY() - y);
        // A sum of 1 means directly beside, never diagonal: for a speck at (2,3), a protectee at
        // (3,3) gives 1 + 0 and is cured, while one at (3,4) gives 1 + 1 and is not.
        if (dx + dy == 1) p->effect_cure(nullptr, MEGA_CURE_AMOUNT);
    }
}

void BuffUnitConductor::procRndLineageLock(Unit* unit) {
    Oper::dis(ui::DISALLOW_UNDO);
    playCommon("merge_linlock");
    // The lineage comes from the level record in puzzle mode (0 if there is none), otherwise from
    // a forced lineage with a fixed 9 turns, otherwise from a random draw.
    int lineage = 0, turns = 0;
    const bool puzzle = LiveData::puzzle_mode;
    if (puzzle) {
        const core::Record* lv = data::LevelsData::levelsDataShim().find(LiveData::current_level);
        lineage = lv ? core::Num::toInt(lv->get("lineage").asFloat()) : 0;
    } else if (LiveData::lineagelock_forced_lineage != 0) {
        lineage = LiveData::lineagelock_forced_lineage;
        turns = 9;
    } else {
        lineage = data::LevelsData::getRndLineageType();
        // After a merge value above 6 the turns are a multiple of three, so a draw of 4 gives 12;
        // otherwise the draw is the number of turns itself.
        turns = LiveData::get_latestMergeValue() > 6 ? 3 * Oper::randRange(3, 6) : Oper::randRange(6, 15);
    }
    // A forced lineage serves for one lock and is then cleared, so the next lock draws at random
    // again unless a new one is set.
    if (!puzzle) LiveData::lineagelock_forced_lineage = 0;
    const int* mod = LiveData::colmodField("colmod_" + std::to_string(lineage));
    const int tint = mod && *mod != 0 ? *mod : display::actives::VisualEffect::NO_TINT;
    const int px = unit->get_currPixelX(), py = unit->get_currPixelY();
    display::actives::VisualEffect::create(
        core::Value("effects/LineageSparkles/" + data::LineageTypes::abbr(lineage) + "/"), px, py, 12, tint);
    // Puzzle mode gets the sparkles only; the forced lineage and its turns in LiveData stay as
    // they were.
    if (puzzle) return;
    // NO_TINT is a marker and not a colour to draw a number in, so the lineage's own colour takes
    // its place.
    const int colour = tint == display::actives::VisualEffect::NO_TINT ? data::LineageTypes::col(lineage) : tint;
    // The number shown is the count of turns, although the animation takes it under the key "dmg".
    objpools::display::PLHPNumAnim::Create(core::makeRecord({{"x", px}, {"y", py - 6}, {"col", colour}, {"dmg", turns}}));
    LiveData::forced_lineage_turns = turns;
    LiveData::forced_lineage = lineage;
    if (shadowLv()) {
        const int merged = LiveData::latestMergedUnitsCount;
        // A merge of 4 specks awards 1, of 5 or 6 awards 2, and of 7 or more awards 3.
        awardLineActNum(440, merged < 5 ? 1 : merged <= 6 ? 2 : 3, px, py + 20);
    }
}

void BuffUnitConductor::awardLineActNum(int delayMs, int amount, int x, int y) {
    // A delayed award passes through here twice: this branch books it and schedules a second call
    // with delay 0, which plays the sound and creates the number.
    if (delayMs != 0) {
        // Won now: a record stored before the number sets off holds it.
        lineActsAwaiting += amount;
        // An award of 2 raises lineActsAwaiting by 2 now and lowers it by 2 just before its number
        // appears, so it is not counted as waiting any longer. The floor of 0 covers a count
        // cleared in between.
        Oper::evtOnceTimed(buffConductorCaller(), Callback::fn([amount, x, y] {
                               lineActsAwaiting = std::max(0, lineActsAwaiting - amount);
                               awardLineActNum(0, amount, x, y);
                           }),
                           delayMs);
        return;
    }
    playCommon("lineactget");
    objpools::display::PLGlbTrnNumAnim::Create(core::makeRecord({{"x", x}, {"y", y}, {"amnt", amount}}));
}

void BuffUnitConductor::procHailstorm(Unit* unit) {
    // The position is worked out now and copied into the callback, because the speck may no longer
    // exist when the effect is due.
    const int x = unit->get_currPixelX() + 2, y = unit->get_currPixelY() - 8;
    // The four steps are timed from the same moment: sound at 200 ms, hail at 250, flash at 650
    // and removals at 750, so the board changes behind the flash.
    Oper::evtOnceTimed(buffConductorCaller(), Callback::fn([] { doHailstormSfx(); }), 200);
    Oper::evtOnceTimed(buffConductorCaller(), Callback::fn([x, y] { doHailstorm(x, y); }), 250);
    Oper::evtOnceTimed(buffConductorCaller(), Callback::fn([] { GridVale::flashStage(); }), 650);
    Oper::evtOnceTimed(buffConductorCaller(), Callback::fn([] { doHailstormUnitRmvs(); }), 750);
}

void BuffUnitConductor::doHailstormSfx() { playCommon("hailstorm"); }

void BuffUnitConductor::doHailstorm(int x, int y) {
    display::actives::VisualEffect::create(data::VisualEffectTypes::HAIL, x, y);
}

void BuffUnitConductor::doHailstormUnitRmvs() {
    // Only the removals are skipped in puzzle mode; the sound, hail and flash have already run.
    if (LiveData::puzzle_mode) return;
    Oper::dis(ui::DISALLOW_UNDO);
    // The speck in hand stays: without it the player would have nothing to place.
    for (const auto& ref : membersOf<Unit>(QC::UNIT)) {
        // Read at its own turn, so a speck that went along with an earlier one is passed over.
        Unit* u = ref.get();
        if (u && (u->type == 1 || u->type == 3) && !u->inStorage && !u->isPlacing) u->Destroy();
    }
    // Endless mode loses its specks but no enemy is struck.
    if (LiveData::endless_mode) return;
    std::vector<core::WeakRef<Enemy>> targets;
    for (const auto& ref : Q::getObjects(QC::ENEMY))
        if (auto* e = ref.as<Enemy>(); e && e->isQueryTargetable) targets.emplace_back(e);
    const int n = static_cast<int>(targets.size());
    // Holds indices into targets: one enemy is struck out of one or two, one or two out of three
    // as the coin falls, and two different ones out of four.
    std::vector<int> struck;
    auto coin = [] { return core::Random::game().next() < 0.5; };
    if (n == 1) {
        struck = {0};
    } else if (n == 2) {
        struck = {coin() ? 0 : 1};
    } else if (n == 3) {
        const int a = Oper::randRange(0, 2);
        struck = {a};
        if (coin()) struck.push_back(otherIndex(a, 3, [] { return Oper::randRange(0, 2); }));
    } else if (n == 4) {
        const int a = Oper::randRange(0, 3);
        struck = {a, otherIndex(a, 4, [] { return Oper::randRange(0, 3); })};
    }
    // Five or more targetable enemies are left alone, as none are.
    for (int i : struck) {
        Enemy* e = targets[static_cast<std::size_t>(i)].get();
        if (!e || e->isKilled) continue;
        // A boss takes lightning damage instead of being killed outright.
        if (e->get_isBoss()) e->bossLightningDamage();
        else e->instaKill();
    }
}

void BuffUnitConductor::procLineHeal(Unit*) {}

void BuffUnitConductor::reset() {
    // Registered steps are removed before the queue and counters they work on are cleared.
    Oper::evtRmvAllFromClass(buffConductorCaller());
    lastUnitsActedUpon.clear();
    enemiesTotalHealthBeforeLineActProc = 0;
    allEnemiesWereInAndAtFullHealth = false;
    lineActsAwaiting = 0;
}

}  // namespace gridvale::conductors
