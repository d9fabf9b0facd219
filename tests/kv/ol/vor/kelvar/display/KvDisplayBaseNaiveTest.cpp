#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../KelvarFixture.h"
#include "ErrorOf.h"
#include "core/Announced.h"
#include "core/Failsafe.h"
#include "platform/scene/Quad.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"
#include "platform/scene/Sprite.h"

using gridvale::events::FleetingObjEvt;
using kv::ol::vor::kelvar::display::KvDisplayBaseNaive;

namespace {

class KvDisplayBaseNaiveTest : public kelvar_test::KelvarFixture {
protected:
    std::shared_ptr<platform::Sprite> at(double y) {
        auto s = std::make_shared<platform::Sprite>();
        s->setY(y);
        return s;
    }
    static core::ListPtr args(core::List l) { return std::make_shared<core::List>(std::move(l)); }
    static core::Value obj(const std::shared_ptr<platform::Sprite>& s) { return core::Value(static_cast<core::Object*>(s.get())); }
    std::vector<double> childYs(KvDisplayBaseNaive& layer) {
        std::vector<double> ys;
        for (int i = 0; i < layer.numChildren(); ++i) ys.push_back(layer.getChildAt(i)->y());
        return ys;
    }
};

constexpr const char* kCreated = FleetingObjEvt::OVRGAMEOBJ_CREATED;
constexpr const char* kDestroying = FleetingObjEvt::OVRGAMEOBJ_DESTROYING;

}  // namespace

TEST_F(KvDisplayBaseNaiveTest, AdoptsOnlyMemberZeroWhenItIsADisplayObject) {
    auto layer = std::make_shared<KvDisplayBaseNaive>("ovrgame", kCreated, kDestroying);
    auto a = at(0), b = at(0);
    core::Object plain;
    Oper::dis(kCreated);                                     // no payload
    Oper::dis(kCreated, args({}));                           // empty
    Oper::dis(kCreated, args({core::Value()}));              // null first
    Oper::dis(kCreated, args({core::Value(&plain)}));        // not a display object
    Oper::dis(kCreated, args({core::Value("text")}));
    EXPECT_EQ(layer->numChildren(), 0);
    Oper::dis(kCreated, args({obj(a), obj(b)}));
    ASSERT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(layer->getChildAt(0), a.get());
    Oper::dis(kDestroying, args({obj(b)}));  // not a child: nothing changes
    EXPECT_EQ(layer->numChildren(), 1);
    Oper::dis(kDestroying, args({obj(a)}));
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);
    layer->Destroy();
}

TEST_F(KvDisplayBaseNaiveTest, ALayerNeedsBothEventsToListen) {
    auto layer = std::make_shared<KvDisplayBaseNaive>("half", kCreated, "");
    auto a = at(0);
    Oper::dis(kCreated, args({obj(a)}));
    EXPECT_EQ(layer->numChildren(), 0);
    layer->Destroy();
}

TEST_F(KvDisplayBaseNaiveTest, AutoSortStacksByHitPositionAndResortsOnRequest) {
    auto layer = std::make_shared<KvDisplayBaseNaive>("sorted", kCreated, kDestroying, true, nullptr,
                                                      FleetingObjEvt::OVRUNITOBJ_CREATED);
    auto a = at(30), b = at(10), c = at(20);
    for (auto& s : {a, b, c}) Oper::dis(kCreated, args({obj(s)}));
    EXPECT_EQ(childYs(*layer), (std::vector<double>{10, 20, 30}));
    b->setY(40);
    Oper::dis(FleetingObjEvt::OVRUNITOBJ_CREATED);
    EXPECT_EQ(childYs(*layer), (std::vector<double>{20, 30, 40}));
    // Announced twice: listed twice, one child. One destroying event takes
    // the child out, and the entry left over, no longer a child, leaves the
    // list at that sort.
    Oper::dis(kCreated, args({obj(c)}));
    EXPECT_EQ(layer->inBase().size(), 4u);
    EXPECT_EQ(layer->numChildren(), 3);
    Oper::dis(kDestroying, args({obj(c)}));
    EXPECT_EQ(layer->numChildren(), 2);
    EXPECT_EQ(layer->inBase().size(), 2u);
    layer->Destroy();
}

