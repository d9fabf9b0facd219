// The game screen's layers: which layer adopts what each event pair
// announces, the re-sort of "lowgrnd" with stable ties, its force-topmost
// request, and where touches are taken.

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvGameDisplayEntity.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"

namespace {

using gridvale::events::DisplayUpdateEvt;
using gridvale::events::EntityEvt;
using gridvale::events::FleetingObjEvt;
using shelltest::ShellTest;

// Checks how display objects get onto the game screen's layers and off again, by sending hub
// events and inspecting the resulting display tree. Some events carry an entity whose display the
// layer adopts, here a small class around one 20 by 20 quad; others carry the display object
// itself. The matching destroying event takes it out again, and the tests send it while their
// local entities still exist. Since all these quads are equally high, ordering them by bottom edge
// is the same as ordering them by y.
class Entity : public core::Object, public kv::ol::vor::kelvar::ntrfaces::IKvGameDisplayEntity {
public:
    explicit Entity(double y) : display(std::make_shared<platform::Quad>(20, 20)) { display->setY(y); }
    platform::DisplayObject* getDisplayObject() override { return display.get(); }
    std::shared_ptr<platform::Quad> display;
};

class GridValeLayersTest : public ShellTest {
protected:
    GridVale& inLevel() { return bootIntoLevel(); }
    // Looks on the board first and then on the root, because the layers are split between the two:
    // "lowgrnd" and "sky" move with the board, while "ovrcover" and "ovrevry" hang directly on the
    // root. Null comes back for an unknown name and for a child that is not a container.
    platform::DisplayObjectContainer* layer(const std::string& name) {
        auto* onBoard = root->gameBase->getChildByName(name);
        auto* found = onBoard ? onBoard : root->getChildByName(name);
        return dynamic_cast<platform::DisplayObjectContainer*>(found);
    }
    static core::ListPtr args(core::List l) { return std::make_shared<core::List>(std::move(l)); }
};

TEST_F(GridValeLayersTest, EachPairIsAdoptedByItsOwnLayer) {
    inLevel();
    struct Case {
        const char* layer;
        const char* created;
        const char* destroying;
        // True when the events carry an entity to be asked for its display, false when they carry
        // the sprite itself.
        bool entity;
    };
    const Case cases[] = {
        {"lowgrnd", EntityEvt::LOWGRNDOCCUPIER_CREATED, EntityEvt::LOWGRNDOCCUPIER_DESTROYING, true},
        {"sky", EntityEvt::SKYOCCUPIER_CREATED, EntityEvt::SKYOCCUPIER_DESTROYING, true},
        {"ovrcover", FleetingObjEvt::OVRCOVER_ENTITY_CREATED, FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING, true},
        {"ovrunits", FleetingObjEvt::OVRUNITOBJ_CREATED, FleetingObjEvt::OVRUNITOBJ_DESTROYING, false},
        {"ovrgame", FleetingObjEvt::OVRGAMEOBJ_CREATED, FleetingObjEvt::OVRGAMEOBJ_DESTROYING, false},
        {"ovrallgame", FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING, false},
        {"ovrevry", FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        Entity e(100);
        auto sprite = std::make_shared<platform::Sprite>();
        // The object that should turn up on the layer: the entity's quad, or the very sprite that
        // is announced.
        platform::DisplayObject* shown = c.entity ? static_cast<platform::DisplayObject*>(e.display.get()) : sprite.get();
        core::Value announced = c.entity ? core::Value(static_cast<core::Object*>(&e)) : core::Value(sprite);
        Oper::dis(c.created, args({announced, "u"}));
        ASSERT_TRUE(layer(c.layer));
        EXPECT_EQ(shown->parent(), layer(c.layer));
        for (const Case& other : cases)
            if (&other != &c) {
                // An index of -1 means not a child, so one event must not put the object on a
                // second layer.
                EXPECT_EQ(layer(other.layer)->getChildIndex(shown), -1) << other.layer;
            }
        Oper::dis(c.destroying, args({announced, "u"}));
        EXPECT_EQ(shown->parent(), nullptr);
    }
}

TEST_F(GridValeLayersTest, LowGroundSortsByBottomWithStableTiesAndTakesTopRequests) {
    inLevel();
    auto* lowgrnd = layer("lowgrnd");
    // With a height of 20 the bottoms are 220, 120, 220 and 70, giving d, b, a, c; a stays before
    // c because it was created first. No sort is requested before the first check, so the creation
    // events alone must produce this order.
    Entity a(200), b(100), c(200), d(50);
    for (Entity* e : {&a, &b, &c, &d})
        Oper::dis(EntityEvt::LOWGRNDOCCUPIER_CREATED, args({core::Value(static_cast<core::Object*>(e)), "u"}));
    // The order of these four among what the level itself put on the layer.
    auto order = [&] {
        std::vector<platform::DisplayObject*> out;
        for (int i = 0; i < lowgrnd->numChildren(); ++i)
            for (Entity* e : {&a, &b, &c, &d})
                if (lowgrnd->getChildAt(i) == e->display.get()) out.push_back(lowgrnd->getChildAt(i));
        return out;
    };
    EXPECT_EQ(order(), (std::vector<platform::DisplayObject*>{d.display.get(), b.display.get(), a.display.get(),
                                                              c.display.get()}));
    Oper::dis(DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST, args({core::Value(static_cast<core::Object*>(&b))}));
    EXPECT_EQ(order().back(), b.display.get());
    // Topmost holds against the level's own occupants as well as these four.
    EXPECT_EQ(lowgrnd->getChildAt(lowgrnd->numChildren() - 1), b.display.get());
    // The bottom of d moves to 320. The sort request then also undoes b's forced place: bottoms of
    // 120, 220, 220 and 320 give b, a, c, d.
    d.display->setY(300);
    Oper::dis(DisplayUpdateEvt::REQ_ZSORT_LOWGRND);
    EXPECT_EQ(order(), (std::vector<platform::DisplayObject*>{b.display.get(), a.display.get(), c.display.get(),
                                                              d.display.get()}));
    for (Entity* e : {&a, &b, &c, &d})
        Oper::dis(EntityEvt::LOWGRNDOCCUPIER_DESTROYING, args({core::Value(static_cast<core::Object*>(e)), "u"}));
}

TEST_F(GridValeLayersTest, StrikersTakeNoTouchesWhileSpecksDo) {
    GridVale& g = inLevel();
    Entity speck(240), striker(240), above(240);
    Oper::dis(EntityEvt::LOWGRNDOCCUPIER_CREATED, args({core::Value(static_cast<core::Object*>(&speck)), "u"}));
    // Above whatever of the level's own stands there too.
    Oper::dis(DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST, args({core::Value(static_cast<core::Object*>(&speck))}));
    Oper::dis(EntityEvt::SKYOCCUPIER_CREATED, args({core::Value(static_cast<core::Object*>(&striker)), "h"}));
    // An equal y and x positions 100 apart keep the quads from covering each other. Each is probed
    // at its centre: the speck spans 20 to 40 by 240 to 260 and is hit at (30, 250).
    speck.display->setX(20);
    striker.display->setX(120);
    above.display->setX(220);
    Oper::dis(FleetingObjEvt::OVRCOVER_ENTITY_CREATED, args({core::Value(static_cast<core::Object*>(&above)), "u"}));
    auto& stage = starling->stage();
    EXPECT_EQ(stage.hitTest({30, 250}), speck.display.get());
    // Something else beneath may be hit; only the striker, on the untouchable "sky" layer, must
    // not be.
    EXPECT_NE(stage.hitTest({130, 250}), striker.display.get());
    EXPECT_EQ(stage.hitTest({230, 250}), above.display.get());
    Oper::dis(EntityEvt::LOWGRNDOCCUPIER_DESTROYING, args({core::Value(static_cast<core::Object*>(&speck)), "u"}));
    Oper::dis(EntityEvt::SKYOCCUPIER_DESTROYING, args({core::Value(static_cast<core::Object*>(&striker)), "h"}));
    Oper::dis(FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING,
              args({core::Value(static_cast<core::Object*>(&above)), "u"}));
    EXPECT_EQ(g.ovrCover->numChildren(), 0);
}

}  // namespace
