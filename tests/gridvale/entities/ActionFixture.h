#pragma once
// Shared set-up of the speck action tests: the combatant fixture, `Foe`, an
// enemy from its own pool with the flags the specks' target choice reads,
// a count of the actions ended, and helpers that run an action's steps on
// the virtual clock: the proc frame, the striker's completion (taken from
// the striker the action launched, which is then put away so that nothing
// else completes it) and the waits after it. Every foe and striker still
// out goes back at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridvale/data/UnitActionsData.h"
#include "gridvale/entities/CombatFixture.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/TextureAtlas.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/objpools/entities/PLStriker.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"

namespace entitytest {

using gridvale::entities::Enemy;
using gridvale::objpools::entities::PLStriker;

struct Foe;
struct PLFoe : gridvale::objpools::ObjPool<PLFoe, Foe> {
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

// An enemy in the row above the board, set up straight from its record.
struct Foe : Enemy {
    gridvale::display::core::AnimatedEntityDisplay* anim() const { return get_animDisplay(); }

protected:
    bool onCreate(const core::RecordPtr& args) override {
        static int made = 0;
        if (getId().empty()) setId("foe" + std::to_string(++made));
        kind = Oper::getVar(args, "kind", 1).asInt();
        set_hpOrig(Oper::getVar(args, "hp", 10).asInt());
        set_hp(Oper::getVar(args, "hp", 10).asInt());
        isQueryTargetable = Oper::getVar(args, "targetable", true).asBool();
        isQueryTargetableByHiddenSeers = Oper::getVar(args, "seen", false).asBool();
        isCharged = Oper::getVar(args, "charged", false).asBool();
        randomChoiceIndex = Oper::getVar(args, "chosen", 0).asInt();
        const bool ok = ActiveEntity::onCreate(args);
        placed = Oper::getVar(args, "placed", true).asBool();
        return ok;
    }
    void setupDisplay() override { setDisplay(std::make_shared<gridvale::display::core::AnimatedEntityDisplay>(std::vector<std::string>{})); }
    void returnToPool() override { PLFoe::dispose(this); }
};

class ActionTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        wasVirtual_ = platform::Clock::isVirtual();
        platform::Clock::setVirtual(true);
        platform::Timers::reset();
        // Strikers fly with their own pictures: a blank sheet with the game's frames.
        using kv::ol::vor::kelvar::asset::KvAssetsCache;
        KvAssetsCache::initStarlingAssetManager(1, false);
        static const auto all = std::make_shared<platform::TextureAtlas>(
            platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF),
            platform::Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml"));
        KvAssetsCache::starlingAssetManager()->addAsset("all", all, platform::AssetManager::AssetType::TextureAtlas);
        Oper::evtAlways(nullptr, GameFlowEvt::UNITACTIONING_ENDED, core::Callback::raw(0, [this](const core::List&) {
                            ++ended;
                            return Value();
                        }));
    }
    void TearDown() override {
        for (Foe* f : PLFoe::inUse()) f->Destroy();
        putStrikersAway();
        platform::Timers::reset();
        platform::Clock::setVirtual(wasVirtual_);
        CombatTest::TearDown();
    }

    static Foe* foe(std::initializer_list<core::Record::Field> fields = {}) {
        auto args = core::makeRecord({{"tileX", 1}, {"tileY", -1}});
        for (const auto& [k, v] : fields) args->set(k, v);
        return PLFoe::Create(args);
    }
    // Every striker still out, put away (whether or not its own Destroy does that).
    static void putStrikersAway() {
        for (AStriker* s : PLStriker::inUse()) s->Destroy();
        for (AStriker* s : PLStriker::inUse()) PLStriker::dispose(s);
    }
    // The one striker out, or nullptr.
    static AStriker* launched() {
        const auto out = PLStriker::inUse();
        return out.size() == 1 ? out.front() : nullptr;
    }
    // The launched striker's completion, the striker put away first.
    static core::Callback takeCompletion() {
        AStriker* s = launched();
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        core::Callback done = s->onDone;
        putStrikersAway();
        return done;
    }
    // Time on the virtual clock for both the juggler and the plain timers.
    void advance(int ms) {
        for (int t = 0; t < ms; t += 10) {
            frame(10);
            platform::Clock::advanceMs(10);
            platform::Timers::update(platform::Clock::nowMs());
        }
    }
    // The time from the action's start to its striker.
    static int procMs(Unit* u) { return u->anim()->getProcAnimFrameMs(u->get_animProcFrame()); }

    // From the start of an action to its striker's completion: the proc
    // frame passes and the striker reports itself done.
    void strikeAndReport(Unit* u) {
        advance(procMs(u) + 10);
        core::Callback done = takeCompletion();
        if (done) done(false);
    }

    int ended = 0;

private:
    bool wasVirtual_ = false;
};

}  // namespace entitytest
