// The busiest frame of the board: the stage map, the coloured grid with a
// lineage tile under every speck, the four line-action strips, a full board
// of specks, four enemies and two protectees (their atlas frames, as their
// displays will show them), the tile cursor, the gameplay cover half up and
// six flying numbers, all from the embedded atlas "all", drawn by the GL ES
// renderer. Reports CPU time per frame and draw calls.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "Oper.h"
#include "Q.h"
#include "core/Log.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/display/core/ColouredGrid.h"
#include "gridvale/display/core/CoverGameplay.h"
#include "gridvale/display/core/LineGrid.h"
#include "gridvale/display/core/StageMapDisplay.h"
#include "gridvale/display/indicative/TileCursor.h"
#include "gridvale/events/GameEventClasses.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/LayerWiring.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"
#include "platform/app/Assets.h"
#include "platform/events/EventDispatcher.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Starling.h"
#include "platform/textures/AssetManager.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/TextureAtlas.h"

namespace {

// Builds one still board by hand, then times nothing but drawing it. The scene is put together
// through the game's static state: the asset cache holds the atlas, LiveData holds the stage and
// line cast values, and Oper sends the events the displays react to. Services come first, then
// displays, then events, then the pictures and values set by hand. Time moves on once before the
// loop, so each timed frame draws the same stage at 480 by 720. Teardown then clears the shared
// state for whatever runs next in the process.
constexpr int kW = 480, kH = 720;
using gridvale::data::LiveData;

// Looks the atlas up in the cache under "all", so it works only after the benchmark has added the
// atlas there. Position is in the parent's coordinates.
std::shared_ptr<platform::Image> framed(const std::string& name, double x, double y, double scale = 1) {
    auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
    auto img = std::make_shared<platform::Image>(atlas->getTexture(name));
    img->setX(x);
    img->setY(y);
    img->setScale(scale);
    return img;
}

void BM_BusiestBoardFrame(benchmark::State& state) {
    std::string why;
    // Made outside the inner block so that the context outlives the renderer, textures and
    // displays declared inside it. Without a context the run is skipped before any global state is
    // touched.
    auto gl = platform::GlContext::create(kW, kH, &why);
    if (!gl) {
        state.SkipWithError(("no GL ES 2 context: " + why).c_str());
        return;
    }
    // Silences logging so that writing messages costs no measured time; the null sink at the end
    // undoes this.
    core::Log::setSink([](core::Log::Level, std::string_view) {});
    {
        platform::Starling starling;
        Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
        Oper::initKvEvtKingpin();
        gridvale::events::GameEventClasses::registerAll();
        kv::ol::vor::kelvar::asset::KvAssetsCache::initStarlingAssetManager(1, false);
        auto atlas = std::make_shared<platform::TextureAtlas>(
            platform::Texture::fromAsset("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.png"),
            platform::Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml"));
        // The key must stay "all", the name framed() asks for.
        kv::ol::vor::kelvar::asset::KvAssetsCache::starlingAssetManager()->addAsset(
            "all", atlas, platform::AssetManager::AssetType::TextureAtlas);
        LiveData::current_stage = 2;
        LiveData::in_active_play = true;
        if (!LiveData::activeGlbTrnNumAnims) LiveData::activeGlbTrnNumAnims = core::makeList();

        platform::Stage& stage = starling.stage();
        auto root = std::make_shared<platform::Sprite>();
        root->setX(80);
        root->setY(60);
        stage.addChild(root);
        auto gmBase = std::make_shared<platform::Sprite>();
        root->addChild(gmBase);
        auto map = std::make_shared<gridvale::display::core::StageMapDisplay>();
        auto grid = std::make_shared<gridvale::display::core::ColouredGrid>();
        auto lines = std::make_shared<gridvale::display::core::LineGrid>();
        gmBase->addChild(map);
        gmBase->addChild(grid);
        gmBase->addChild(lines);
        // Children draw in the order they are added, so specks and characters here lie over the
        // map, grid and strips, while the cursor, number layer and cover, added to root later, lie
        // over them.
        auto lowgrnd = std::make_shared<platform::Sprite>();
        gmBase->addChild(lowgrnd);
        auto cursor = std::make_shared<gridvale::display::indicative::TileCursor>();
        root->addChild(cursor);
        const auto* w = gridvale::events::LayerWiring::find("ovrallgame");
        auto ovrallgame = std::make_shared<kv::ol::vor::kelvar::display::KvDisplayBaseNaive>(
            w->name, w->createdType, w->destroyingType);
        root->addChild(ovrallgame);
        auto cover = std::make_shared<gridvale::display::core::CoverGameplay>();
        root->addChild(cover);

        // Sent only once the displays exist, since a listener created later would miss them, and
        // after current_stage is set.
        Oper::dis(gridvale::events::GameFlowEvt::LEVEL_SETSTAGEMAP);
        Oper::dis(gridvale::events::GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        // A lineage tile under every speck: the tiles as the specks' events leave them.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                // Lineages run from 1 to 8, so the tables below take lineage - 1. At x = 3, y = 4
                // the sum is 11, the remainder 3 and the lineage 4, which picks WARMONGER.
                const int lineage = 1 + (x + 2 * y) % 8;
                platform::Image* tile = grid->tileAt(x, y);
                tile->setTexture(atlas->getTexture("e/lineagetiles/" + gridvale::data::LineageTypes::abbr(lineage)));
                tile->setAlpha(gridvale::display::core::ColouredGrid::stage_lineages[lineage - 1][1]);
                const char* specks[] = {"MAGICAL", "RANGED", "ROGUE", "WARMONGER", "MACABRE", "WISE", "LAWMEN",
                                        "MUSICAL"};
                const auto frames = atlas->getNames(std::string("e/specks/SK_") + specks[lineage - 1]);
                if (!frames.empty())
                    lowgrnd->addChild(framed(frames.front(), 4 + 52 * x + 26, 106 + 52 * y + 26));
            }
        // LINE_CASTED is sent without data, so the cast's origin and its reach in each direction
        // must be in LiveData beforehand.
        LiveData::linecast_last_pos_x = 2;
        LiveData::linecast_last_pos_y = 3;
        LiveData::linecast_last_up = LiveData::linecast_last_right = LiveData::linecast_last_down =
            LiveData::linecast_last_left = 5;
        Oper::dis(gridvale::events::UICmdEvt::LINE_CASTED);
        // Four enemies and two protectees on their first idle frames.
        int placed = 0;
        for (const auto& [prefix, count] : {std::pair<std::string, int>{"e/enemies/", 4}, {"e/protectees/", 2}}) {
            std::string lastKind;
            int left = count;
            for (const std::string& name : atlas->getNames(prefix)) {
                const auto idle = name.find("/idle/");
                // Keeps one picture per kind, the kind being the path before "/idle/". Comparing
                // with just the previous kind relies on a kind's names being adjacent in the list.
                if (idle == std::string::npos || name.substr(0, idle) == lastKind) continue;
                lastKind = name.substr(0, idle);
                // The count carries on from enemies to protectees: 0 to 3 fill the upper row at x
                // = 40, 110, 180 and 250, and 4 and 5 start the lower row at 40 and 110.
                const int n = placed++;
                lowgrnd->addChild(framed(name, 40 + 70 * (n % 4), n < 4 ? 40 : 330));
                if (--left == 0) break;
            }
        }
        cursor->setVisible(true);
        // The corner of tile (2, 3), at 108, 262 within root; specks add 26 more to reach the
        // tile's centre.
        cursor->setX(4 + 52 * 2);
        cursor->setY(106 + 52 * 3);
        Oper::dis(gridvale::events::UICmdEvt::COVER_OVRGAME_SHOW);
        // Set after the show event, so that the handler's immediate changes cannot replace it.
        cover->setAlpha(0.35);
        for (int i = 0; i < 6; ++i)
            gridvale::objpools::display::PLGlbTrnNumAnim::Create(
                core::makeRecord({{"x", 60 + 40 * i}, {"y", 300}, {"amnt", 3 + i}}));
        // Carries the running animations 0.3 s in, outside the timed loop.
        starling.advanceTime(0.3);

        platform::Renderer renderer;
        // Only drawing and swapping are timed. There is no glFinish, so work the driver still has
        // queued is not waited for.
        for (auto _ : state) {
            renderer.render(stage, kW, kH);
            gl->swapBuffers();
        }
        state.counters["draw_calls"] = renderer.drawCount();
        // Map, 36 tiles, 4 strips, the lowgrnd pictures, cursor, cover and 6 numbers. With 36
        // specks and 6 characters found, that makes 91. The fixed terms must follow any change to
        // the scene.
        state.counters["objects"] = 1 + 36 + 4 + lowgrnd->numChildren() + 1 + 1 + 6;

        // The numbers and displays go before the asset cache and the event services they were
        // built on.
        for (auto* n : gridvale::objpools::display::PLGlbTrnNumAnim::inUse()) n->Destroy();
        ovrallgame->Destroy();
        stage.removeChildren(0, -1, true);
        kv::ol::vor::kelvar::asset::KvAssetsCache::Destroy();
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        Q::reset();
    }
    core::Log::setSink(nullptr);
}
BENCHMARK(BM_BusiestBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
