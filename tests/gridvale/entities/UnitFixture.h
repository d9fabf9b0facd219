#pragma once
// Shared set-up of the speck tests: the entity fixture plus the board's
// occupancy map, a level of stage 1 in play, the sounds played, a save store of the
// test's own in a fresh folder (the creation counters count there), and a
// shortcut that takes a speck from its pool. Every speck still out goes back
// at the end.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/display/core/UnitDisplay.h"
#include "gridvale/entities/EntityFixture.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/StoreFixture.h"

namespace entitytest {

using gridvale::data::UnitsData;
using gridvale::entities::Unit;
using gridvale::objpools::entities::PLUnit;

class UnitTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        mapper = std::make_unique<gridvale::mstrmnds::MstMndMapper>();
        gridvale::mstrmnds::MstMndMapper::freeTilesCount = 36;
        LiveData::current_stage = 1;
        LiveData::total_game_interaction_disabled = false;  // a level in play
        std::string folder = (std::filesystem::temp_directory_path() / "gridvale-units-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        storeRoot = folder;
        setenv("XDG_DATA_HOME", storeRoot.c_str(), 1);
        unsetenv("SAILFISH_PACKAGE");
        gridvale::util::DataStore::release();
        gridvale::util::DestructionManager::reset();
        gridvale::util::GameStateUtil::capturesTaken = 0;
        gridvale::audio::SFXPlayer::output = [this](const std::string& name) { sounds.push_back(name); };
        core::Random::game().script({});
    }
    void TearDown() override {
        for (Unit* u : PLUnit::inUse()) u->Destroy();
        gridvale::audio::SFXPlayer::output = nullptr;
        gridvale::util::DestructionManager::reset();
        mapper.reset();
        LiveData::current_stage = 0;
        EntityTest::TearDown();
        gridvale::util::DataStore::release();
        std::error_code ec;
        std::filesystem::remove_all(storeRoot, ec);
    }

    // A speck of the kind on the tile, placed at once unless `extra` says.
    static Unit* make(int kind, int x, int y, std::initializer_list<core::Record::Field> extra = {}) {
        auto args = core::makeRecord({{"kind", kind}, {"tileX", x}, {"tileY", y}});
        for (const auto& [k, v] : extra) args->set(k, v);
        return PLUnit::Create(args);
    }
    static Unit* make(core::RecordPtr args) { return PLUnit::Create(std::move(args)); }

    std::unique_ptr<gridvale::mstrmnds::MstMndMapper> mapper;
    std::vector<std::string> sounds;

private:
    gridvale::test::SavedEnv xdg_{"XDG_DATA_HOME"};
    gridvale::test::SavedEnv package_{"SAILFISH_PACKAGE"};
    std::string storeRoot;
};

}  // namespace entitytest
