// Tutorial 3 played from its first step to its end on the real game root,
// by the bot of the tutorial play-through (touches only): what each lesson
// shows happens on the board, the board is handed over for the final fight,
// and a level left while one of the script's delayed actions is pending
// gets none of it.

#include "TutorialPlayFixture.h"

#include <typeinfo>

#include "gridvale/data/StatusTypes.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/midgame/UIDismisserPop.h"
#include "gridvale/uui/midgame/UIWaveInfo.h"

namespace tutorialplay {
namespace {

using gridvale::data::StatusTypes;

// Its own suite: the third tutorial plays long enough to want a process of its own.
class TutorialPlayThrough3 : public TutorialPlayThrough {
protected:
    // A phone's frames (16 ms) where nothing is timed to the millisecond:
    // minutes of play stay seconds of test.
    void SetUp() override {
        TutorialPlayThrough::SetUp();
        frameMs = 16;
        readMs = 600;  // the medusa of step 58 comes 1500 ms later: a reader does not outrun it
    }
    // What the board showed as a step began.
    struct Look {
        int hand = 0;
        int vipHp = 0;
        std::map<int, int> enemyHp;       // by kind
        std::map<int, bool> enemyHidden;  // by kind: a caster out of view
        std::optional<int> orcProtect, orcBlinded, vipFrozen;
        bool wavesPinned = false;
        int placements = 0;
    };

    static std::optional<int> status(const gridvale::entities::VisualEntity* e, int id) {
        if (!e) return std::nullopt;
        const auto statuses = e->activeStatusEffects();
        if (!statuses || static_cast<std::size_t>(id) >= statuses->size()) return std::nullopt;
        return (*statuses)[static_cast<std::size_t>(id)];
    }
    static gridvale::entities::Enemy* enemyOfKind(int kind) {
        for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY))
            if (auto* n = dynamic_cast<gridvale::entities::Enemy*>(e.get()))
                if (n->kind == kind && !n->isKilled) return n;
        return nullptr;
    }
    template <class T>
    static T* find(platform::DisplayObject* o) {
        if (!o) return nullptr;
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(o))
            for (int i = 0; i < c->numChildren(); ++i)
                if (T* t = find<T>(c->getChildAt(i))) return t;
        return nullptr;
    }
    static platform::DisplayObject* named(platform::DisplayObject* o, const std::string& name) {
        if (!o) return nullptr;
        if (o->name() == name) return o;
        if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(o))
            for (int i = 0; i < c->numChildren(); ++i)
                if (auto* t = named(c->getChildAt(i), name)) return t;
        return nullptr;
    }
    // A tap on the middle of what the screen shows.
    void tapOn(const platform::DisplayObject& o) {
        const platform::Rectangle b = o.getBounds(&starling->stage());
        tapAt(b.x + b.width / 2, b.y + b.height / 2);
    }

    Look look() const {
        Look l;
        l.hand = hand() ? hand()->kind : 0;
        auto* vip = dynamic_cast<gridvale::entities::Protectee*>(Q::getObject("p"));
        if (vip) l.vipHp = vip->get_hp();
        for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY))
            if (auto* n = dynamic_cast<gridvale::entities::Enemy*>(e.get())) {
                if (n->isKilled) continue;
                l.enemyHp[n->kind] = n->get_hp();
                l.enemyHidden[n->kind] = n->get_isCasterHidden();
            }
        l.orcProtect = status(enemyOfKind(3), StatusTypes::PROTECT);
        l.orcBlinded = status(enemyOfKind(3), StatusTypes::BLINDED);
        l.vipFrozen = status(vip, StatusTypes::FROZEN);
        auto* waves = find<gridvale::uui::midgame::UIWaveInfo>(root.get());
        l.wavesPinned = waves && waves->tut_override && waves->visible();
        l.placements = placements;
        return l;
    }

    class Listener : public core::Object {};
    Listener listener_;

    void TearDown() override {
        Oper::evtRmvAllFromClass(&listener_);
        TutorialPlayThrough::TearDown();
    }

    // Leaves the tutorial as a player does: the menu button, then yes on the
    // pop-up that asks; answers the time it took.
    double leaveThroughThePopUp() {
        const double from = platform::Clock::nowMs();
        auto* menu = named(root.get(), "btn_menu");
        if (!menu) {
            ADD_FAILURE() << "no menu button on the screen";
            return 0;
        }
        const std::string before = landsOn(*menu);
        tapOn(*menu);
        wait(100);
        auto& pop = gridvale::uui::midgame::UIDismisserPop::get_i();
        if (!pop.yes) {
            ADD_FAILURE() << "the menu button asked nothing; the tap landed on" << before;
            return 0;
        }
        wait(300);
        tapOn(*pop.yes);
        return platform::Clock::nowMs() - from;
    }

    // What a tap on the middle of `o` lands on, innermost first (a failure's message).
    std::string landsOn(const platform::DisplayObject& o) {
        const platform::Rectangle b = o.getBounds(&starling->stage());
        std::string out;
        for (auto* d = starling->stage().hitTest(platform::Point(b.x + b.width / 2, b.y + b.height / 2)); d;
             d = d->parent())
            out += std::string(" < ") + typeid(*d).name();
        return out;
    }
    // Nothing of the tutorial run reached the screen that followed it.
    void expectNothingCarriedOver(const std::string& what) {
        expectTornDown(what);
        EXPECT_FALSE(LiveData::tutorial_mode) << what;
        EXPECT_FALSE(enemyOfKind(10)) << what << ": a medusa";
        EXPECT_FALSE(hand() && hand()->isAntiUnit) << what << ": an anti speck";
        EXPECT_EQ(LiveData::forceNextUnitToBe, 0) << what;
        EXPECT_FALSE(LiveData::forced_fullyhide_currplace) << what;
    }
};

