#pragma once
// The playing screen's stack for the board displays' tests, as the game
// root builds it: the board container "GmBase" holding the stage map, the
// coloured grid and the line grid as its first three children, then the
// layers "lowgrnd" and "ovrgame"; above it in the root the tile cursor, the
// layer "ovrallgame" and the gameplay cover. The layers come from the game's
// layer table. Specks come from their pool (the speck fixture), the atlas
// "all" is loaded over a white page, time runs on the virtual clock, and
// traces are recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GridVale.h"
#include "Oper.h"
#include "core/Log.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/display/core/ColouredGrid.h"
#include "gridvale/display/core/CoverGameplay.h"
#include "gridvale/display/core/LineGrid.h"
#include "gridvale/display/core/StageMapDisplay.h"
#include "gridvale/display/indicative/TileCursor.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/LayerWiring.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/objpools/display/PLMidGameLootAward.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Texture.h"

namespace boardtest {

using gridvale::data::LiveData;
using kv::ol::vor::kelvar::display::KvDisplayBaseNaive;

class BoardTest : public entitytest::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        platform::Clock::setVirtual(true);
        platform::Timers::reset();
        Oper::noTrace = false;
        Oper::registerOutput([this](const std::string& line) { traces.push_back(line); });
        root = std::make_shared<platform::Sprite>();
        starling->stage().addChild(root);
        gmBase = std::make_shared<platform::Sprite>();
        gmBase->setName("GmBase");
        root->addChild(gmBase);
        map = std::make_shared<gridvale::display::core::StageMapDisplay>();
        grid = std::make_shared<gridvale::display::core::ColouredGrid>();
        lines = std::make_shared<gridvale::display::core::LineGrid>();
        gmBase->addChild(map);
        gmBase->addChild(grid);
        gmBase->addChild(lines);
        gmBase->addChild(lowgrnd);
        ovrgame = layer("ovrgame");
        gmBase->addChild(ovrgame);
        cursor = std::make_shared<gridvale::display::indicative::TileCursor>();
        root->addChild(cursor);
        ovrallgame = layer("ovrallgame");
        root->addChild(ovrallgame);
        cover = std::make_shared<gridvale::display::core::CoverGameplay>();
        root->addChild(cover);
    }

    void TearDown() override {
        for (auto* n : gridvale::objpools::display::PLGlbTrnNumAnim::inUse()) n->Destroy();
        for (auto* a : gridvale::objpools::display::PLMidGameLootAward::inUse()) a->Destroy();
        gridvale::mstrmnds::MstMndUnitPlacer::currPlacing.reset();
        ovrgame->Destroy();
        ovrallgame->Destroy();
        starling->stage().removeChild(root.get());
        root.reset();
        gmBase.reset();
        map.reset();
        grid.reset();
        lines.reset();
        cursor.reset();
        cover.reset();
        ovrgame.reset();
        ovrallgame.reset();
        gridvale::audio::BGMPlayer::reset();
        LiveData::tutorial_mode = false;
        LiveData::endless_mode = false;
        LiveData::assault_mode = false;
        LiveData::tutorial_alt_tc = false;
        LiveData::forced_fullyhide_currplace = false;
        LiveData::tutorial_exaddurated_glbtrnnumanim = false;
        GridVale::specificVersion = -1;
        for (int n = 1; n <= 8; ++n) *LiveData::colmodField("colmod_" + std::to_string(n)) = 0;
        Oper::registerOutput(nullptr);
        core::Log::setSink(nullptr);
        UnitTest::TearDown();
        platform::Timers::reset();
    }

    static std::shared_ptr<KvDisplayBaseNaive> layer(const char* name) {
        const auto* w = gridvale::events::LayerWiring::find(name);
        return std::make_shared<KvDisplayBaseNaive>(w->name, w->createdType, w->destroyingType);
    }

    // Time passes in steps of 1 ms: the platform's timers, then a frame.
    void wait(int ms) {
        for (int i = 0; i < ms; ++i) {
            platform::Clock::advanceMs(1);
            platform::Timers::update(platform::Clock::nowMs());
            starling->advanceTime(0.001);
        }
    }

    // The texture of a frame of atlas "all".
    static std::shared_ptr<platform::Texture> frameOf(const std::string& name) {
        return kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all")->getTexture(name);
    }

    static bool contains(const platform::DisplayObjectContainer& parent, const platform::DisplayObject* child) {
        for (int i = 0; i < parent.numChildren(); ++i)
            if (parent.getChildAt(i) == child) return true;
        return false;
    }

    std::shared_ptr<platform::Sprite> root;
    std::shared_ptr<platform::Sprite> gmBase;
    std::shared_ptr<gridvale::display::core::StageMapDisplay> map;
    std::shared_ptr<gridvale::display::core::ColouredGrid> grid;
    std::shared_ptr<gridvale::display::core::LineGrid> lines;
    std::shared_ptr<KvDisplayBaseNaive> ovrgame;
    std::shared_ptr<gridvale::display::indicative::TileCursor> cursor;
    std::shared_ptr<KvDisplayBaseNaive> ovrallgame;
    std::shared_ptr<gridvale::display::core::CoverGameplay> cover;
    std::vector<std::string> traces;
    std::vector<std::string> logged;
};

}  // namespace boardtest
