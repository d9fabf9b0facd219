// The atlas "all" is dropped for the menus and loaded again for the next
// level: the board displays draw from the new atlas once that level starts,
// and nothing of theirs is left on the disposed one.

#include <gtest/gtest.h>

#include "gridvale/display/BoardFixture.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"

namespace boardtest {
namespace {

using gridvale::data::UnitsData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using kv::ol::vor::kelvar::asset::KvAssetsCache;

class AtlasSwapTest : public BoardTest {
protected:
    static void load(const std::shared_ptr<platform::TextureAtlas>& atlas) {
        KvAssetsCache::starlingAssetManager()->addAsset("all", atlas, platform::AssetManager::AssetType::TextureAtlas);
    }
    void startLevel(int stage) {
        LiveData::current_stage = stage;
        Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        Oper::dis(GameFlowEvt::LEVEL_SETSTAGEMAP);
        Oper::dis(GameFlowEvt::LEVEL_BEGIN);
        LiveData::linecast_last_pos_x = 2;
        LiveData::linecast_last_pos_y = 2;
        LiveData::linecast_last_up = LiveData::linecast_last_right = LiveData::linecast_last_down =
            LiveData::linecast_last_left = 5;
        Oper::dis(UICmdEvt::LINE_CASTED);
        Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    }
    // Every texture the board displays draw.
    std::vector<std::shared_ptr<platform::Texture>> drawn() const {
        std::vector<std::shared_ptr<platform::Texture>> out{map->texture(), cursor->texture(), cover->texture()};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) out.push_back(grid->tileAt(x, y)->texture());
        for (auto* l : {lines->line_up(), lines->line_right(), lines->line_down(), lines->line_left()})
            out.push_back(l->inner().texture());
        return out;
    }
};

TEST_F(AtlasSwapTest, TheNextLevelDrawsFromTheAtlasLoadedAgain) {
    auto first = widgettest::embeddedAtlas("all", false);
    load(first);
    make(UnitsData::SK_ROGUE, 1, 1);
    startLevel(1);
    for (const auto& t : drawn()) {
        ASSERT_TRUE(t);
        EXPECT_EQ(t->root(), first->texture()->root());
    }

    // Back to the menus: the atlas goes; then the next level loads it again.
    KvAssetsCache::disposeAtlasTexture("all");
    EXPECT_TRUE(first->texture()->root()->disposed());
    auto second = widgettest::embeddedAtlas("all", false);
    load(second);
    startLevel(2);
    for (const auto& t : drawn()) {
        ASSERT_TRUE(t);
        EXPECT_EQ(t->root(), second->texture()->root());
        EXPECT_TRUE(t->alive());
    }
    EXPECT_EQ(grid->tileAt(1, 1)->texture(), second->getTexture("e/lineagetiles/specific/2/ROGUE"));
}

}  // namespace
}  // namespace boardtest
