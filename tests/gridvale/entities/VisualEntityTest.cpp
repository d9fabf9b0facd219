#include <gtest/gtest.h>

#include "gridvale/entities/EntityFixture.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "platform/scene/Sprite.h"

namespace entitytest {
namespace {

using gridvale::events::EntityEvt;
using gridvale::events::GameFlowEvt;

class VisualEntityTest : public EntityTest {};

TEST_F(VisualEntityTest, TileCentresAndAddedOffsets) {
    Seen* e = seen();
    EXPECT_EQ(e->calcPixelX(0), 26);
    EXPECT_EQ(e->calcPixelX(5), 286);
    EXPECT_EQ(e->calcPixelY(3), 182);
    e->Destroy();
    e = seen(core::makeRecord({{"initAddedPixelX", -10}, {"tileX", 2}, {"tileY", 1}}));
    EXPECT_EQ(e->calcPixelX(2), 120);
    EXPECT_EQ(e->get_initPixelX(), 120);
    EXPECT_EQ(e->get_initPixelY(), 78);
    EXPECT_EQ(e->getProperty("middleX")->asInt(), 120);
}

TEST_F(VisualEntityTest, TheCurrentTileChangesAtTileCentres) {
    Seen* e = seen();
    struct Case {
        double x;
        int tile;
        int pixel;
    };
    const Case cases[] = {{182, 3, 182}, {200, 3, 182}, {233.9, 3, 182}, {234, 4, 234},
                          {10, 0, 26},   {-25.9, 0, 26}, {-30, -1, -26}};
    for (const Case& c : cases) {
        e->setStagePos(c.x, 30);
        EXPECT_EQ(e->get_currTileX(), c.tile) << c.x;
        EXPECT_EQ(e->get_currPixelX(), c.pixel) << c.x;
        EXPECT_EQ(e->display()->x(), c.x);  // the display follows the model
    }
}

TEST_F(VisualEntityTest, MovingToATileIsInstantAndAnnounced) {
    listen({EntityEvt::VISENT_MOVED});
    Seen* e = seen(core::makeRecord({{"tileX", 1}, {"tileY", 1}}));
    e->moveToTile(2, 4);
    EXPECT_EQ(e->display()->x(), 130);
    EXPECT_EQ(e->display()->y(), 234);
    EXPECT_EQ(e->get_currTileX(), 2);
    EXPECT_EQ(e->get_currTileY(), 4);
    EXPECT_EQ(e->get_initPixelX(), 78);
    EXPECT_EQ(e->get_initPixelY(), 78);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].args, (core::List{Value(e)}));
}

TEST_F(VisualEntityTest, TheBoardLayerTakesTheDisplayOnCreationAndLetsItGoOnDestruction) {
    Seen* e = seen(core::makeRecord({{"tileX", 3}, {"tileY", 2}}));
    platform::DisplayObject* d = e->display();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parent(), lowgrnd.get());
    EXPECT_EQ(d->x(), 182);
    EXPECT_EQ(d->y(), 130);

    // While it is being destroyed the layer finds the same display, and no
    // new one is made for it.
    platform::DisplayObject* asked = nullptr;
    Oper::evtAlways(nullptr, EntityEvt::LOWGRNDOCCUPIER_DESTROYING, core::Callback::raw(0, [&](const core::List&) {
                        asked = e->getDisplayObject();
                        return Value();
                    }));
    e->Destroy();
    EXPECT_EQ(asked, d);
    EXPECT_EQ(lowgrnd->numChildren(), 0);
    EXPECT_EQ(e->display(), nullptr);
    EXPECT_EQ(e->getDisplayObject(), nullptr);
}

TEST_F(VisualEntityTest, ADisplayIsMadeWithNoLayerListening) {
    lowgrnd->Destroy();
    Seen* e = seen(core::makeRecord({{"tileX", 1}}));
    ASSERT_NE(e->display(), nullptr);
    EXPECT_EQ(e->display()->parent(), nullptr);
    EXPECT_EQ(e->display()->x(), 78);
}

// A visual entity whose display is a plain framework object: no Destroy, so
// it is disposed.
struct PlainShown : VisualEntity {
    std::shared_ptr<platform::Sprite> sprite = std::make_shared<platform::Sprite>();
    void setupDisplay() override { setDisplay(sprite); }
};

TEST_F(VisualEntityTest, DestroyReleasesEitherKindOfDisplay) {
    PlainShown plain;
    plain.Create(nullptr);
    plain.Destroy();
    EXPECT_TRUE(plain.sprite->isDisposed());
    EXPECT_EQ(plain.display(), nullptr);

    Seen* e = seen();
    std::weak_ptr<platform::DisplayObject> d = e->display()->sharedSelf();
    e->Destroy();
    EXPECT_TRUE(d.expired());  // the in-house display's own Destroy ran; the layer let it go
}

