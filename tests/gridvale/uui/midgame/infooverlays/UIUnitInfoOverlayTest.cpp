// The speck overlay's road of one action, driven by hub events as the turn
// engine sends them: opening and the board's moves, the switch to target
// choice with a banked turn, the entities lifted by the action's target type,
// marking and confirming, cancelling, a double close, opening while the
// engine is already actioning, and what the content tables must hold for
// every speck that can open the overlay.

#include <gtest/gtest.h>

#include <optional>

#include "OverlayFixture.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/display/indicative/IndicatorConfirm.h"

using namespace overlaytest;
using gridvale::data::ActionTypes;
using gridvale::data::EnemiesData;
using gridvale::data::UnitsData;
using gridvale::data::UnitTypes;

namespace {


// Drives the speck overlay through its two modes, information and target choice. A test usually
// takes a wizard from actor(), brings it to target choice with openAndAct(), and sends taps with
// choose(). The recorded events, the LiveData fields and the overlay's own members then show what
// happened. actor() edits the wizard's shared action record, so TearDown has to put it back.
class SpeckActionTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // The turn engine's first answer to the action button.
        record(ev::GameFlowEvt::FORCE_UNITACTIONING, [](const core::List&) { LiveData::unit_actioning = true; });
        watch({ev::UICmdEvt::GAMEBASE_MOVE, ev::GameFlowEvt::FORCE_UNITACTIONING, ev::GameFlowEvt::ACTIONING_INITED,
               ev::UICmdEvt::COVER_OVRGAME_HIDE, ev::UICmdEvt::CONFIRM_INDICATOR_SHOWN, ev::UICmdEvt::UNITINFO_HIDING,
               ev::UICmdEvt::BUMPING_CHECK});
    }
    void TearDown() override {
        // Restores the content table before the base fixture is torn down; otherwise the changed
        // type would leak into later tests in the same process. savedType_ stays empty in a test
        // that never calls actor(), and then there is nothing to restore.
        if (savedType_) UnitsData::actionData(UnitsData::WZD)->set("type", *savedType_);
        OverlayTest::TearDown();
    }
    // A speck whose action targets `type` (the tables' specks all target
    // enemies, so the other kinds of target are given to the wizard here).
    Unit* actor(int type, int x = 1, int y = 4) {
        auto action = UnitsData::actionData(UnitsData::WZD);
        // Saves the type on the first call only. The lifting test calls actor() four times;
        // without this check the last call would save the protectee type set by the third, and
        // TearDown would restore that instead of the table's own value.
        if (!savedType_) savedType_ = action->get("type");
        // The record belongs to the kind, not to one speck, so other wizards made in the same test
        // share this target type.
        action->set("type", type);
        return make(UnitsData::WZD, x, y);
    }
    std::optional<core::Value> savedType_;
    // Leaves the overlay in target choice. The turn atoms are set before opening, and the waits
    // let the opening and then the switch run before a test goes on. The recorder in SetUp turns
    // LiveData::unit_actioning on along the way, and it stays on until something clears it.
    void openAndAct(Unit* u) {
        LiveData::set_turnatoms(20);
        open(ev::EntityEvt::UNITINFO_VIEW_SHOW, u);
        pass(900);
        unitOv->onTouchAction();
        pass(400);
    }
    static void choose(const char* type, core::Object* target) { Oper::dis(type, core::makeList({core::Value(target)})); }
    // Listeners of the three target events (nothing but the overlay hears them here).
    static int targetListeners() {
        // Counts event types that have a listener, not single listeners: 3 means the overlay hears
        // all three kinds of tap, 0 that it has let go of them all.
        int n = 0;
        for (const char* t : {ev::UICmdEvt::OVRCOVER_UNIT_CHOSEN, ev::UICmdEvt::OVRCOVER_ENEMY_CHOSEN,
                              ev::UICmdEvt::OVRCOVER_PROTECTEE_CHOSEN})
            n += Oper::get_kvEvtObj()->hasEventListener(t);
        return n;
    }
};

