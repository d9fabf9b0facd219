/*
 * Checks a display layer that adopts the sprites of entities announced over the event hub and lets
 * them go when their destruction is announced. A payload holds the entity and then its collection,
 * which a strict layer compares with its own. Besides its children, the layer keeps a list that it
 * sorts by depth, and the tests follow both, since a child can leave one before the other. The
 * events pass through the hub that the base fixture sets up, so a layer hears them as soon as it
 * is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "../KelvarFixture.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"
#include "platform/scene/Sprite.h"

using gridvale::events::FleetingObjEvt;
using kv::ol::vor::kelvar::display::KvDisplayBase;
using kv::ol::vor::kelvar::ntrfaces::IKvGameDisplayEntity;

namespace {

constexpr const char* kEntityCreated = FleetingObjEvt::OVRCOVER_ENTITY_CREATED;
constexpr const char* kEntityDestroying = FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING;

// Not a display object itself: it hands its sprite to the layer. The entity can live on the stack,
// but the sprite needs a shared_ptr, because a layer accepts only children owned that way.
class Entity : public core::Object, public IKvGameDisplayEntity {
public:
    explicit Entity(double y) : display(std::make_shared<platform::Sprite>()) { display->setY(y); }
    platform::DisplayObject* getDisplayObject() override { return display.get(); }
    std::shared_ptr<platform::Sprite> display;
};

class KvDisplayBaseTest : public kelvar_test::KelvarFixture {
protected:
    void TearDown() override {
        // The hook is static and its lambda refers to a local of the test that set it, so it must
        // be cleared before another test adopts an entity.
        KvDisplayBase::setOnEntityAdopted(nullptr);
        KelvarFixture::TearDown();
    }
    static core::ListPtr args(core::List l) { return std::make_shared<core::List>(std::move(l)); }
    static core::Value obj(core::Object* o) { return core::Value(o); }
    // Reads depths in stacking order, bottom child first.
    std::vector<double> childYs(KvDisplayBase& layer) {
        std::vector<double> ys;
        for (int i = 0; i < layer.numChildren(); ++i) ys.push_back(layer.getChildAt(i)->y());
        return ys;
    }
};

}  // namespace

TEST_F(KvDisplayBaseTest, ABareLayerListensToNothing) {
    auto layer = std::make_shared<KvDisplayBase>("bare");
    EXPECT_FALSE(layer->touchable());
    layer->doSort();
    EXPECT_TRUE(layer->inBase().empty());
    layer->Destroy();
}

TEST_F(KvDisplayBaseTest, StrictCheckTakesOnlyItsCollection) {
    auto strict = std::make_shared<KvDisplayBase>("strict", "", kEntityCreated, kEntityDestroying);
    Entity e(0);
    // The second member names a collection other than the layer's, so the strict check refuses it.
    Oper::dis(kEntityCreated, args({obj(&e), "u"}));
    EXPECT_EQ(strict->numChildren(), 0);
    Oper::dis(kEntityCreated, args({obj(&e)}));  // too short
    EXPECT_EQ(strict->numChildren(), 0);
    strict->Destroy();
    // The last argument turns the strict check off, and the same payload is now adopted.
    auto lax = std::make_shared<KvDisplayBase>("lax", "", kEntityCreated, kEntityDestroying, false, nullptr, "", true, false);
    Oper::dis(kEntityCreated, args({obj(&e), "u"}));
    EXPECT_EQ(lax->numChildren(), 1);
    lax->Destroy();
}

TEST_F(KvDisplayBaseTest, EntityAdoptionReleasesTheDestructionQueueOnlyForADisplay) {
    int resumed = 0;
    KvDisplayBase::setOnEntityAdopted([&] { ++resumed; });
    auto layer = std::make_shared<KvDisplayBase>("lowgrnd", "", kEntityCreated, kEntityDestroying, false, nullptr, "", true, false);
    // An entity without a display has nothing to adopt, so the hook must stay silent for it.
    struct NoDisplay : core::Object, IKvGameDisplayEntity {
        platform::DisplayObject* getDisplayObject() override { return nullptr; }
    } none;
    Oper::dis(kEntityCreated, args({obj(&none), "u"}));
    EXPECT_EQ(resumed, 0);
    Entity e(0);
    Oper::dis(kEntityCreated, args({obj(&e), "u"}));
    EXPECT_EQ(resumed, 1);
    layer->Destroy();
}

TEST_F(KvDisplayBaseTest, StableSortTopmostAndResort) {
    auto layer = std::make_shared<KvDisplayBase>("lowgrnd", "", kEntityCreated, kEntityDestroying, true, nullptr,
                                                 FleetingObjEvt::OVRCOVER_ENTITY_CREATED + std::string("x"), true,
                                                 false, false, FleetingObjEvt::OVRUNITOBJ_CREATED);
    Entity a(30), b(10), c(10), d(20);
    for (Entity* e : {&a, &b, &c, &d}) Oper::dis(kEntityCreated, args({obj(e), "u"}));
    EXPECT_EQ(childYs(*layer), (std::vector<double>{10, 10, 20, 30}));
    EXPECT_EQ(layer->getChildAt(0), b.display.get());  // equal depth keeps adoption order
    // This event, the layer's last constructor argument, lifts its entity to the top whatever its
    // depth: b goes to index 3 with a y of 10.
    Oper::dis(FleetingObjEvt::OVRUNITOBJ_CREATED, args({obj(&b)}));
    EXPECT_EQ(layer->getChildAt(3), b.display.get());
    // The sort starts from the current stacking, where b lies above c, so the tie at 10 now comes
    // out as c, then b.
    layer->doSort();  // back by depth, now above its equal
    EXPECT_EQ(layer->getChildAt(0), c.display.get());
    EXPECT_EQ(layer->getChildAt(1), b.display.get());
    Entity stranger(0);
    EXPECT_THROW(layer->entityObj_forceTopmost(&stranger), std::invalid_argument);
    // Released while not a child: still leaves the sort list.
    layer->removeChild(d.display.get());
    // The list still held four entries although only three children were left; the event removes
    // d's.
    Oper::dis(kEntityDestroying, args({obj(&d), "u"}));
    EXPECT_EQ(layer->inBase().size(), 3u);
    layer->Destroy();
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(KvDisplayBaseTest, ToYNamesTheLayerFirst) {
    auto layer = std::make_shared<KvDisplayBase>("sky");
    // 100 is both the target and the duration in milliseconds, so 100 ms of frames finish the
    // tween.
    layer->toY(100, 100, "");
    EXPECT_EQ(layer->name(), "sky");
    frames(100);
    EXPECT_DOUBLE_EQ(layer->y(), 100);
    layer->Destroy();
}
