// The overlays with the landed turn engine in a level played headless:
// taps on a speck, an enemy and a protectee as their displays send them,
// the overlays on the real gameplay cover, and the engine answering the
// action button, the chosen target, the move and the scare.

#include <gtest/gtest.h>

#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/display/core/CoverGameplay.h"
#include "gridvale/objpools/entities/PLProtectee.h"
#include "gridvale/play/PlayFixture.h"
#include "gridvale/uui/WidgetFixture.h"
#include "gridvale/uui/midgame/infooverlays/UIEnemyInfoOverlay.h"
#include "gridvale/uui/midgame/infooverlays/UIProtecteeInfoOverlay.h"
#include "gridvale/uui/midgame/infooverlays/UIUnitInfoOverlay.h"

namespace playtest {
namespace {

using entitytest::Enemy;
using entitytest::EnemyPool;
using gridvale::data::EnemiesData;
using gridvale::data::UnitsData;
using gridvale::entities::Protectee;
using gridvale::objpools::entities::PLProtectee;
using gridvale::objpools::entities::PLUnit;
using gridvale::uui::midgame::infooverlays::UIEnemyInfoOverlay;
using gridvale::uui::midgame::infooverlays::UIProtecteeInfoOverlay;
using gridvale::uui::midgame::infooverlays::UIUnitInfoOverlay;
using gf = ev::GameFlowEvt;
using ui = ev::UICmdEvt;

// Puts the three overlays and the gameplay cover on the stage of a running level and lets the turn
// engine answer them through the event hub. A test empties the level, places its own entities,
// sends the touch event an entity's display would send, and lets time pass until the overlay takes
// commands. It then calls the overlay's button handlers directly and reads the result from the
// recorded events and the LiveData state.
class OverlayPlay : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        widgettest::registerFontsOf("all");
        LiveData::lang = "en";
        LiveData::covergameplay_touchallowed = true;
        // Only the event names are kept, in order of arrival, because the tests here ask how often
        // something was requested and not with what arguments.
        for (auto* t : {gf::ACTIONING_INITED, gf::FORCE_UNITACTIONING, ui::REQ_BOUNCE_LINE_ACTS_NUM,
                        gf::SCAREAGAIN_INVOKE, gf::REQ_USE_UNITMOVE, gf::REQ_USE_VIPSCARE})
            record(t, [this, s = std::string(t)](const core::List&) { events.push_back(s); });
        auto& stage = starling->stage();
        // The cover goes on the stage first, so the overlays added after it lie above it in child
        // order.
        stage.addChild(std::make_shared<gridvale::display::core::CoverGameplay>());
        unitOv = std::make_shared<UIUnitInfoOverlay>();
        enemyOv = std::make_shared<UIEnemyInfoOverlay>();
        protOv = std::make_shared<UIProtecteeInfoOverlay>();
        stage.addChild(unitOv);
        stage.addChild(enemyOv);
        stage.addChild(protOv);
    }
    void TearDown() override {
        // The overlays leave the stage before the fonts they draw their titles with are
        // unregistered, and the base fixture is torn down last.
        starling->stage().removeChildren(0, -1, true);
        widgettest::unregisterFontsOf("all");
        PlayTest::TearDown();
    }
    // Level 5 begun and emptied but for the speck in hand.
    void emptyLevel(int id = 5) {
        begin(id);
        // The speck in hand survives the clearing, which is why speck() may find it standing on
        // the tile a test wants.
        for (Unit* u : PLUnit::inUse())
            if (u != inHand()) u->Destroy();
        for (Enemy* e : EnemyPool::inUse()) e->Destroy();
        for (Protectee* p : PLProtectee::inUse()) p->Destroy();
        // Starting from zero gives the cancel test its meaning: it expects the count to be zero
        // again at the end. Clearing the events likewise drops what the level's start and the
        // clearing sent, so each count covers one case only.
        LiveData::flowactivity_count = 0;
        events.clear();
    }
    Unit* speck(int x, int y) {
        // Frees the wanted tile when the speck in hand occupies it. The refuge is in row 5, column
        // 0, or column 5 when column 0 is the one wanted: for speck(2, 2) a speck in hand at (2,
        // 2) goes to (0, 5).
        if (Unit* h = inHand(); h && h->get_currTileX() == x && h->get_currTileY() == y) h->moveToTile(x == 0 ? 5 : 0, 5);
        auto args = core::makeRecord({{"kind", UnitsData::WZD}, {"tileX", x}, {"tileY", y}});
        return PLUnit::Create(args);
    }
    static void touched(const char* type, core::Object* o) { Oper::dis(type, core::makeList({core::Value(o)})); }

    std::shared_ptr<UIUnitInfoOverlay> unitOv;
    std::shared_ptr<UIEnemyInfoOverlay> enemyOv;
    std::shared_ptr<UIProtecteeInfoOverlay> protOv;
};