TEST_F(TutorialPlayThrough3, Tutorial3FromTheVoidToTheFinalFightAndTheFirstLevel) {
    std::map<int, Look> at;
    bool cactusGone = false, antiLeft = true;
    onStep = [&](int step) {
        at[step] = look();
        if (step == 7) {
            cactusGone = !MstMndMapper::tileContainsUnit(3, 5);
            antiLeft = false;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) antiLeft |= MstMndMapper::tileColour(x, y) == 16;
        }
        if (step == 67) fighting = true;
    };
    start(96);
    const int reached = playUntilStuck(12000, 600000);
    ASSERT_EQ(reached, 67) << "stopped at step " << reached << "\n" << boardKinds() << describe();
    // 1-8: one anti speck, placed over the cactus and confirmed: both gone.
    EXPECT_EQ(at[7].placements, 1);
    EXPECT_TRUE(cactusGone);
    EXPECT_FALSE(antiLeft);
    // 9-19: the stock menu's megaspeck takes the yellow speck's place in hand
    // and, matching nothing beside the queen, heals her.
    EXPECT_EQ(at[14].hand, 2);
    EXPECT_EQ(at[16].hand, 15);
    EXPECT_GT(at[19].vipHp, at[18].vipHp) << "the megaspeck healed the queen";
    // 20-23: the wave indicator is pinned into view.
    EXPECT_FALSE(at[22].wavesPinned);
    EXPECT_TRUE(at[24].wavesPinned);
    // 24-38: the prophet comes into view, and heals the orc by its turn.
    EXPECT_FALSE(at[29].enemyHp.count(15));
    ASSERT_TRUE(at[31].enemyHp.count(15));
    EXPECT_FALSE(at[31].enemyHidden[15]) << "the prophet teleported into view";
    EXPECT_GT(at[37].enemyHp[3], at[31].enemyHp[3]) << "the prophet healed the orc";
    // 39-43: the orc's window turned to its status page: protect for 20 turns.
    EXPECT_EQ(at[42].orcProtect, 20);
    // 44-49: five placements later the prophet is hidden again.
    EXPECT_EQ(at[49].placements - at[43].placements, 5);
    EXPECT_TRUE(at[49].enemyHidden[15]) << "the prophet went out of view";
    // 50-57: the warlord's action blinds the orc.
    EXPECT_FALSE(at[55].orcBlinded);
    EXPECT_TRUE(at[58].orcBlinded);
    // 58-64: the medusa strikes the queen and freezes her for 15 turns.
    EXPECT_FALSE(at[58].enemyHp.count(10));
    EXPECT_LT(at[61].vipHp, at[60].vipHp);
    EXPECT_EQ(at[61].vipFrozen, 15);
    // 67: the board is the player's until the level ends by play.
    const int scripted = placements;
    ASSERT_TRUE(playUntil([] { return LiveData::level_over; }, 240000))
        << "the final fight goes on\n" << boardKinds() << describe();
    EXPECT_LE(placements - scripted, 200);
    wait(2000);
    EXPECT_EQ(countOf(GameFlowEvt::LEVELWIN_TRIGGERED), 1) << attacks << " attacks\n" << boardKinds();
    EXPECT_EQ(LiveData::get_next_level(), 1);
}

