/*
 * Scripts the second tutorial level, which teaches guarding a VIP, reading enemies and attacking
 * with warders, then hands over to a real fight. The script object carries the starting lists and
 * the step map, and some steps also run one of the static actions defined here. Those actions work
 * on global state: they respawn or add enemies, change LiveData, or schedule a follow-up call
 * under this class's caller key. The steps rely on fixed positions, so the lists, the actions and
 * the step holes have to agree on tiles and kinds.
 */
#include "gridvale/data/TutLv2Data.h"

#include <vector>

#include "Oper.h"
#include "Q.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/TutScriptRow.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/objpools/entities/PLEnemy.h"
#include "kv/ol/vor/core/KvCaller.h"

namespace gridvale::data {

using core::makeList;
using core::makeRecord;
using conductors::TutorialConductor;
using R = TutScriptRow;
using H = TutHole;
using namespace tutstep;

namespace {
// One key for all the timed calls of this class, so they are registered under the same owner.
kv::ol::vor::core::KvCaller caller() { return kv::ol::vor::core::KvCaller::ofClass<TutLv2Data>(); }
}  // namespace

const std::shared_ptr<TutScript>& TutLv2Data::script() {
    // Only the address of build is stored, so the step actions are not wrapped until the map is
    // asked for. The lists are created right here on the first call.
    static const auto s = std::make_shared<TutScript>("TutLv2Data", &TutLv2Data::build, units(), enemies(),
                                                      protectees(), &TutLv2Data::preExecution);
    return s;
}

core::ListPtr TutLv2Data::units() {
    // Steps 22 and 23 point at the barbarian as "acts1" at (2, 5) and the viking as "acts2" at (3,
    // 5), and steps 25 and 33 ask for a tap on (3, 5). Moving either piece means changing those
    // holes too.
    static const core::ListPtr list = makeList({
        makeRecord({{"kind", 3}, {"tileX", 2}, {"tileY", 2}, {"autoInit", false}}),  // green, in hand
        makeRecord({{"kind", 37}, {"tileX", 4}, {"tileY", 5}}),                       // rock
        makeRecord({{"kind", 54}, {"tileX", 2}, {"tileY", 5}}),                       // barbarian
        makeRecord({{"kind", 64}, {"tileX", 3}, {"tileY", 5}}),                       // viking
    });
    return list;
}

core::ListPtr TutLv2Data::enemies() {
    // The steps refer to the orc as enemy(2), which matches its tileX, just as enemy(0) in step 54
    // matches the bandit at tileX 0. orcFailsafe repeats the kind, tile and turn count, so a
    // change here belongs there as well.
    static const core::ListPtr list = makeList({makeRecord({{"kind", 3}, {"tileX", 2}, {"tileY", 0},
                                                            {"immediateInit", false}, {"moveInDelay", 1400},
                                                            {"debugTurnCount", 2}})});  // the orc
    return list;
}

core::ListPtr TutLv2Data::protectees() {
    static const core::ListPtr list = makeList({makeRecord({{"kind", 0}, {"tileX", 3}, {"tileY", 3}})});
    return list;
}

void TutLv2Data::preExecution() {
    Oper::evtOnceTimed(caller(), TutorialConductor::inRun(&TutorialConductor::cursor_hide), 1000);
}

// --- Step actions ----------------------------------------------------------------

void TutLv2Data::orcFailsafe() {
    // Step 8 runs this once the orc has been introduced, because the following steps point at its
    // hit points and turn count and later have it attacked.
    Oper::tr("TUT2 FAILSAFE");
    std::vector<entities::Enemy*> found;
    // The enemies are gathered first and destroyed in a second loop, so the collection is not
    // being walked while Destroy runs. The cast leaves out objects of other types. The pointers
    // are borrowed and used only within this call.
    for (const auto& e : Q::getObjects(consts::QCollectionsGame::ENEMY))
        if (auto* enemy = dynamic_cast<entities::Enemy*>(e.get())) found.push_back(enemy);
    // Only a single enemy that is placed and stands at pixel row 36 passes. The size test comes
    // first, so front() is never called on an empty vector; no enemy, two enemies or one still
    // moving in all lead to a respawn.
    if (found.size() == 1 && found.front()->placed && found.front()->get_currPixelY() == 36) return;
    Oper::tr("TUT2 activating failsafe");
    for (auto* enemy : found) enemy->Destroy();
    // Also reached when nothing was found and the loop above did nothing. Unlike the orc in
    // enemies(), this one has immediateInit true and no moveInDelay, but it keeps tileX 2, so the
    // enemy(2) holes still fit.
    objpools::entities::PLEnemy::Create(makeRecord(
        {{"immediateInit", true}, {"debugTurnCount", 2}, {"tileX", 2}, {"tileY", 0}, {"kind", 3}}));
}

// Run by step 17, after step 15 had the player open the enemy's overlay and step 16 explained it.
void TutLv2Data::closeInfoOverlay() { Oper::dis(events::UICmdEvt::COVER_OVRGAME_HIDE); }

void TutLv2Data::grantTurnAtomsLater() {
    // Step 24, which highlights the action points, runs this; the increase follows 800 ms later
    // while that step's text is up.
    Oper::evtOnceTimed(caller(), TutorialConductor::inRun(&TutLv2Data::grantTurnAtomsNow), 800);
}

// Reads the count when the timer fires, not when it was scheduled, so changes made in between are
// kept: 10 atoms become 50.
void TutLv2Data::grantTurnAtomsNow() { LiveData::set_turnatoms(LiveData::get_turnatoms() + 40); }

// Set by step 41, the last guided placement before the board opens up in step 43.
void TutLv2Data::forceBoonLineage() { LiveData::lineagelock_forced_lineage = 1; }

void TutLv2Data::spawnBandit() {
    // Uses tileX 0, away from the orc's column 2, so that step 54 can highlight both enemies
    // separately.
    objpools::entities::PLEnemy::Create(makeRecord({{"tileX", 0}, {"tileY", 0}, {"kind", 1}}));
    Oper::evtOnceTimed(caller(), TutorialConductor::inRun(&TutLv2Data::forceNextRangedSpeck), 100);
}

// Runs 100 ms after the bandit is created. Kind 3 is the green speck that units() also puts in
// hand at the start.
void TutLv2Data::forceNextRangedSpeck() { LiveData::forceNextUnitToBe = 3; }

void TutLv2Data::beginFinalBattle() {
    // Counts the orc and the bandit, and must match the enemies the script has put on the board.
    // The flags below resemble those in TutExplanation::finish, but the menu buttons stay
    // disabled, goEasy is switched on and tutorial_mode is left alone, since the tutorial is still
    // running.
    LiveData::wave_enemies_left = 2;
    LiveData::covergameplay_touchallowed = true;
    LiveData::tutorial_fullinteraction_enabled = true;
    LiveData::tutorial_menubtnsinteraction_disabled = true;
    LiveData::tutorial_goEasy = true;
    LiveData::tutorial_alt_tc = false;
    LiveData::forced_fullyhide_currplace = false;
}

// --- The steps ---------------------------------------------------------------------

TutScript::StepMap TutLv2Data::build() {
    // Wrapping the functions runs none of them; each is attached to one step with execute(): the
    // failsafe to 8, closeOverlay to 17, grantLater to 24, boon to 41, bandit to 51 and
    // finalBattle to 55.
    const core::Value failsafe = R::action(&orcFailsafe);
    const core::Value closeOverlay = R::action(&closeInfoOverlay);
    const core::Value grantLater = R::action(&grantTurnAtomsLater);
    const core::Value boon = R::action(&forceBoonLineage);
    const core::Value bandit = R::action(&spawnBandit);
    const core::Value finalBattle = R::action(&beginFinalBattle);
    // Returns a new row on each call, so adding execute(bandit) to the last one leaves the others
    // unchanged. Eight of these follow step 43, which gives nine free placements before the final
    // task.
    auto freePlacement = [] { return R(0).cover(1).next(TURN).exit(BLACK).board(); };
    // A step waits for the event given to next(), so each attack is split by what the player does:
    // step 25 waits for OVERLAY, 27 for ACTIONBTN, 28 for CONFIRMSHOWN and 29 for ACTIONSTARTED,
    // and steps 33 to 36 repeat that order. Pieces are passed from one TURN step to the next: step
    // 11 names kind 2, step 17 places it at (5, 5) and names the rock, kind 37, and step 41 places
    // that at (4, 4). The last step ends on NEW_WAVE_IN instead of a tap.
    return R::map({
        // 1-6: the VIP.
        R(1000).cover(0).texts({{0, 100}, {99, 200}}).btn(300).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{1, 100}}).btn(200).holes({H::of("protectee")}).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{2, 100}}).btn(200).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{3, 30}, {4, 130}}).btn(230).holes({H::of("protectee_hp")}).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{5, 30}, {98, 130, true}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{6, 30}}).holes({H::tile(0, 3).tap().allow(), H::placer()}).next(TURN).exit(CLEAR)
            .cursor(SHOW).future(HIDE_NEXT).nextUnitAt(3, 2, 4).vipMoves(true).vipMoveY(-1),
        // 7-14: enemies and their turn count.
        R(2000).cover(0).texts({{7, 130}, {8, 230}}).btn(330).holes({H::enemy(2)}).next(ADVANCE).exit(BLACK)
            .vipMoves(false),
        R(500).cover(1).texts({{9, 130}, {10, 230}}).btn(330).holes({H::of("enemy_hp", 2)}).next(ADVANCE).exit(BLACK)
            .execute(failsafe),
        R(700).cover(1).texts({{11, 130}, {12, 230}}).btn(330).holes({H::of("enemy_turncount", 2)}).next(ADVANCE)
            .exit(BLACK),
        R(700).cover(1).texts({{13, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{14, 100}}).holes({H::tile(0, 5).tap().allow(), H::placer()}).next(TURN).exit(CLEAR)
            .cursor(SHOW).future(HIDE_NEXT).nextUnitAt(2, 2, 4).vipMoveY(-1),
        R(1500).cover(0).texts({{97, 130}}).btn(230).holes({H::of("enemy_turncount", 2)}).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{15, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{16, 130}, {17, 230}}).btn(330).next(ADVANCE).exit(BLACK),
        // 15-20: enemy actions and the orc's strike.
        R(250).cover(1).texts({{18, 130}, {19, 230}}).holes({H::enemy(2).tap().allow()}).next(OVERLAY).exit(CLEAR),
        R(1800).cover(0).texts({{20, 130}}).btn(230).holes({H::of("actinfo")}).next(ADVANCE).exit(CLEAR),
        R(250).cover(0).texts({{21, 30}, {22, 130}}).holes({H::tile(5, 5).tap().allow(), H::placer()}).next(TURN)
            .exit(CLEAR).cursor(SHOW).future(HIDE_NEXT).nextUnitAt(37, 2, 4).execute(closeOverlay),
        R(3000).forced().cover(0).texts({{23, 130}}).btn(230).holes({H::of("enemy_turncount2", 2)}).next(ADVANCE)
            .exit(BLACK).cursor(HIDE),
        R(250).cover(1).texts({{24, 30}, {25, 130}}).btn(230).holes({H::of("protectee_hp")}).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{26, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        // 21-37: warders attack.
        R(1000).cover(1).texts({{27, 30}, {96, 130, true}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{28, 30}, {29, 130}}).btn(230).holes({H::at("acts1", 2, 5), H::at("acts2", 3, 5)}).next(ADVANCE)
            .exit(BLACK),
        R(250).cover(1).texts({{30, 30}, {31, 130}}).btn(230).holes({H::at("acts1", 2, 5), H::at("acts2", 3, 5)}).next(ADVANCE)
            .exit(BLACK),
        R(500).cover(1).texts({{32, 30}}).btn(130).holes({H::of("actions")}).next(ADVANCE).exit(BLACK)
            .execute(grantLater),
        R(500).cover(1).texts({{33, 30}}).holes({H::tile(3, 5).tap().allow()}).next(OVERLAY).exit(CLEAR),
        R(1000).cover(0).texts({{34, 130}, {35, 230}}).btn(330).holes({H::of("actinfo")}).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{36, 130}}).holes({H::of("actbtn").allow()}).next(ACTIONBTN).exit(CLEAR),
        R(1000).cover(3).texts({{37, 130}}).holes({H::enemy(2).allow()}).next(CONFIRMSHOWN).exit(BLACK),
        R(250).cover(1).texts({{38, 130}}).holes({H::enemy(2).allow()}).next(ACTIONSTARTED).exit(CLEAR),
        R(3000).forced().cover(0).texts({{39, 130}}).btn(230).next(ADVANCE).exit(BLACK).cursor(HIDE),
        R(500).cover(1).texts({{40, 130}}).btn(230).holes({H::at("acts2", 3, 5)}).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{41, 30}, {42, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(750).cover(1).texts({{43, 30}}).holes({H::tile(3, 5).tap().allow()}).next(OVERLAY).exit(CLEAR),
        R(500).cover(0).texts({{44, 130}}).holes({H::of("actbtn").allow()}).next(ACTIONBTN).exit(CLEAR),
        R(250).cover(3).texts({{45, 130}}).holes({H::enemy(2).allow()}).next(CONFIRMSHOWN).exit(BLACK),
        R(250).cover(1).texts({{38, 130}}).holes({H::enemy(2).allow()}).next(ACTIONSTARTED).exit(CLEAR),
        R(3000).forced().cover(0).texts({{46, 130}}).btn(230).holes({H::tile(3, 5)}).next(ADVANCE).exit(BLACK)
            .cursor(HIDE),
        // 38-51: obstacles and the boon.
        R(250).cover(1).texts({{47, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{48, 30}, {49, 130, true}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{50, 30}, {51, 130, true}}).btn(230).next(ADVANCE).exit(BLACK),
        R(1000).cover(1).texts({{52, 30}, {53, 130}}).holes({H::tile(4, 4).tap().allow(), H::placer()}).next(TURN)
            .exit(CLEAR).cursor(SHOW).future(HIDE_NEXT).nextUnitAt(4, 2, 4).execute(boon),
        R(1500).forced().cover(0).texts({{54, 130}, {55, 230}}).btn(330).next(ADVANCE).exit(BLACK),
        R(400).cover(2).next(TURN).exit(BLACK).cursor(SHOW).board().entities(true),
        freePlacement(), freePlacement(), freePlacement(), freePlacement(),
        freePlacement(), freePlacement(), freePlacement(),
        freePlacement().execute(bandit),
        // 52-55: the final task.
        R(1000).cover(0).texts({{56, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(750).cover(1).texts({{57, 130}, {58, 230}}).btn(330).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{59, 130}}).btn(230).holes({H::enemy(0), H::enemy(2)}).next(ADVANCE).exit(CLEAR),
        R(500).cover(1).entities(false).end(events::GameFlowEvt::NEW_WAVE_IN).execute(finalBattle),
    });
}

}  // namespace gridvale::data
