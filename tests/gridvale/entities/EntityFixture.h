#pragma once
// Shared set-up of the entity and pool tests: a started hub on the virtual
// clock, a fresh live state, the board layer "lowgrnd" wired to its pair of
// events as the game root wires it, and a record of the hub events a test
// listens to. As in the game, the board layers' adoptions release the
// deferred destruction queue (spent buffs, anti speck victims). Small
// entity classes of each kind stand in for the combatants: `Plain` (the
// defaults), `Hurtful` (a striker's collection and events), `Nowhere` (no
// collection) and `Seen`, a visual entity with an animated display that
// comes from its own pool `PLSeen`. The atlas "all" is loaded
// (its frame list over a white page), so the effects entities start have
// their frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Oper.h"
#include "Q.h"
#include "core/Value.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/display/core/AnimatedEntityDisplay.h"
#include "gridvale/entities/Entity.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/LayerWiring.h"
#include "gridvale/objpools/ObjPool.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/uui/WidgetFixture.h"
#include "kv/ol/vor/core/HubFixture.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"
#include "platform/app/Assets.h"
#include "platform/textures/AssetManager.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace entitytest {

using core::Value;
using gridvale::data::LiveData;
using gridvale::entities::Entity;
using gridvale::entities::VisualEntity;

struct Plain : Entity {};

struct Hurtful : Entity {
    std::string get_creationEvt() const override { return gridvale::events::EntityEvt::SKYOCCUPIER_CREATED; }
    std::string get_destroyingEvt() const override { return gridvale::events::EntityEvt::SKYOCCUPIER_DESTROYING; }
    std::vector<std::string> getCollectionTypes() const override { return {"h"}; }
};

struct Nowhere : Entity {
    std::vector<std::string> getCollectionTypes() const override { return {}; }
};

struct Seen;
struct PLSeen : gridvale::objpools::ObjPool<PLSeen, Seen> {
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

// A board member with an animated display, on the specks' events.
struct Seen : VisualEntity {
    int turnsHeard = 0;
    bool refuse = false;
    std::string get_creationEvt() const override { return gridvale::events::EntityEvt::LOWGRNDOCCUPIER_CREATED; }
    std::string get_destroyingEvt() const override { return gridvale::events::EntityEvt::LOWGRNDOCCUPIER_DESTROYING; }
    std::vector<std::string> getCollectionTypes() const override { return {"bm"}; }
    void onGlobalTurn() override {
        ++turnsHeard;
        VisualEntity::onGlobalTurn();
    }
    gridvale::display::core::AnimatedEntityDisplay* anim() const { return get_animDisplay(); }

protected:
    bool onCreate(const core::RecordPtr& args) override {
        if (Oper::getVar(args, "refuse", false).asBool()) return false;
        kind = Oper::getVar(args, "kind", 0).asInt();
        abbr = "SEEN";
        return VisualEntity::onCreate(args);
    }
    void setupDisplay() override {
        setDisplay(std::make_shared<gridvale::display::core::AnimatedEntityDisplay>(
            std::vector<std::string>{"e/protectees/PRINCE/idle/"}));
    }
    void returnToPool() override { PLSeen::dispose(this); }
};

struct Heard {
    std::string type;
    core::List args;
    core::Object* first = nullptr;  // the first argument as it was delivered
};

class EntityTest : public hubtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        static const auto all = widgettest::embeddedAtlas("all", false);
        kv::ol::vor::kelvar::asset::KvAssetsCache::initStarlingAssetManager(1, false);
        kv::ol::vor::kelvar::asset::KvAssetsCache::starlingAssetManager()->addAsset(
            "all", all, platform::AssetManager::AssetType::TextureAtlas);
        LiveData::current_level = 1;
        LiveData::pergame_reset();
        LiveData::perlv_reset();
        kv::ol::vor::kelvar::asset::KvAssetsCache::initStarlingAssetManager(1, false);
        kv::ol::vor::kelvar::asset::KvAssetsCache::starlingAssetManager()->addAsset(
            "all", framesOfAll(), platform::AssetManager::AssetType::TextureAtlas);
        const auto* wiring = gridvale::events::LayerWiring::find("lowgrnd");
        lowgrnd = std::make_shared<kv::ol::vor::kelvar::display::KvDisplayBase>(
            wiring->name, "bm", wiring->createdType, wiring->destroyingType, true, nullptr, wiring->sortRequestType,
            true, true, false, wiring->forceTopmostType);
        // As the game root does once its "lowgrnd" layer stands.
        gridvale::util::DestructionManager::releaseOnBoardAdoptions();
    }
    void TearDown() override {
        kv::ol::vor::kelvar::display::KvDisplayBase::setOnEntityAdopted(nullptr);
        for (Seen* s : PLSeen::inUse()) s->Destroy();
        lowgrnd->Destroy();
        lowgrnd.reset();
        kv::ol::vor::kelvar::asset::KvAssetsCache::Destroy();
        LiveData::current_level = 0;
        LiveData::pergame_reset();
        LiveData::perlv_reset();
        kv::ol::vor::kelvar::asset::KvAssetsCache::Destroy();
        HubTest::TearDown();
    }

    // Records every event of these types from here on.
    void listen(std::initializer_list<const char*> types) {
        for (const char* type : types)
            Oper::evtAlways(nullptr, type, core::Callback::raw(2, [this](const core::List& a) {
                                auto* e = a.at(0).as<kv::ol::vor::core::KvEvt>();
                                const core::ListPtr& args = a.at(1).asList();
                                heard.push_back({e->type(), args ? *args : core::List{},
                                                 args && !args->empty() ? args->front().asObject() : nullptr});
                                return Value();
                            }));
    }
    std::vector<std::string> heardTypes() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.type);
        return out;
    }

    static Seen* seen(core::RecordPtr args = core::makeRecord()) { return PLSeen::Create(args); }

    // The frames of the embedded atlas "all" over a white page (no decoding),
    // shared by every test of the program.
    static std::shared_ptr<platform::TextureAtlas> framesOfAll() {
        static std::shared_ptr<platform::TextureAtlas> all = std::make_shared<platform::TextureAtlas>(
            platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF),
            platform::Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml"));
        return all;
    }

    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayBase> lowgrnd;
    std::vector<Heard> heard;
};

inline bool inCollection(const std::string& name, const Q::IKvQueriable* object) {
    int n = 0;
    for (const auto& ref : Q::getCollection(name))
        if (ref.is(object)) ++n;
    return n == 1;
}

}  // namespace entitytest