// The same touch of the action button with too little and with enough in the bank. At 19 atoms the
// action is refused and the 19 remain; at 40 it runs through to the end and leaves 20, so one
// action costs 20 atoms.
TEST_F(OverlayPlay, ASpeckActsOnAnEnemyForOneBankedTurn) {
    struct Case {
        const char* what;
        int level, atoms;
        bool acts;
        int atomsAfter;
    } cases[] = {{"no banked turn", 5, 19, false, 19}, {"one banked turn", 5, 40, true, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyLevel(c.level);
        Unit* actor = speck(2, 2);
        actor->movesLeft = 2;
        Enemy* target = EnemyPool::Create(core::makeRecord({{"kind", EnemiesData::BANDIT}, {"tileX", 1}, {"immediateInit", true}}));
        ASSERT_NE(target, nullptr);
        target->isQueryTargetable = true;
        LiveData::set_turnatoms(c.atoms);
        touched(ui::PLACED_UNIT_TOUCHED, actor);
        pass(900);
        ASSERT_TRUE(unitOv->visible());
        ASSERT_EQ(unitOv->get_unit(), actor);
        unitOv->onTouchAction();
        EXPECT_EQ(count(gf::FORCE_UNITACTIONING), c.acts ? 1 : 0);
        if (!c.acts) {
            EXPECT_FALSE(LiveData::unit_actioning);
            EXPECT_NE(unitOv->mMsg, nullptr);
            Oper::dis(ui::COVER_OVRGAME_HIDE);
            // Lets the refusal message run out and the overlay close before the next case empties
            // the level again.
            pass(2000);
            continue;
        }
        EXPECT_TRUE(LiveData::unit_actioning);
        pass(400);
        EXPECT_FALSE(target->displayedNormally) << "the enemy is lifted for the choice";
        // The enemy is touched twice before the events are counted, and the pair must start
        // exactly one action, so the charge below is made once.
        touched(ui::ENEMY_TOUCHED, target);
        touched(ui::ENEMY_TOUCHED, target);
        EXPECT_EQ(count(gf::ACTIONING_INITED), 1);
        EXPECT_EQ(LiveData::unitaction_actioner.get(), actor);
        EXPECT_FALSE(unitOv->visible());
        ASSERT_TRUE(settle());
        pass(3000);
        EXPECT_FALSE(LiveData::unit_actioning);
        EXPECT_EQ(LiveData::get_turnatoms(), c.atomsAfter);
        // Both outcomes of the hit are accepted: the enemy is on its way out, or it survived and
        // is back in its normal place in the display.
        EXPECT_TRUE(target->isDestroying() || target->displayedNormally);
        EXPECT_TRUE(actor->displayedNormally);
    }
}

// Leaves the action after the enemy choice has begun but before a target is touched. The 40 atoms
// stay untouched, no flow activity remains counted and the speck is put back in the display, so
// the charge belongs to the carried-out action and not to the button.
TEST_F(OverlayPlay, ACancelChargesNothing) {
    emptyLevel();
    Unit* actor = speck(2, 2);
    actor->movesLeft = 1;
    LiveData::set_turnatoms(40);
    touched(ui::PLACED_UNIT_TOUCHED, actor);
    pass(900);
    ASSERT_TRUE(unitOv->visible());
    unitOv->onTouchAction();
    pass(400);
    ASSERT_TRUE(LiveData::unit_actioning);
    Oper::dis(ui::COVER_OVRGAME_HIDE);  // a tap on the cover
    pass(500);
    EXPECT_FALSE(LiveData::unit_actioning);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(LiveData::get_turnatoms(), 40);
    EXPECT_FALSE(unitOv->visible());
    EXPECT_TRUE(actor->displayedNormally);
}

// The test sends no hide event of its own: the overlay has to close as a consequence of the move
// request it sent.
TEST_F(OverlayPlay, APaidMoveClosesTheOverlay) {
    emptyLevel();
    Unit* actor = speck(2, 2);
    LiveData::set_turnatoms(40);
    touched(ui::PLACED_UNIT_TOUCHED, actor);
    pass(900);
    ASSERT_TRUE(unitOv->visible());
    unitOv->onTouchMove();
    EXPECT_EQ(count(gf::REQ_USE_UNITMOVE), 1);
    pass(500);
    EXPECT_FALSE(unitOv->visible());
    EXPECT_TRUE(actor->displayedNormally);
}

TEST_F(OverlayPlay, AScareInAShadowLevelOffersTheScareAgainBar) {
    emptyLevel(301);
    Protectee* p = PLProtectee::Create(core::makeRecord({{"kind", 1}, {"tileX", 3}, {"tileY", 3}}));
    ASSERT_NE(p, nullptr);
    // In a shadow level a scare is paid with line acts and not with turn atoms, so without these
    // the button would be refused.
    LiveData::set_currLineActsNum(3);
    // Opened as the engine opens it (its shadow-level tap rule is its own).
    touched(gridvale::events::EntityEvt::PROTECTEEINFO_VIEW_SHOW, p);
    pass(700);
    ASSERT_TRUE(protOv->visible());
    // The same handler serves both kinds of entity; on a protectee's overlay it asks for a scare.
    protOv->onTouchMove();
    EXPECT_EQ(count(gf::REQ_USE_VIPSCARE), 1);
    EXPECT_EQ(count(gf::SCAREAGAIN_INVOKE), 1);
    pass(500);
    EXPECT_FALSE(protOv->visible());
    EXPECT_TRUE(p->displayedNormally);
}

}  // namespace
}  // namespace playtest
