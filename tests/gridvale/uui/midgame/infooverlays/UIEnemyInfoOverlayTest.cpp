// The enemy and protectee overlays: only their own class opens them, the
// board's moves, one close for two requests, the entity lowered and every
// listener gone after the cover has faded, and the paid scare request.

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "gridvale/data/EnemiesData.h"

using namespace overlaytest;
using gridvale::data::EnemiesData;
using gridvale::data::UnitsData;

namespace {

// Builds on the shared overlay fixture by naming the hub events these tests observe. The tests
// dispatch open and close events, let time run with pass(), then check the overlays' state, the
// entities' displayedNormally flag and the events recorded in between.
class EnemyProtecteeOverlayTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        watch({ev::UICmdEvt::GAMEBASE_MOVE, ev::UICmdEvt::BUMPING_CHECK, ev::UICmdEvt::BUMPING_CEASE,
               ev::UICmdEvt::COVER_OVRGAME_SHOW, ev::GameFlowEvt::REQ_USE_VIPSCARE});
    }
};

TEST_F(EnemyProtecteeOverlayTest, EachOpensOnlyForItsOwnClass) {
    Unit* u = make(UnitsData::WZD, 1, 1);
    Enemy* e = enemy(EnemiesData::BANDIT, 0);
    Protectee* p = protectee(1, 2, 3);
    // The casts give the braced list one element type; a Unit* and a Protectee* side by side would
    // not deduce.
    for (core::Object* wrong : {static_cast<core::Object*>(u), static_cast<core::Object*>(p)}) {
        open(ev::EntityEvt::ENEMYINFO_VIEW_SHOW, wrong);
        EXPECT_FALSE(enemyOv->visible());
    }
    for (core::Object* wrong : {static_cast<core::Object*>(u), static_cast<core::Object*>(e)}) {
        open(ev::EntityEvt::PROTECTEEINFO_VIEW_SHOW, wrong);
        EXPECT_FALSE(protOv->visible());
    }
    // An empty list and no argument at all are separate cases: a handler that reads the first
    // argument must cope with both.
    Oper::dis(ev::EntityEvt::ENEMYINFO_VIEW_SHOW, core::makeList({}));
    Oper::dis(ev::EntityEvt::PROTECTEEINFO_VIEW_SHOW);
    EXPECT_FALSE(enemyOv->visible() || protOv->visible());
    EXPECT_EQ(count(ev::UICmdEvt::COVER_OVRGAME_SHOW), 0);
}

TEST_F(EnemyProtecteeOverlayTest, TheEnemyOverlayMovesTheBoardAndLowersItsEnemyOnceTheCoverIsGone) {
    Enemy* e = enemy(EnemiesData::BANDIT, 2);
    open(ev::EntityEvt::ENEMYINFO_VIEW_SHOW, e);
    EXPECT_TRUE(enemyOv->visible());
    EXPECT_FALSE(e->displayedNormally);
    EXPECT_FALSE(enemyOv->btnAct->visible());
    EXPECT_FALSE(enemyOv->btnMove->visible());
    pass(600);
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    // The second request arrives with no time passed, so it meets an overlay that is still
    // closing. One BUMPING_CHECK shows that it started nothing new.
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    EXPECT_EQ(count(ev::UICmdEvt::BUMPING_CHECK), 1);
    pass(250);
    EXPECT_FALSE(enemyOv->visible());
    // At 250 after the close the overlay is already hidden but its enemy is still lifted; by 350
    // it is lowered and the overlay has let go of it.
    EXPECT_FALSE(e->displayedNormally) << "lowered only when the cover has faded";
    pass(100);
    EXPECT_TRUE(e->displayedNormally);
    EXPECT_EQ(enemyOv->enemy.get(), nullptr);
    // One move on opening and one back on closing. The whole list is compared, so a move added by
    // the second close would fail here.
    EXPECT_EQ(moves(), (std::vector<std::string>{"22", "0,true"}));
    // Closed and cleaned: the cover's events reach it no more.
    sent.clear();
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    pass(400);
    EXPECT_EQ(count(ev::UICmdEvt::BUMPING_CHECK), 0);
}

TEST_F(EnemyProtecteeOverlayTest, TheProtecteeOverlayLeavesTheBoardAndAsksForTheScare) {
    LiveData::set_turnatoms(100);
    Protectee* p = protectee(1, 4, 3);
    open(ev::EntityEvt::PROTECTEEINFO_VIEW_SHOW, p);
    pass(700);
    EXPECT_FALSE(p->displayedNormally);
    protOv->onTouchMove();
    // This has to be an ASSERT: the next line reads sent.back(), which needs at least one recorded
    // event.
    ASSERT_EQ(count(ev::GameFlowEvt::REQ_USE_VIPSCARE), 1);
    EXPECT_EQ(sent.back().args.at(0).asObject(), p);
    // The turn engine accepts it and closes the cover.
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    pass(400);
    EXPECT_FALSE(protOv->visible());
    EXPECT_TRUE(p->displayedNormally);
    EXPECT_TRUE(moves().empty());
    // Still the 100 set at the start: asking for the scare takes nothing from the turn atoms by
    // itself.
    EXPECT_EQ(LiveData::get_turnatoms(), 100);
}

TEST_F(EnemyProtecteeOverlayTest, ASecondOpeningWhileOpenIsIgnored) {
    Enemy* a = enemy(EnemiesData::BANDIT, 0);
    Enemy* b = enemy(EnemiesData::BANDIT, 3);
    open(ev::EntityEvt::ENEMYINFO_VIEW_SHOW, a);
    open(ev::EntityEvt::ENEMYINFO_VIEW_SHOW, b);
    EXPECT_EQ(enemyOv->enemy.get(), a);
    // The second enemy must not be lifted either, since the overlay holds on to the first and
    // would not lower the other on closing.
    EXPECT_TRUE(b->displayedNormally);
    EXPECT_EQ(count(ev::UICmdEvt::COVER_OVRGAME_SHOW), 1);
}

}  // namespace
