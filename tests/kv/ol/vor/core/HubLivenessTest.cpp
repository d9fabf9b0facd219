#include <gtest/gtest.h>

#include "kv/ol/vor/core/HubFixture.h"

using core::Callback;
using core::Value;
using hubtest::Probe;
using kv::ol::vor::core::KvEvtKingpin;

namespace {

constexpr const char* T = "GameFlowEvt-9";

// A board object from a pool: Create starts its life's listening and
// scheduling; Destroy takes off what it owns by caller key; the pool ends
// the life when the object goes back.
struct Pooled : Probe, kv::ol::vor::query::ntrfaces::IKvQueriable {
    Pooled() : Probe("") {}
    void Create() {
        Q::putIntoCollections(getCollectionTypes(), this);
        Oper::evtAlways(this, T, Callback::method(this, &Pooled::onEvent));
        Oper::evtArb(this, "GameFlowEvt-8", Callback::method(this, &Pooled::onEvent));
        Oper::evtOnceTimed(this, Callback::method(this, &Pooled::onTick), 100);
        Oper::evtAlwaysTimed(this, Callback::method(this, &Pooled::onComplete), 100);
        Oper::evtTween(this, this, "alpha", 0, 500);
    }
    void Destroy() override {
        Oper::evtRmvAllFromClass(this);
        Q::removeFromCollections(getCollectionTypes(), this);
    }
    Value get_sortProperty() const override { return Value(); }
    Value set_sortProperty(const Value& v) override { return v; }
    void setId(const std::string& i) override { id = i; }
    std::string getId() const override { return id; }
    std::vector<std::string> getCollectionTypes() const override { return {"u"}; }
    std::optional<std::string> getParamountCollection() const override { return "u"; }
};

class HubLiveness : public hubtest::HubTest {};

TEST_F(HubLiveness, NothingOfAnEarlierLifeReachesAPooledObjectTakenAgain) {
    Pooled p;
    p.Create();
    frame(50);
    ASSERT_LT(p.alpha, 1);
    p.Destroy();
    p.renewLife();  // back to the pool
    p.heard = p.ticks = p.completes = 0;
    p.alpha = 1;

    // Taken again: in its new life it listens to nothing yet.
    Oper::dis(T);
    Oper::dis("GameFlowEvt-8");
    frame(100);
    frame(500);
    EXPECT_EQ(p.heard, 0);
    EXPECT_EQ(p.ticks, 0);
    EXPECT_EQ(p.completes, 0);
    EXPECT_DOUBLE_EQ(p.alpha, 1);
    EXPECT_FALSE(KvEvtKingpin::hasTween(&p, "alpha"));

    // What the new life sets up reaches it.
    p.Create();
    Oper::dis(T);
    frame(100);
    EXPECT_EQ(p.heard, 1);
    EXPECT_EQ(p.ticks, 1);
    EXPECT_EQ(Q::collectionLength("u"), 1);
}

TEST_F(HubLiveness, AFreedObjectIsNeverReached) {
    auto p = std::make_unique<Pooled>();
    p->Create();
    p.reset();  // freed without Destroy
    Oper::dis(T);
    Oper::dis("GameFlowEvt-8");
    frame(100);
    frame(500);
    EXPECT_EQ(Q::collectionLength("u"), 0);
    EXPECT_EQ(Q::getObject("u"), nullptr);
    EXPECT_EQ(starling->juggler().size(), 0u);  // its timed calls and tween took themselves out
}

TEST_F(HubLiveness, ACallScheduledForAfterDestroyRunsUntilTheObjectGoesBackToItsPool) {
    Pooled p;
    p.Create();
    p.Destroy();
    Oper::evtOnceTimed(&p, Callback::method(&p, &Probe::onTick), 10);  // deferred destruction
    frame(100);
    EXPECT_EQ(p.ticks, 2);  // the one of Create and the deferred one
    Oper::evtOnceTimed(&p, Callback::method(&p, &Probe::onTick), 10);
    p.renewLife();
    frame(100);
    EXPECT_EQ(p.ticks, 2);
}

TEST_F(HubLiveness, ANewLifeHearsWhatItListensToEvenIfTheLastLifeLeftItsListenersBehind) {
    // Listeners stay registered until removed: a pooled object that did not
    // take its own off, recycled before any event of that type was sent,
    // registers the same methods again in its next life.
    Probe p("same");
    Oper::evtAlways(&p, T, Callback::method(&p, &Probe::onEvent));
    Oper::evtArb(&p, "GameFlowEvt-8", Callback::method(&p, &Probe::onTick));
    p.renewLife();
    Oper::evtAlways(&p, T, Callback::method(&p, &Probe::onEvent));
    Oper::evtArb(&p, "GameFlowEvt-8", Callback::method(&p, &Probe::onTick));
    Oper::dis(T);
    Oper::dis("GameFlowEvt-8");
    EXPECT_EQ(p.heard, 1);
    EXPECT_EQ(p.ticks, 1);

    // The hub's clean-up of earlier lives keeps the new life's wrapper.
    Probe other("other");
    for (int i = 0; i < 600; ++i) Oper::evtTween(&other, &other, "alpha", i % 2, 1000);
    Oper::dis("GameFlowEvt-8");
    EXPECT_EQ(p.ticks, 2);
}

TEST_F(HubLiveness, ManyShortLivesLeaveNothingBehind) {
    // The hub's tables forget what belongs to lives that are over.
    for (int i = 0; i < 600; ++i) {
        Pooled p;
        Oper::evtArb(&p, T, Callback::method(&p, &Probe::onEvent));
        Oper::evtAlwaysTimed(&p, Callback::method(&p, &Probe::onTick), 5);
        Oper::evtTween(&p, &p, "alpha", 0, 5);
    }
    frame(10);
    Oper::dis(T);
    EXPECT_EQ(dispatcher->listenerCount(T), 0u);
    EXPECT_EQ(starling->juggler().size(), 0u);
}

}  // namespace