// The animated view of the display is settled when the display is set: it
// must follow the display through every change, never name an earlier one.
TEST_F(VisualEntityTest, TheAnimatedDisplayIsAlwaysTheOneHeldNow) {
    PlainShown plain;
    plain.Create(nullptr);
    ASSERT_NE(plain.display(), nullptr);
    EXPECT_EQ(plain.get_animDisplay(), nullptr);  // a plain display is no animated one
    plain.Destroy();

    Seen* e = seen();
    platform::DisplayObject* first = e->display();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<platform::DisplayObject*>(e->get_animDisplay()), first);

    // Released by hand, then built again on demand.
    e->destroyDisplay();
    EXPECT_EQ(e->get_animDisplay(), nullptr);
    EXPECT_EQ(e->getProperty("animDisplay")->asObject(), nullptr);
    platform::DisplayObject* rebuilt = e->getDisplayObject();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(static_cast<platform::DisplayObject*>(e->get_animDisplay()), rebuilt);

    // Destroyed, then the same entity in its next life with a new display.
    e->Destroy();
    EXPECT_EQ(e->get_animDisplay(), nullptr);
    Seen* again = seen();
    ASSERT_EQ(again, e);
    ASSERT_NE(again->display(), nullptr);
    EXPECT_EQ(static_cast<platform::DisplayObject*>(again->get_animDisplay()), again->display());
}

TEST_F(VisualEntityTest, AReusedEntityHearsEachGlobalTurnOnce) {
    Seen* e = seen();
    e->Destroy();
    Seen* again = seen();
    ASSERT_EQ(again, e);
    again->turnsHeard = 0;
    Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
    EXPECT_EQ(again->turnsHeard, 1);
    again->Destroy();
    Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
    EXPECT_EQ(again->turnsHeard, 1);  // a pooled entity hears nothing
}

// Create adds the global-turn listener without taking an earlier one off
// first: whatever way the earlier lives ended, and also when the hub holds its
// changes for the next frame, the entity hears each turn exactly once.
TEST_F(VisualEntityTest, EveryLifeHearsEachGlobalTurnOnceHoweverTheLastEnded) {
    enum class Ending { Destroyed, DestroyedWhileAnnounced, DestroyedWithTheHubWaiting };
    struct Case {
        const char* name;
        std::vector<Ending> endings;  // the lives before the one that listens
    };
    const Case cases[] = {
        {"first life", {}},
        {"after three lives", {Ending::Destroyed, Ending::Destroyed, Ending::Destroyed}},
        {"after a life ended inside its announcement", {Ending::DestroyedWhileAnnounced}},
        {"after a life ended with the hub waiting", {Ending::DestroyedWithTheHubWaiting}},
        {"after all of them", {Ending::DestroyedWithTheHubWaiting, Ending::DestroyedWhileAnnounced, Ending::Destroyed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen* first = nullptr;
        for (Ending ending : c.endings) {
            bool endAtOnce = ending == Ending::DestroyedWhileAnnounced;
            const core::Callback ender = core::Callback::raw(2, [&](const core::List& a) {
                if (!endAtOnce) return Value();
                endAtOnce = false;
                if (auto* e = dynamic_cast<Seen*>(a.at(1).asList()->front().asObject())) e->Destroy();
                return Value();
            });
            Oper::evtAlways(nullptr, EntityEvt::LOWGRNDOCCUPIER_CREATED, ender);
            Seen* e = seen();
            if (ending == Ending::DestroyedWithTheHubWaiting) {
                // A queued removal holds every change of the hub until the next frame.
                Oper::evtRemoveQueued(nullptr, EntityEvt::LOWGRNDOCCUPIER_CREATED, ender);
                e->Destroy();
            } else {
                if (e) e->Destroy();
                Oper::evtRemove(nullptr, EntityEvt::LOWGRNDOCCUPIER_CREATED, ender);
            }
            Seen* next = seen();
            ASSERT_NE(next, nullptr);
            if (!first) first = next;
            next->Destroy();
            frame(10);  // whatever the hub held is applied
        }
        Seen* e = seen();
        ASSERT_NE(e, nullptr);
        if (first) {
            EXPECT_EQ(e, first);  // the pool gave the same entity again
        }
        frame(10);
        e->turnsHeard = 0;
        Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
        Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
        EXPECT_EQ(e->turnsHeard, 2);
        e->Destroy();
        Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
        EXPECT_EQ(e->turnsHeard, 2);
    }
}

TEST_F(VisualEntityTest, PositionsAnswerByName) {
    Seen* e = seen(core::makeRecord({{"tileX", 4}, {"tileY", 5}, {"kind", 9}, {"motionType", 1}}));
    EXPECT_EQ(e->getProperty("currTileX")->asInt(), 4);
    EXPECT_EQ(e->getProperty("currPixelY")->asInt(), 286);
    EXPECT_EQ(e->getProperty("initPixelY")->asInt(), 286);
    EXPECT_EQ(e->getProperty("kind")->asInt(), 9);
    EXPECT_EQ(e->getProperty("motionType")->asInt(), 1);
    EXPECT_EQ(e->getProperty("sfxAbbr")->asText(), "SEEN");
    EXPECT_EQ(e->getProperty("destroying")->asBool(), false);
}

}  // namespace
}  // namespace entitytest
