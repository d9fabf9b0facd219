#pragma once
// The HUD fixture with what the stock menu's tests add: a save store of the
// test's own in a fresh folder (the owned counts live there), the level
// flags the menu reads, saved and put back, and `frameOf`, the atlas frame
// an image shows.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "../midgame/HudFixture.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/StoreFixture.h"
#include "platform/scene/Image.h"

namespace stocktest {

using gridvale::data::LiveData;

class StockFixture : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        std::string folder = (std::filesystem::temp_directory_path() / "gridvale-stock-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        root_ = folder;
        setenv("XDG_DATA_HOME", root_.c_str(), 1);
        unsetenv("SAILFISH_PACKAGE");
        gridvale::util::DataStore::release();
        saved_ = {LiveData::endless_mode, LiveData::stockitems_limit, LiveData::issue_actiontiles,
                  LiveData::tut_stock_items};
        LiveData::endless_mode = false;
        LiveData::stockitems_limit = 4;
        LiveData::issue_actiontiles = -99;
    }
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        platform::Starling::unpauseGame();
        LiveData::endless_mode = saved_.endless;
        LiveData::stockitems_limit = saved_.limit;
        LiveData::issue_actiontiles = saved_.tiles;
        LiveData::tut_stock_items = saved_.tut;
        HudFixture::TearDown();
        gridvale::util::DataStore::release();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static std::string frameOf(const platform::DisplayObject* object) {
        auto* image = dynamic_cast<const platform::Image*>(object);
        if (!image || !image->texture()) return "";
        auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
        for (const auto& n : atlas->getNames(""))
            if (atlas->getTexture(n) == image->texture()) return n;
        return "?";
    }

private:
    struct {
        bool endless = false;
        int limit = 0, tiles = 0;
        std::vector<int> tut;
    } saved_;
    std::string root_;
    gridvale::test::SavedEnv xdg_{"XDG_DATA_HOME"};
    gridvale::test::SavedEnv package_{"SAILFISH_PACKAGE"};
};

}  // namespace stocktest