TEST_F(SpeckActionTest, TheTargetsAreLiftedByTheActionsType) {
    struct Case {
        const char* what;
        int type;
    } cases[] = {{"enemies", ActionTypes::TARGETS_ENEMY},
                 {"other specks", ActionTypes::TARGETS_UNIT},
                 {"protectees", ActionTypes::TARGETS_PROTECTEE},
                 {"itself", ActionTypes::TARGETS_SELF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit* u = actor(c.type);
        Unit* other = make(UnitsData::WZD, 4, 4);
        // The hidden speck and the hidden enemy are of the same kinds as their targetable partners
        // and differ in isQueryTargetable, so they show that the flag is respected as well as the
        // type.
        Unit* hidden = make(UnitsData::WZD, 5, 4);
        other->isQueryTargetable = true;
        hidden->isQueryTargetable = false;
        Enemy* e = enemy(EnemiesData::BANDIT, 1);
        e->isQueryTargetable = true;
        Enemy* eHidden = enemy(EnemiesData::BANDIT, 2);
        eHidden->isQueryTargetable = false;
        Protectee* p = protectee(1, 2, 3);
        openAndAct(u);
        EXPECT_FALSE(u->displayedNormally) << "the actor is lifted by the opening";
        // A lifted entity has displayedNormally false, so each comparison demands lifting in
        // exactly one case. With TARGETS_ENEMY, e must be lifted while other and p stay down; with
        // TARGETS_SELF all three stay down and just the actor is up.
        EXPECT_EQ(!other->displayedNormally, c.type == ActionTypes::TARGETS_UNIT);
        EXPECT_TRUE(hidden->displayedNormally);
        EXPECT_EQ(!e->displayedNormally, c.type == ActionTypes::TARGETS_ENEMY);
        EXPECT_TRUE(eHidden->displayedNormally);
        EXPECT_EQ(!p->displayedNormally, c.type == ActionTypes::TARGETS_PROTECTEE);
        EXPECT_TRUE(unitOv->actionInfo->visible());
        EXPECT_EQ(unitOv->actionInfo->y(), 452);
        EXPECT_EQ(frameOf(unitOv->actionInfoHeader.get()), "ui/infoovr/headers/en/unitacts/" + u->abbr);
        EXPECT_FALSE(unitOv->bgBtm->visible());
        EXPECT_TRUE(unitOv->visible());
        // Cancel: a tap on the cover.
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
        pass(400);
        for (auto* x : {other, hidden, u}) EXPECT_TRUE(x->displayedNormally);
        EXPECT_TRUE(e->displayedNormally);
        EXPECT_TRUE(p->displayedNormally);
        EXPECT_FALSE(unitOv->actionInfo->visible());
        // The panel stood at 452 during the choice and must be back at 484, 32 lower, so that the
        // next opening starts from the same place.
        EXPECT_EQ(unitOv->actionInfo->y(), 484);
        EXPECT_EQ(unitOv->unit.get(), nullptr);
        // The next case makes a new set on the same squares, so this one has to go first.
        for (auto* x : {other, hidden, u}) x->Destroy();
        e->Destroy();
        eHidden->Destroy();
        p->Destroy();
        // Left on, this flag would send the next case's opening straight to target choice, and the
        // action button would no longer be what is tested.
        LiveData::unit_actioning = false;
    }
}

TEST_F(SpeckActionTest, MarkAThenBThenConfirmB) {
    Unit* u = actor(ActionTypes::TARGETS_ENEMY);
    ASSERT_NE(u, nullptr);
    Enemy* a = enemy(EnemiesData::BANDIT, 0);
    Enemy* b = enemy(EnemiesData::BANDIT, 3);
    a->isQueryTargetable = b->isQueryTargetable = true;
    openAndAct(u);
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_UNITACTIONING), 1);
    EXPECT_EQ(targetListeners(), 3);
    // A first tap marks, a tap on another target moves the mark, and a tap on the marked one
    // confirms. Here that runs a, b, b.
    choose(ev::UICmdEvt::OVRCOVER_ENEMY_CHOSEN, a);
    EXPECT_EQ(unitOv->provisionalTarget.get(), a);
    EXPECT_TRUE(unitOv->indicatorConfirm->visible());
    EXPECT_EQ(unitOv->indicatorConfirm->x(), a->get_currPixelX() - 26);
    choose(ev::UICmdEvt::OVRCOVER_ENEMY_CHOSEN, b);
    EXPECT_EQ(unitOv->indicatorConfirm->x(), b->get_currPixelX() - 26);
    EXPECT_EQ(count(ev::UICmdEvt::CONFIRM_INDICATOR_SHOWN), 2);
    // Two marks have been shown, yet nothing has been handed to the engine: marking alone must
    // leave LiveData untouched.
    EXPECT_EQ(LiveData::unitaction_actioner.get(), nullptr);
    // Drops the events of opening and marking, so that order[0] below is the first one sent by the
    // confirming tap.
    sent.clear();
    choose(ev::UICmdEvt::OVRCOVER_ENEMY_CHOSEN, b);
    EXPECT_EQ(LiveData::unitaction_actioner.get(), u);
    EXPECT_EQ(LiveData::unitaction_target.get(), b);
    const auto order = types();
    ASSERT_GE(order.size(), 2u);
    // The action must be announced before the cover is told to hide, because that same hide event
    // is also how a choice is cancelled.
    EXPECT_EQ(order[0], ev::GameFlowEvt::ACTIONING_INITED);
    EXPECT_EQ(order[1], ev::UICmdEvt::COVER_OVRGAME_HIDE);
    // No pass() comes before this check, unlike a close from information mode, which the other
    // tests give time to finish.
    EXPECT_FALSE(unitOv->visible()) << "closing from target choice hides the overlay at once";
    EXPECT_FALSE(unitOv->indicatorConfirm->visible());
    pass(400);
    EXPECT_EQ(unitOv->unit.get(), nullptr);
    EXPECT_EQ(targetListeners(), 0);
}