TEST_F(KvDisplayBaseNaiveTest, TiesKeepTheirStackingThroughEverySort) {
    auto same = [](platform::DisplayObject*, platform::DisplayObject*) { return 0.0; };
    auto layer = std::make_shared<KvDisplayBaseNaive>("ties", kCreated, kDestroying, true, same);
    auto a = at(5), b = at(1), c = at(3);
    for (auto& s : {a, b, c}) Oper::dis(kCreated, args({obj(s)}));
    layer->doSort();
    layer->doSort();
    EXPECT_EQ(childYs(*layer), (std::vector<double>{5, 1, 3}));
    layer->Destroy();
}

TEST_F(KvDisplayBaseNaiveTest, DestroyingOneLayerLeavesItsSiblingListening) {
    auto first = std::make_shared<KvDisplayBaseNaive>("one", kCreated, kDestroying);
    auto second = std::make_shared<KvDisplayBaseNaive>("two", FleetingObjEvt::OVRALLGAME_ENTITY_CREATED,
                                                       FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING);
    auto a = at(0), b = at(0);
    Oper::dis(kCreated, args({obj(a)}));
    first->Destroy();
    first->Destroy();  // a second time finds nothing to do
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);  // intact, not disposed, can go elsewhere
    Oper::dis(kCreated, args({obj(b)}));
    EXPECT_EQ(first->numChildren(), 0);  // the destroyed layer hears nothing
    Oper::dis(FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, args({obj(a)}));
    EXPECT_EQ(second->numChildren(), 1);
    first.reset();  // freed while the hub still holds its dead listeners
    Oper::dis(kCreated, args({obj(b)}));
    Oper::dis(FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING, args({obj(a)}));
    EXPECT_EQ(second->numChildren(), 0);
    second->Destroy();
}

namespace {

core::ListPtr pairOf(core::Object* o) { return std::make_shared<core::List>(core::List{core::Value(o)}); }

// A visual effect as the game makes them: constructed and forgotten. Once
// made it announces itself, the layer holds it, and when its time is up it
// announces that it goes.
class FleetingEffect : public platform::Quad {
public:
    explicit FleetingEffect(double seconds) : Quad(4, 4), seconds_(seconds) {
        ++made;
        addEventListener(platform::Event::ENTER_FRAME, core::Callback::method(this, &FleetingEffect::onFrame));
    }
    ~FleetingEffect() override { --made; }
    void announceCreation() { Oper::dis(kCreated, pairOf(this)); }
    void onFrame(platform::Event* e) {
        seconds_ -= e->data().asFloat();
        if (seconds_ <= 0) Oper::dis(kDestroying, pairOf(this));
    }
    static inline int made = 0;

private:
    double seconds_;
};

// Announces itself from its constructor, before anything owns it.
class AnnouncesTooEarly : public platform::Quad {
public:
    AnnouncesTooEarly() : Quad(4, 4) { Oper::dis(kCreated, pairOf(this)); }
};

}  // namespace

TEST_F(KvDisplayBaseNaiveTest, ASelfAnnouncingEffectIsMadeFirstAndAnnouncedAfter) {
    auto layer = std::make_shared<KvDisplayBaseNaive>("ovrgame", kCreated, kDestroying);
    starling->stage().addChild(layer);
    core::makeAnnounced<FleetingEffect>(0.05);  // and forgotten
    ASSERT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(FleetingEffect::made, 1);  // the layer keeps it alive
    frames(30);
    EXPECT_EQ(layer->getBounds(nullptr).width, 4);
    frames(30);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(FleetingEffect::made, 0);  // gone with the layer's hold

    // Announced from its constructor, it is refused with a clear error
    // instead of being kept by a layer that does not own it. The error is
    // let through here, as a debug build does (a release build logs it).
    core::Failsafe::Containing uncontained{false};
    EXPECT_EQ(errorOf([] { std::make_shared<AnnouncesTooEarly>(); }),
              "A child must be owned by a std::shared_ptr (made with std::make_shared, and added only after its "
              "constructor has run)");
    EXPECT_EQ(layer->numChildren(), 0);
    frames(10);
    layer->Destroy();
}
