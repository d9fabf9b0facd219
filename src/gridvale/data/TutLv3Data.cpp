/*
 * Scripts a guided level from its opening texts to an open fight. script() bundles the starting
 * lists, preExecution and the step builder into one TutScript, and build() lays the steps out in
 * order. A row may carry an action through execute(); these actions set LiveData flags, dispatch
 * UI events or create and hurt entities. An action ending in Later only starts a timer, wrapped in
 * TutorialConductor::inRun, and its Now partner does the work. Some actions depend on earlier
 * ones, such as full interaction going on at one step and off at the next, so the order of the
 * rows matters.
 */
#include "gridvale/data/TutLv3Data.h"

#include "Oper.h"
#include "Q.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/TutScriptRow.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/objpools/entities/PLEnemy.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "kv/ol/vor/core/KvCaller.h"

namespace gridvale::data {

using core::makeList;
using core::makeRecord;
using conductors::TutorialConductor;
using R = TutScriptRow;
using H = TutHole;
using namespace tutstep;

namespace {
// Arguments for cover() in the step table. FADEOUT is used by one row alone, step 30, where the
// board is handed over for a turn just as the prophet is created.
constexpr int DEFAULT = 0, MAINTAIN = 1, FADEOUT = 2;

// The timers need a caller, and as this class can have no instance, one is made from the class
// itself for each timed call.
kv::ol::vor::core::KvCaller caller() { return kv::ol::vor::core::KvCaller::ofClass<TutLv3Data>(); }
}  // namespace

// The first call evaluates units(), enemies() and protectees() as constructor arguments, while
// build is passed as a pointer and not run here. build is private, so its address has to be taken
// inside a member such as this one.
const std::shared_ptr<TutScript>& TutLv3Data::script() {
    static const auto s = std::make_shared<TutScript>("TutLv3Data", &TutLv3Data::build, units(), enemies(),
                                                      protectees(), &TutLv3Data::preExecution);
    return s;
}

// The positions are tied to holes in build(): tile (1, 5) is the yellow speck of step 5, (3, 5)
// the cactus of steps 6 and 7, and (0, 0) the warlord of step 52. Moving one of these records
// means moving its hole as well. The last record has autoInit false because it starts in hand and
// not on the board.
core::ListPtr TutLv3Data::units() {
    static const core::ListPtr list = makeList({
        makeRecord({{"kind", 36}, {"tileX", 3}, {"tileY", 5}}),                       // cactus
        makeRecord({{"kind", 5}, {"tileX", 2}, {"tileY", 5}}),                        // grey speck
        makeRecord({{"kind", 2}, {"tileX", 1}, {"tileY", 5}}),                        // yellow speck
        makeRecord({{"kind", 52}, {"tileX", 4}, {"tileY", 5}}),                       // thief
        makeRecord({{"kind", 74}, {"tileX", 0}, {"tileY", 0}}),                       // warlord
        makeRecord({{"kind", 2}, {"tileX", 1}, {"tileY", 1}, {"autoInit", false}}),  // yellow, in hand
    });
    return list;
}

// The orc stands in column 0, and the steps about it point at H::enemy(0). The other enemy holes
// follow the same pattern: 1 for the prophet and 3 for the medusa, each equal to the tileX the
// enemy is created with.
core::ListPtr TutLv3Data::enemies() {
    static const core::ListPtr list = makeList(
        {makeRecord({{"kind", 3}, {"tileX", 0}, {"tileY", 0}, {"immediateInit", false}, {"setHp", 4}})});  // orc
    return list;
}

core::ListPtr TutLv3Data::protectees() {
    static const core::ListPtr list =
        makeList({makeRecord({{"kind", 2}, {"tileX", 1}, {"tileY", 0}, {"debugHit", 3}})});  // the queen
    return list;
}

// The wave number is set at once, but the cursor is hidden by a timer; inRun ties that timer to
// the running tutorial, so it does not touch the cursor of a later game.
void TutLv3Data::preExecution() {
    LiveData::current_enemy_wave = 1;
    Oper::evtOnceTimed(caller(), TutorialConductor::inRun(&TutorialConductor::cursor_hide), 100);
}

// --- Step actions ----------------------------------------------------------------

void TutLv3Data::issueAntiSpeckLater() {
    // Run by step 5. The timer is given the Now half, so the unit in hand is looked up when the
    // 1100 ms are over and not when the step begins.
    Oper::evtOnceTimed(caller(), TutorialConductor::inRun(&TutLv3Data::issueAntiSpeckNow), 1100);
}

// Finds the unit in hand by its isPlacing flag. A dynamic_cast of null gives null, so finding
// nothing and finding something that is not a Unit both end in the trace line, with nothing
// destroyed or created.
void TutLv3Data::issueAntiSpeckNow() {
    auto* hand = dynamic_cast<entities::Unit*>(
        Q::getObject(consts::QCollectionsGame::UNIT, Q::_EQ("isPlacing", true)));
    if (!hand) {
        Oper::tr("TUT3 no speck in hand: no anti speck issued");
        return;
    }
    // The old unit goes before the new one is created, so that two units are not in hand together.
    // The new record names no tile and has autoInit false, like the in-hand speck in units().
    hand->Destroy();
    objpools::entities::PLUnit::Create(makeRecord({{"kind", 16}, {"autoInit", false}}));
}

// Run by step 22, the row whose hole is on "wvs"; the indicator is forced to show while the texts
// on waves are running.
void TutLv3Data::showWavesIndicatorLater() {
    Oper::evtOnceTimed(caller(), TutorialConductor::inRun(&TutLv3Data::showWavesIndicatorNow), 1000);
}

void TutLv3Data::showWavesIndicatorNow() { Oper::dis(events::UICmdEvt::TUT_WAVESIND_FORCESHOW); }

// Run by step 30. Column 1 must agree with the H::enemy(1) holes of the caster steps. turnsToCast
// and turnsToHide are both 5, and build() has two runs of five placement rows, steps 32 to 36 and
// 44 to 48, so a change to either number calls for a look at the length of those runs.
void TutLv3Data::spawnBanditProphet() {
    objpools::entities::PLEnemy::Create(makeRecord({{"kind", 15}, {"tileX", 1}, {"turnsToCast", 5},
                                                    {"turnsToHide", 5}, {"reappear0", 20}, {"reappear1", 20},
                                                    {"showUp0", 1}, {"showUp1", 1}}));
}

// Needed for one row: step 40 switches it on and ends at INFOMOVED, and step 41 switches it off
// again.
void TutLv3Data::enableFullInteraction() { LiveData::tutorial_fullinteraction_enabled = true; }

// Ends the freedom given by step 40. The flag then stays off through the remaining steps until
// beginFinalBattle() sets it for open play.
void TutLv3Data::disableFullInteraction() { LiveData::tutorial_fullinteraction_enabled = false; }

// Run at steps 43 and 65, after the rows that follow an overlay opened by the player at steps 39
// and 62. It only sends the event and does not check whether an overlay is showing.
void TutLv3Data::closeInfoOverlay() { Oper::dis(events::UICmdEvt::COVER_OVRGAME_HIDE); }

// The flag is a negative one, so false is what permits interaction. Step 51 clears it just before
// step 52 asks for a tap on the warlord's tile.
void TutLv3Data::enableEntityInteraction() { LiveData::tutorial_entityinteraction_disabled = false; }

// Adds to the present amount instead of replacing it: with 10 atoms the setter is given 90. Step
// 54 runs this as it asks for the action button, so that the warlord's action can be paid for.
void TutLv3Data::grantTurnAtoms() { LiveData::set_turnatoms(LiveData::get_turnatoms() + 80); }

// Run by step 58, whose hole is already on column 3, where the medusa will appear.
void TutLv3Data::spawnMedusaLater() {
    Oper::evtOnceTimed(caller(), TutorialConductor::inRun(&TutLv3Data::spawnMedusaNow), 1500);
}

// Column 3 has to match the H::enemy(3) holes of steps 58 and 59.
void TutLv3Data::spawnMedusaNow() {
    objpools::entities::PLEnemy::Create(makeRecord({{"kind", 10}, {"tileX", 3}, {"setHp", 1}, {"debugTurnCount", 1}}));
}

// Run by step 67, the last row. The flags are set before the caster is looked up, so the early
// return without a caster still leaves the level open for play.
void TutLv3Data::beginFinalBattle() {
    LiveData::current_enemy_wave = 1;
    LiveData::covergameplay_touchallowed = true;
    // Step 41 left this off, and without it the player would still be held to the scripted moves.
    LiveData::tutorial_fullinteraction_enabled = true;
    LiveData::tutorial_goEasy = true;
    LiveData::wave_enemies_left = 2;
    LiveData::tutorial_menubtnsinteraction_disabled = false;
    LiveData::tutorial_alt_tc = false;
    LiveData::forced_fullyhide_currplace = false;
    // The search is by the isCaster flag and not by column or kind, so it does not rely on the
    // prophet still being where it was created.
    auto* caster = dynamic_cast<entities::Enemy*>(
        Q::getObject(consts::QCollectionsGame::ENEMY, Q::_EQ("isCaster", true)));
    if (!caster) {
        Oper::tr("TUT3 no caster on the board: the final battle begins without its hurt");
        return;
    }
    caster->debug_hurt(4);
}

// --- The steps ---------------------------------------------------------------------

TutScript::StepMap TutLv3Data::build() {
    // The actions are wrapped as values here and named in the rows below. The three Now halves are
    // absent because only the timers call them.
    const core::Value antiLater = R::action(&issueAntiSpeckLater);
    const core::Value wavesLater = R::action(&showWavesIndicatorLater);
    const core::Value prophet = R::action(&spawnBanditProphet);
    const core::Value fullOn = R::action(&enableFullInteraction);
    const core::Value fullOff = R::action(&disableFullInteraction);
    const core::Value closeOverlay = R::action(&closeInfoOverlay);  // steps 43 and 65
    const core::Value entitiesOn = R::action(&enableEntityInteraction);
    const core::Value atoms = R::action(&grantTurnAtoms);
    const core::Value medusaLater = R::action(&spawnMedusaLater);
    const core::Value finalBattle = R::action(&beginFinalBattle);
    // One free move: no text, button or hole, ending at TURN, with kind as the next unit, so
    // placement(5) brings a grey speck and placement(2) a yellow one. The row is returned by
    // value, so the cursor(SHOW) added to the first of a run leaves the others as they are.
    auto placement = [](int kind) { return R(0).cover(MAINTAIN).next(TURN).exit(BLACK).board().nextUnit(kind); };
    // Hole name shared by steps 9, 10, 19 and 66.
    const char* STOCKBTN = "menubtn";
    // Steps count from 1 in list order, so a row put in or taken out shifts the later ones, along
    // with the step numbers in comments. A row has btn exactly when it ends at ADVANCE; the others
    // wait for a move or another event, and a btn is left out there. Where the last text is at 130
    // or 230, btn is 100 more: texts at 130 and 230 go with btn(330).
    return R::map({
        // 1-8: the void.
        R(10).cover(DEFAULT).exit(BLACK).texts({{0, 130}}).btn(230).next(ADVANCE),
        R(750).cover(MAINTAIN).exit(BLACK).texts({{1, 130}, {2, 230, true}}).btn(330).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{3, 130}}).btn(230).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{4, 130}, {5, 230, true}}).btn(330).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{80, 130}}).btn(230).holes({H::tile(1, 5)}).next(ADVANCE)
            .execute(antiLater).cursor(SHOW).future(HIDE_NEXT),
        R(250).cover(MAINTAIN).exit(CLEAR).texts({{6, 130}}).holes({H::tile(3, 5).tap().allow()}).next(TURN)
            .nextUnitAt(2, 0, 4).vipHeld(),
        R(1000).cover(DEFAULT).exit(BLACK).texts({{7, 130}}).btn(230).holes({H::tile(3, 5)}).next(ADVANCE).cursor(SHOW),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{81, 130}}).btn(230).next(ADVANCE),
        // 9-19: the loot chest and the healing megaspeck.
        R(1000).cover(MAINTAIN).exit(BLACK).texts({{8, 130}, {9, 230}}).btn(330).holes({H::of(STOCKBTN)}).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(CLEAR).texts({{10, 130}}).holes({H::of(STOCKBTN).tap().allow()}).next(STOCKMENU)
            .cursor(SHOW),
        R(2000).cover(DEFAULT).exit(BLACK).texts({{11, 4}}).btn(100).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{12, 4}}).btn(200).holes({H::of("stockitem")}).next(ADVANCE),
        R(500).cover(MAINTAIN).exit(BLACK).texts({{13, 130}, {76, 230}}).btn(330).holes({H::of("shopbtn")}).next(ADVANCE),
        R(500).cover(MAINTAIN).exit(CLEAR).texts({{14, 4}}).holes({H::of("stockitem").tap().allow()}).next(ITEMCONF),
        R(1200).cover(DEFAULT).exit(CLEAR).texts({{15, 4}}).holes({H::of("minibtn").tap().allow()}).next(ITEMCONFIRMED),
        R(1000).cover(DEFAULT).exit(BLACK).texts({{16, 130}, {77, 230}}).btn(330).holes({H::placer()}).next(ADVANCE)
            .cursor(SHOW),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{78, 130}, {79, 230, true}}).btn(330).next(ADVANCE).cursor(SHOW),
        R(250).cover(MAINTAIN).exit(CLEAR).texts({{17, 230}}).holes({H::tile(1, 1).tap().allow(), H::tile(2, 0).tap().allow()})
            .next(TURN).cursor(SHOW).future(HIDE_NEXT).nextUnitAt(5, 5, 1),
        R(1000).cover(DEFAULT).exit(BLACK).texts({{82, 130}}).btn(230).holes({H::of(STOCKBTN)}).next(ADVANCE),
        // 20-23: waves.
        R(1000).cover(MAINTAIN).exit(BLACK).texts({{18, 130}}).btn(230).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{19, 130}, {20, 230, true}}).btn(330).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{21, 130}}).btn(230).holes({H::of("wvs")}).next(ADVANCE)
            .execute(wavesLater),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{22, 130}}).btn(230).next(ADVANCE),
        // 24-38: casters.
        R(1000).cover(MAINTAIN).exit(BLACK).texts({{23, 130}}).btn(230).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{24, 130}, {25, 230}}).btn(330).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{26, 130}}).btn(230).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{27, 130}}).btn(230).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{28, 130}, {29, 230}}).btn(330).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{30, 130}, {31, 230}}).btn(330).holes({H::enemy(1)}).next(ADVANCE),
        R(250).cover(FADEOUT).exit(BLACK).next(TURN).execute(prophet).board().entities(true).cursor(SHOW)
            .future(HIDE_NEXT).nextUnit(5),
        R(1500).forced().cover(DEFAULT).exit(CLEAR).texts({{83, 130}, {32, 230}}).btn(330).holes({H::enemy(1)})
            .next(ADVANCE),
        placement(5).cursor(SHOW), placement(5), placement(5), placement(5), placement(5),
        R(2500).forced().cover(DEFAULT).exit(BLACK).texts({{33, 130}}).btn(230).holes({H::enemy(1), H::enemy(0)})
            .next(ADVANCE).cursor(HIDE).nextUnit(5),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{34, 130}, {35, 230}}).btn(330).next(ADVANCE),
        // 39-43: status effects on the orc.
        R(500).cover(MAINTAIN).exit(CLEAR).texts({{36, 130}, {37, 230}}).holes({H::enemy(0).tap().allow()}).next(OVERLAY)
            .entities(false),
        R(500).cover(DEFAULT).exit(BLACK).texts({{38, 230}}).holes({H::of("actinfo").tap().allow()}).next(INFOMOVED)
            .execute(fullOn),
        R(500).cover(MAINTAIN).exit(BLACK).texts({{39, 130}}).btn(230).holes({H::of("status")}).next(ADVANCE)
            .execute(fullOff).entities(true),
        R(250).cover(MAINTAIN).exit(CLEAR).texts({{40, 130}}).btn(230).holes({H::of("statusturns")}).next(ADVANCE),
        R(250).cover(DEFAULT).exit(CLEAR).texts({{85, 130}, {32, 230}}).btn(330).holes({H::enemy(1)}).next(ADVANCE)
            .execute(closeOverlay),
        // 44-49: the caster hides again.
        placement(2).cursor(SHOW), placement(2), placement(2), placement(2), placement(2),
        R(2000).cover(DEFAULT).exit(BLACK).texts({{86, 130}, {87, 230}}).btn(330).holes({H::enemy(1)}).next(ADVANCE)
            .cursor(HIDE),
        // 50-57: a warder action that inflicts a status.
        R(500).cover(MAINTAIN).exit(BLACK).texts({{41, 130}, {84, 230, true}}).btn(330).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{42, 130}}).btn(230).next(ADVANCE).execute(entitiesOn),
        R(250).cover(MAINTAIN).exit(CLEAR).texts({{43, 230}}).holes({H::tile(0, 0).tap().allow()}).next(OVERLAY),
        R(1000).cover(DEFAULT).exit(BLACK).texts({{44, 230}}).btn(330).holes({H::of("actinfo")}).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{45, 130}}).holes({H::of("actbtn").tap().allow()}).next(ACTIONBTN)
            .execute(atoms),
        R(500).cover(MAINTAIN).exit(BLACK).texts({{46, 230}}).holes({H::enemy(0).allow()}).next(CONFIRMSHOWN),
        R(250).cover(MAINTAIN).exit(CLEAR).texts({{88, 230}}).holes({H::enemy(0).allow()}).next(ACTIONSTARTED),
        R(4200).forced().cover(DEFAULT).exit(BLACK).texts({{47, 130}}).btn(230).holes({H::enemy(0)}).next(ADVANCE)
            .cursor(HIDE),
        // 58-64: an enemy that inflicts a status.
        R(250).cover(MAINTAIN).exit(BLACK).texts({{48, 130}}).btn(230).holes({H::enemy(3)}).next(ADVANCE)
            .execute(medusaLater),
        R(250).cover(MAINTAIN).exit(CLEAR).texts({{49, 130}}).btn(230).holes({H::enemy(3)}).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).next(TURN).board().cursor(SHOW).future(HIDE_NEXT).nextUnit(2),
        R(3000).forced().cover(DEFAULT).exit(BLACK).texts({{50, 4}}).btn(100).holes({H::of("protectee")}).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{51, 4}}).holes({H::of("protectee").tap().allow()}).next(OVERLAY),
        R(500).cover(MAINTAIN).exit(BLACK).texts({{52, 230}}).btn(330).holes({H::of("status")}).next(ADVANCE),
        R(250).cover(MAINTAIN).exit(BLACK).texts({{89, 130}, {53, 230}}).btn(330).holes({H::of("status")}).next(ADVANCE),
        // 65-67: the end.
        R(250).cover(MAINTAIN).exit(BLACK).texts({{90, 130}}).btn(230).next(ADVANCE).execute(closeOverlay),
        R(250).cover(MAINTAIN).exit(CLEAR).texts({{99, 130}, {91, 230}}).btn(330).holes({H::of(STOCKBTN)}).next(ADVANCE),
        R(500).cover(MAINTAIN).end("3").execute(finalBattle).entities(false).cursor(SHOW),
    });
}

}  // namespace gridvale::data