TEST_F(SpeckActionTest, AnActionOnItselfIsConfirmedByTwoTapsOnTheSpeck) {
    Unit* u = actor(ActionTypes::TARGETS_SELF);
    ASSERT_NE(u, nullptr);
    openAndAct(u);
    choose(ev::UICmdEvt::OVRCOVER_UNIT_CHOSEN, u);
    choose(ev::UICmdEvt::OVRCOVER_UNIT_CHOSEN, u);
    EXPECT_EQ(LiveData::unitaction_target.get(), u);
    EXPECT_EQ(count(ev::GameFlowEvt::ACTIONING_INITED), 1);
}

TEST_F(SpeckActionTest, TapsOnTheActorCountOnlyForAnActionOnItself) {
    Unit* u = actor(ActionTypes::TARGETS_ENEMY);
    ASSERT_NE(u, nullptr);
    openAndAct(u);
    choose(ev::UICmdEvt::OVRCOVER_UNIT_CHOSEN, u);
    // A single tap would prove little, as it could at most mark. Two would confirm if the actor
    // were accepted, as they do for an action on itself. The overlay does listen for unit taps
    // here, so it is the action's type that turns them away.
    choose(ev::UICmdEvt::OVRCOVER_UNIT_CHOSEN, u);
    EXPECT_EQ(unitOv->provisionalTarget.get(), nullptr);
    EXPECT_EQ(count(ev::GameFlowEvt::ACTIONING_INITED), 0);
}

TEST_F(SpeckActionTest, InInformationModeTargetTapsDoNothing) {
    Unit* u = actor(ActionTypes::TARGETS_SELF);
    ASSERT_NE(u, nullptr);
    open(ev::EntityEvt::UNITINFO_VIEW_SHOW, u);
    pass(900);
    // The engine's flag alone must not open the choice. The action and the two taps are those of
    // the confirming test above, but onTouchAction() is never called, so the overlay is still in
    // information mode.
    LiveData::unit_actioning = true;  // even with the engine actioning
    choose(ev::UICmdEvt::OVRCOVER_UNIT_CHOSEN, u);
    choose(ev::UICmdEvt::OVRCOVER_UNIT_CHOSEN, u);
    EXPECT_EQ(count(ev::GameFlowEvt::ACTIONING_INITED), 0);
    LiveData::unit_actioning = false;
}

TEST_F(SpeckActionTest, TheBoardMovesUpOnOpeningAndBackForTheChoiceAndTheClose) {
    Unit* u = actor(ActionTypes::TARGETS_ENEMY);
    ASSERT_NE(u, nullptr);
    openAndAct(u);
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    pass(400);
    // In order: up on opening, back for the choice, back again on closing. The close sends its
    // move even though the board has already returned.
    EXPECT_EQ(moves(), (std::vector<std::string>{"-24", "0,true", "0,true"}));
}

TEST_F(SpeckActionTest, ACancelLeavesNoListenerAndTheNextOpeningStartsClean) {
    Unit* u = actor(ActionTypes::TARGETS_ENEMY);
    ASSERT_NE(u, nullptr);
    Enemy* a = enemy(EnemiesData::BANDIT, 0);
    a->isQueryTargetable = true;
    openAndAct(u);
    // Leaves a mark standing when the cancel comes, so the checks after reopening can tell whether
    // it was cleared.
    choose(ev::UICmdEvt::OVRCOVER_ENEMY_CHOSEN, a);
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    pass(400);
    // Has to be cleared before reopening, or the overlay would skip information mode and bgBtm
    // would not be visible at the end.
    LiveData::unit_actioning = false;
    EXPECT_EQ(LiveData::unitaction_actioner.get(), nullptr);
    EXPECT_EQ(targetListeners(), 0);
    sent.clear();
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDDEN);
    EXPECT_EQ(count(ev::UICmdEvt::UNITINFO_HIDING), 0) << "a closed overlay hears no cover";
    open(ev::EntityEvt::UNITINFO_VIEW_SHOW, u);
    pass(900);
    EXPECT_EQ(unitOv->provisionalTarget.get(), nullptr);
    EXPECT_FALSE(unitOv->indicatorConfirm->visible());
    EXPECT_TRUE(unitOv->bgBtm->visible());
}

