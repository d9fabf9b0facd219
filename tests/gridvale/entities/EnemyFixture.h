#pragma once
// Shared set-up of the enemy and striker tests: the combatant fixture with
// the atlas "all" (frame names on a white page), the four enemy columns free, the flow count at 0 and the second wave in
// play (10 units a walk-in step), shortcuts that take enemies and strikers
// from their pools, a record of the ends of activities, and striker rows a
// test may change for its own case (put back at the end). Every enemy,
// striker and trail piece still out goes back at the end, strikers first.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gridvale/data/EnemiesData.h"
#include "gridvale/display/core/EnemyDisplay.h"
#include "gridvale/display/core/StrikerDisplay.h"
#include "gridvale/display/eyecandy/StrikerTrail.h"
#include "gridvale/entities/CombatFixture.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/ProtecteeMakingTileTarget.h"
#include "gridvale/objpools/display/PLStrikerTrail.h"
#include "gridvale/objpools/entities/PLEnemy.h"
#include "gridvale/objpools/entities/PLStriker.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/TextureAtlas.h"

namespace entitytest {

using gridvale::data::EnemiesData;
using gridvale::display::core::EnemyDisplay;
using gridvale::entities::Enemy;
using EnemyPool = gridvale::objpools::entities::PLEnemy;
using StrikerPool = gridvale::objpools::entities::PLStriker;

class EnemyTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        using kv::ol::vor::kelvar::asset::KvAssetsCache;
        KvAssetsCache::initStarlingAssetManager(1, false);
        static const auto all = std::make_shared<platform::TextureAtlas>(
            platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF),
            platform::Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml"));
        KvAssetsCache::starlingAssetManager()->addAsset("all", all, platform::AssetManager::AssetType::TextureAtlas);
        LiveData::unoccupied_enemy_positions.assign(4, true);
        LiveData::flowactivity_count = 0;
        LiveData::current_enemy_wave = 2;
        Oper::evtAlways(nullptr, GameFlowEvt::ACTIVITY_FLOW_ENDED, core::Callback::raw(2, [this](const core::List& a) {
                            const core::ListPtr& args = a.at(1).asList();
                            if (args && !args->empty() && args->front() == Value(true)) ++activitiesEnded;
                            return Value();
                        }));
    }
    // How long an enemy's clip runs once (the caster's "in" and "out" at 16 fps).
    static int clipMs(Enemy* e, const std::string& suffix, int fps = 16) {
        auto* clip = e->get_anim() ? e->get_anim()->clip(e->genSelfId(suffix)) : nullptr;
        return clip ? static_cast<int>(clip->numFrames()) * 1000 / fps + 20 : 0;
    }
    void TearDown() override {
        for (AStriker* s : StrikerPool::inUse()) s->Destroy();
        for (Enemy* e : EnemyPool::inUse()) e->Destroy();
        for (auto* t : gridvale::objpools::display::PLStrikerTrail::inUse()) t->Destroy();
        for (auto& [key, value] : savedFields) {
            auto row = StrikersData::StrikersDataShim().record(key.first);
            if (value.has_value()) row->set(key.second, *value);
            else row->remove(key.second);
        }
        savedFields.clear();
        LiveData::flowactivity_count = 0;
        LiveData::current_enemy_wave = 0;
        LiveData::forceNextUnitToBe = 0;
        kv::ol::vor::kelvar::asset::KvAssetsCache::Destroy();
        CombatTest::TearDown();
    }

    // An enemy of the kind in the column, placed at once unless `extra` says.
    static Enemy* enemy(int kind, int column, std::initializer_list<core::Record::Field> extra = {}) {
        auto args = core::makeRecord({{"kind", kind}, {"tileX", column}, {"immediateInit", true}});
        for (const auto& [k, v] : extra) args->set(k, v);
        return EnemyPool::Create(args);
    }
    static Enemy* enemy(core::RecordPtr args) { return EnemyPool::Create(std::move(args)); }

    // A launched striker from the pool.
    static AStriker* launch(int kind, core::Object* issuer, core::Object* target,
                            std::initializer_list<core::Record::Field> extra = {}) {
        auto args = core::makeRecord({{"kind", kind}, {"issuer", Value(issuer)}, {"target", Value(target)}});
        for (const auto& [k, v] : extra) args->set(k, v);
        return StrikerPool::Create(args);
    }

    // Sets a field of a striker row for this test only.
    void setRow(int kind, const std::string& field, const Value& value) {
        auto row = StrikersData::StrikersDataShim().record(kind);
        const auto key = std::make_pair(kind, field);
        if (!savedFields.count(key))
            savedFields[key] = row->has(field) ? std::optional<Value>(row->get(field)) : std::nullopt;
        row->set(field, value);
    }

    static int strikersOut() { return static_cast<int>(StrikerPool::inUse().size()); }

    int activitiesEnded = 0;
    std::map<std::pair<int, std::string>, std::optional<Value>> savedFields;
};

// A completion callback that counts its calls and keeps their arguments.
struct Completion {
    std::vector<Value> calls;
    core::Callback cb() {
        return core::Callback::raw(1, [this](const core::List& a) {
            calls.push_back(a.empty() ? Value() : a[0]);
            return Value();
        });
    }
};

}  // namespace entitytest