// The prompt of step 31 taken by a tap on the board: step 32 opens the
// board at once, and the tap that opened it places nothing.
TEST_F(TutorialPlayThrough3, TheTapThatOpensTheBoardPlacesNothing) {
    start(96);
    ASSERT_TRUE(playUntil([&] { return TutorialConductor::currNodeIndex == 30 && armedPrompt(); }, 400000))
        << "stopped at step " << TutorialConductor::currNodeIndex + 1 << "\n" << describe();
    auto* h = hand();
    ASSERT_TRUE(h);
    // The tile the speck in hand hovers over: a tap there would place it.
    const Tile t{h->get_currTileX(), h->get_currTileY()};
    ASSERT_TRUE(t.y >= 0 && MstMndMapper::unitTileFree(t.x, t.y)) << t.x << "," << t.y;
    const int placed = countOf(UICmdEvt::PLACED_UNIT);
    const std::string board = boardKinds();
    tapTile(t);
    wait(100);
    ASSERT_EQ(TutorialConductor::currNodeIndex, 31) << "the tap took the prompt";
    EXPECT_EQ(hand(), h) << "the speck is still in hand";
    EXPECT_EQ(countOf(UICmdEvt::PLACED_UNIT), placed);
    EXPECT_EQ(boardKinds(), board);
    // The board is open now: the next tap there places the speck.
    tapTile(t);
    wait(100);
    EXPECT_EQ(countOf(UICmdEvt::PLACED_UNIT), placed + 1);
}

// A tutorial left while a delayed action of its script is pending: the
// medusa of step 58 (1500 ms) and the wait of step 57 (4200 ms) never reach
// what follows, through the exit pop-up and through the level loader, nor
// the level after it, started from the menu.
TEST_F(TutorialPlayThrough3, ALevelLeftWhileADelayedStepIsPendingGetsNoneOfIt) {
    // The warlord's action begun ends step 56; step 57 follows 4200 ms later.
    bool actionBegun = false;
    struct Case { const char* what; int step; bool afterAction; bool popUp; int pendingMs; };
    const Case cases[] = {
        {"the medusa pending, left through the pop-up", 58, false, true, 1500},
        // (The warlord's action keeps its information overlay open, and the
        // overlay's veil lies over the menu button: no pop-up to leave by.)
        {"step 57 pending, left by a load", 56, true, false, 4200},
        {"the medusa pending, left by a load", 58, false, false, 1500},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        actionBegun = false;
        start(96);  // (the first boots the game root, and its hub)
        Oper::evtAlways(&listener_, GameFlowEvt::ACTIONING_INITED,
                        core::Callback::bound(&listener_, [&] { actionBegun = true; }));
        ASSERT_TRUE(playUntil(
            [&] { return TutorialConductor::currNodeIndex == c.step - 1 && (!c.afterAction || actionBegun); }, 400000))
            << what << ": the play stopped at step " << TutorialConductor::currNodeIndex + 1 << "\n" << describe();
        const int stepLeft = TutorialConductor::currNodeIndex;
        if (c.popUp) {
            const double took = leaveThroughThePopUp();
            ASSERT_LT(took, c.pendingMs) << what;
        } else {
            root->loadLv(100);
        }
        waitLoaded();
        wait(c.pendingMs + 2000);
        expectNothingCarriedOver(what + ", on the tutorial screen");
        EXPECT_EQ(LiveData::current_level, 100) << what;
        EXPECT_EQ(TutorialConductor::currNodeIndex, stepLeft) << what << ": no step ran";
        // The next level, started from the menu, begins clean.
        start(1);
        wait(3000);
        expectNothingCarriedOver(what + ", in level 1");
        EXPECT_FALSE(LiveData::tutorial_fullinteraction_enabled && LiveData::tutorial_mode) << what;
        root->loadLv(100);
        waitLoaded();
        wait(500);
        seen.clear();
        Oper::evtRmvAllFromClass(&listener_);
    }
}

}  // namespace
}  // namespace tutorialplay