TEST_F(SpeckActionTest, TwoClosesCloseOnce) {
    open(ev::EntityEvt::UNITINFO_VIEW_SHOW, make(UnitsData::WZD, 1, 1));
    pass(900);
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    // Sent while the first close is still running; hiding and the bumping check must each be
    // announced once.
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    EXPECT_EQ(count(ev::UICmdEvt::UNITINFO_HIDING), 1);
    EXPECT_EQ(count(ev::UICmdEvt::BUMPING_CHECK), 1);
    pass(400);
    EXPECT_FALSE(unitOv->visible());
}

TEST_F(SpeckActionTest, OpeningWhileActioningGoesStraightToTheTargetChoice) {
    Unit* u = actor(ActionTypes::TARGETS_ENEMY);
    ASSERT_NE(u, nullptr);
    // Set before the opening, since this is what makes the overlay skip information mode. No
    // button is pressed in this test.
    LiveData::unit_actioning = true;
    open(ev::EntityEvt::UNITINFO_VIEW_SHOW, u);
    pass(400);
    EXPECT_FALSE(unitOv->bgBtm->visible());
    EXPECT_TRUE(unitOv->actionInfo->visible());
    // Just the opening move: unlike the switch made by the action button, going straight to the
    // choice does not send the board back.
    EXPECT_EQ(moves(), std::vector<std::string>{"-24"});
    Enemy* a = enemy(EnemiesData::BANDIT, 0);
    choose(ev::UICmdEvt::OVRCOVER_ENEMY_CHOSEN, a);
    EXPECT_EQ(unitOv->provisionalTarget.get(), a);
}

TEST_F(SpeckActionTest, APayloadOfTheWrongShapeIsIgnored) {
    Oper::dis(ev::EntityEvt::UNITINFO_VIEW_SHOW);
    Oper::dis(ev::EntityEvt::UNITINFO_VIEW_SHOW, core::makeList({}));
    // The third payload has the right length but holds an enemy where a speck is expected, so the
    // type has to be checked too.
    Oper::dis(ev::EntityEvt::UNITINFO_VIEW_SHOW, core::makeList({core::Value(enemy(EnemiesData::BANDIT, 0))}));
    EXPECT_FALSE(unitOv->visible());
}

// Every speck that can open the overlay has an action record, a title and a
// body frame, and none of their actions targets a tile (which the overlay
// could only cancel).
TEST(SpeckActionTables, EveryActionSpeckCanBeShownAndAimed) {
    static const auto all = widgettest::embeddedAtlas("all", false);
    int kinds = 0;
    for (int kind : UnitsData::unitsDataShim().ids()) {
        // Other kinds of speck are passed over; -1 is the fallback given for a record without a
        // type.
        if (UnitsData::unitsDataShim().grabInt(kind, "type", -1) != UnitTypes::ACTION) continue;
        ++kinds;
        SCOPED_TRACE(UnitsData::abbr(kind));
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a scope of its
        // own. The ASSERTs stop the test before a null record could be read below.
        core::RecordPtr action;
        ASSERT_NO_THROW(action = UnitsData::actionData(kind));
        ASSERT_TRUE(action && action->has("type"));
        EXPECT_NE(action->get("type").asInt(), ActionTypes::TARGETS_TILE);
        // Both frame names are built from the speck's abbreviation, so a new action speck needs a
        // title and a body frame under that name in the atlas.
        EXPECT_TRUE(all->hasTexture("ui/infoovr/headers/en/unitacts/" + UnitsData::abbr(kind)));
        EXPECT_TRUE(all->hasTexture("ui/infoovr/actions/en/" + UnitsData::abbr(kind)));
    }
    // Guards against an empty pass: if the filter matched nothing, the loop would check nothing
    // and still succeed. At least 31 kinds must have been looked at.
    EXPECT_GT(kinds, 30);
}

}  // namespace
