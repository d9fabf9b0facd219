// Sections: boot; atlases and fonts; layers; loading; menu; resume; input
// and flash; tests' seams.

#include "GridVale.h"

#include <cmath>
#include <stdexcept>

#include "Main.h"
#include "Oper.h"
#include "core/CompilerAlarms.h"
#include "core/Log.h"
#include "core/Num.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/GameEventClasses.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/LayerWiring.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/events/UICmdInput.h"
#include "gridvale/mstrmnds/MstMndGameFlow.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/uui/endoflvscrn/UIWinLossScreen.h"
#include "gridvale/uui/informational/MergeResultDisplay.h"
#include "gridvale/uui/informational/NoActsLeftDisplay.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/uui/midgame/UIExpTargetsInfo.h"
#include "gridvale/uui/midgame/UIGamePalletDisplay.h"
#include "gridvale/uui/midgame/UIMenuBtn.h"
#include "gridvale/uui/midgame/UINewTargetsInfo.h"
#include "gridvale/uui/midgame/UIPauseMenu.h"
#include "gridvale/uui/midgame/UIScareAgainDisplay.h"
#include "gridvale/uui/midgame/UIStockBtn.h"
#include "gridvale/uui/midgame/UIUndoBtn.h"
#include "gridvale/uui/midgame/UIWaveInfo.h"
#include "gridvale/uui/midgame/infooverlays/UIEnemyInfoOverlay.h"
#include "gridvale/uui/midgame/infooverlays/UIProtecteeInfoOverlay.h"
#include "gridvale/uui/midgame/infooverlays/UIUnitInfoOverlay.h"
#include "gridvale/uui/stock/UIStockMenu.h"
#include "gridvale/uui/transitional/LvIntroDisplay.h"
#include "gridvale/uui/transitional/UILvLoadScreen.h"
#include "gridvale/util/CoreUtil.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameSettings.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/GameUtil.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "gridvale/util/DestructionManager.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/fonts/KvFontRegsiter.h"
#include "kv/ol/vor/kelvar/util/KvUtil.h"
#include "platform/app/Assets.h"
#include "platform/app/Timers.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchEvent.h"
#include "platform/scene/Starling.h"
#include "platform/textures/AssetManager.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"
#include "platform/textures/TextureSmoothing.h"
// Last: these folders' namespaces are called "core" (see their headers).
#include "gridvale/core/PlayableLevel.h"
#include "gridvale/display/core/ColouredGrid.h"
#include "gridvale/display/core/CoverGameplay.h"
#include "gridvale/display/core/LineGrid.h"
#include "gridvale/display/core/LvAnimInBg.h"
#include "gridvale/display/core/StageMapDisplay.h"
#include "gridvale/display/indicative/TileCursor.h"

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::util::GameStateUtil;
using kv::ol::vor::kelvar::asset::KvAssetsCache;
using kv::ol::vor::kelvar::display::KvDisplayBase;
using kv::ol::vor::kelvar::display::KvDisplayBaseNaive;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;
using kv::ol::vor::kelvar::fonts::KvFontRegsiter;

namespace {

// The caller of the stage flash's timed calls: a key of its own, so that a
// new flash can cancel the pending step of the running one.
class GridValeStageFlash : public ::core::Object {};

// The three masterminds are made by setupMasterMinds and dropped by ForTests::reset. The flash
// object carries no data: Oper only needs its address as the owner under which the flash's timed
// steps are filed and removed.
struct Shell {
    std::unique_ptr<gridvale::mstrmnds::MstMndMapper> mapper;
    std::unique_ptr<gridvale::mstrmnds::MstMndUnitPlacer> placer;
    std::unique_ptr<gridvale::mstrmnds::MstMndGameFlow> gameFlow;
    std::shared_ptr<GridValeStageFlash> flash = std::make_shared<GridValeStageFlash>();
    // Goes up by one with each flashStage and each ForTests::reset. A flash step carries the
    // number it was started with and does nothing once this one has moved on.
    int flashGeneration = 0;
};

// Lives for the whole run and is never destroyed: the masterminds it holds
// reach the hub, which may be gone when the program's statics are torn down.
Shell& shell() {
    // A local static pointer, so the object is made at the first call and no destructor of it is
    // registered for the program's exit.
    static Shell* s = new Shell;
    return *s;
}

// Builds the packed name of an atlas file, where the atlas name appears twice, first in capitals:
// "intro" with "xml" gives "assets/atlases/gridvale.consts.Kv_SPRSH_INTRO_intro.xml". The cast to
// unsigned char is needed because std::toupper is undefined for negative values.
std::string atlasAsset(const std::string& name, const std::string& ext) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "assets/atlases/gridvale.consts.Kv_SPRSH_" + upper + "_" + name + "." + ext;
}

// One bitmap font to register: its XML is a file of its own, while its glyph page is a region
// inside an atlas. An empty style is the font's plain form; the same XML can appear twice with
// another page, as 04b11Nums does for its 04b11Score style.
struct FontRow {
    const char* font;
    const char* style;
    const char* file;
    const char* page;
};

// The fonts whose glyph pages lie in the named atlas. Any other name, the empty one included,
// gives the empty list, so registerFonts can pass the "no previous atlas" of a boot without a
// special case. The lists are static, so the returned reference stays valid.
const std::vector<FontRow>& fontsOf(const std::string& atlas) {
    static const std::vector<FontRow> all = {
        {"kro65", "", "assets/fonts/100_gridvale.consts.KvIMPORTS_fntxml_kro65.xml", "ui/fonts/kro65"},
        {"04b11", "", "assets/fonts/90_gridvale.consts.KvIMPORTS_fntxml_04b11.xml", "ui/fonts/04b11"},
        {"04b11Nums", "", "assets/fonts/91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums.xml", "ui/fonts/04b11Nums"},
        {"04b11Nums", "04b11Score", "assets/fonts/91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums.xml",
         "ui/fonts/04b11Score"},
        {"13px", "", "assets/fonts/94_gridvale.consts.KvIMPORTS_fntxml_13px.xml", "ui/fonts/13px"},
        {"11px16", "", "assets/fonts/92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml", "ui/fonts/11px16"},
        {"KroTS1", "", "assets/fonts/95_gridvale.consts.KvIMPORTS_fntxml_KroTS1.xml", "ui/fonts/KroTS1"},
        {"KroTS2", "", "assets/fonts/96_gridvale.consts.KvIMPORTS_fntxml_KroTS2.xml", "ui/fonts/KroTS2"},
        {"KroTS3", "", "assets/fonts/97_gridvale.consts.KvIMPORTS_fntxml_KroTS3.xml", "ui/fonts/KroTS3"},
        {"KroTS4", "", "assets/fonts/98_gridvale.consts.KvIMPORTS_fntxml_KroTS4.xml", "ui/fonts/KroTS4"},
        {"LineActIn", "", "assets/fonts/99_gridvale.consts.KvIMPORTS_fntxml_LineActIn.xml", "ui/fonts/LineActIn"},
        {"11px3", "", "assets/fonts/93_gridvale.consts.KvIMPORTS_fntxml_11px3.xml", "ui/fonts/11px3"},
    };
    static const std::vector<FontRow> intro = {
        {"11px16", "11px16intro", "assets/fonts/92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml", "fonts/11px16intro"},
    };
    static const std::vector<FontRow> none;
    return atlas == "all" ? all : atlas == "intro" ? intro : none;
}

bool isTutorialLevel(int level) {
    for (int t : gridvale::consts::VUNDERTHEHOOD::lvs_tutorial)
        if (t == level) return true;
    return false;
}

}  // namespace

// --- Boot ------------------------------------------------------------------

GridVale::GridVale() {
    // While this is false, listLoadSteps puts the steps that build the game's layers in front of a
    // level's own steps.
    hasInitedGameBase = false;
    // Milliseconds between two loading steps; loadLvNextBit hands it to the timer.
    load_pause = 50;
    addEventListener(platform::Event::ADDED_TO_STAGE, ::core::Callback::method(this, &GridVale::onAddedToStage));
}

// The pointer is cleared only if it names this object: a second GridVale gets as far as the throw
// in init, and its destruction must leave the first one registered.
GridVale::~GridVale() {
    endLife();
    if (instance_ == this) instance_ = nullptr;
}

// The ids loadLv accepts as levels. The gaps matter: 37 and 67, the numbers following the last
// level of a run, are not levels, so a "next level" that runs past an end is caught in loadLv.
bool GridVale::isGameLevelId(int id) {
    return (id >= 1 && id <= 36) || id == 66 || id == 77 || id == 78 || (id >= 96 && id <= 99) ||
           (id >= 201 && id <= 220) || (id >= 301 && id <= 320);
}

bool GridVale::isKnownAtlas(const std::string& name) {
    return name == "all" || name == "cs" || name == "extra" || name == "intro" || name == "tut";
}

void GridVale::onAddedToStage() {
    // The set-up must run once in an object's life, even if it is added to a stage again or the
    // event comes twice.
    if (inited_) return;
    inited_ = true;
    removeEventListener(platform::Event::ADDED_TO_STAGE, ::core::Callback::method(this, &GridVale::onAddedToStage));
    init();
}

// The order matters: setupRequired reads the stored level, and registerEmbeddedTextures chooses
// the atlas by it. That last call also runs the rest of the boot through init_pt2, so anything
// added after it would run when the menu or the resume has already begun.
void GridVale::init() {
    if (instance_) throw std::runtime_error("Singleton");
    instance_ = this;
    setX(xOffset);
    setY(yOffset);
    platform::Starling::pauseGame();
    setupRequired();
    registerEvents();
    registerEmbeddedTextures();
}

// Reads the count defensively: a missing entry, one that is not an integer, or a negative one
// counts as no failure.
int GridVale::failedResumes() {
    const ::core::Value n = gridvale::util::DataStore::peek(resume_fails_key);
    return n.isInt() && n.asInt() > 0 ? n.asInt() : 0;
}

// Writes only when there is a count to forget, which spares the store a write on the usual start.
void GridVale::forgetFailedResumes() {
    if (failedResumes() != 0) gridvale::util::DataStore::Put(resume_fails_key, 0);
}

// Decides at start-up what becomes of a level whose rebuild did not finish last time; true means
// it was dropped. The marker is set by initGameStateResume before the rebuild and cleared by
// beginResumedLevel after it, so finding it set means the program ended in between. Were
// resume_attempts 3, the first two failures would store the counts 1 and 2 and try again, and the
// third would drop the level.
bool GridVale::dropFailedResume() {
    using gridvale::util::DataStore;
    if (!DataStore::peek(resume_marker_key).asBool()) return false;
    // The last start began to rebuild the level and never finished: killed
    // while it rebuilt, or a fault in the rebuild that ended the program.
    const int failed = failedResumes() + 1;
    if (failed < resume_attempts) {
        ::core::Log::warn("the last start did not finish rebuilding its unfinished level: it is rebuilt again");
        // The marker first: a kill between the two writes forgets this
        // failure rather than counting one that did not happen.
        DataStore::Put(resume_marker_key, false);
        DataStore::Put(resume_fails_key, failed);
        return false;
    }
    ::core::Log::warn("the last " + std::to_string(failed) +
                      " starts did not finish rebuilding their unfinished level: the level is dropped");
    // The record goes first. If the program ends before the marker is cleared, the next start
    // finds the marker and the old count, comes to this branch again and finishes the job.
    GameStateUtil::clearFullCurrState();
    DataStore::Put(resume_marker_key, false);
    forgetFailedResumes();
    return true;
}

void GridVale::setupRequired() {
    LiveData::perinstance_reset();
    platform::setDefaultTextureSmoothing(platform::TextureSmoothing::NONE);
    // The shared dispatcher is put in place here, ahead of the layers and masterminds, which are
    // built later in the boot and talk through Oper.
    Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
    Oper::initKvEvtKingpin();
    // Must come before the record is read on the next line, or a level that has just been dropped
    // would still be resumed in this run.
    dropFailedResume();
    unfinishedGameState = GameStateUtil::unfinishedGameState();
    // Nothing to rebuild: no count of failed rebuilds carries over to the
    // next stored level.
    if (!unfinishedGameState) forgetFailedResumes();
}

void GridVale::registerEvents() { gridvale::events::GameEventClasses::registerAll(); }

// Reports the failure and returns, without throwing: each caller has to return right after it, so
// that no menu or level is built on missing atlases or fonts.
void GridVale::failBoot(const std::string& what) {
    bootFailed_ = true;
    ::core::Log::error("start-up stopped: " + what);
    platform::Starling::showFatalErrorMsg("The game could not start: " + what +
                                          "\nPlease quit the app and re-launch.");
}

// The second half of the boot, reached once both atlases are in. Fonts come first because the
// screens use them, and the masterminds are made before initer builds the menu or resumes a level.
void GridVale::init_pt2() {
    try {
        // The argument true keeps registerFonts from going on to loadLvNextBit, as no level load
        // is running during the boot.
        registerFonts(true);
    } catch (const std::exception& e) {
        failBoot(e.what());
        return;
    }
    LiveData::pergame_reset();
    setupMasterMinds();
    // Starts before initer, because initGameStateResume looks at loadingExternalData to decide
    // whether it has to wait.
    attemptToLoadWavesData();
    initer();
}

void GridVale::setupMasterMinds() {
    Shell& s = shell();
    // In each of these lines the new object is constructed before the old one, if there is one, is
    // destroyed, so for a moment both exist.
    s.mapper = std::make_unique<gridvale::mstrmnds::MstMndMapper>();
    s.placer = std::make_unique<gridvale::mstrmnds::MstMndUnitPlacer>();
    s.gameFlow = std::make_unique<gridvale::mstrmnds::MstMndGameFlow>();
}

void GridVale::attemptToLoadWavesData() {
    // Both flags are set before the request. If the data were delivered within the call itself,
    // setting loadingExternalData afterwards would leave it true and a resume would wait for ever.
    attemptedGameStateResumeInit = false;
    loadingExternalData = true;
    gridvale::util::CoreUtil::loadWavesData(::core::Callback::method(this, &GridVale::onLoadedWavesData));
}

void GridVale::onLoadedWavesData() {
    loadingExternalData = false;
    // A resume that was asked for while the data was still loading left this flag; it is taken up
    // here. The flag is cleared first, so it starts one resume only.
    if (attemptedGameStateResumeInit) {
        attemptedGameStateResumeInit = false;
        initGameStateResume();
    }
}

// Adds the topmost layer and then branches: a stored level goes to the resume, otherwise the main
// menu opens. The resume may only take note of the request here and begin later, from
// onLoadedWavesData.
void GridVale::initer() {
    const auto* top = gridvale::events::LayerWiring::find("ovrevry");
    ovrEverything = std::make_shared<KvDisplayBaseNaive>("ovrevry", top->createdType, top->destroyingType, false,
                                                         nullptr, "", true);
    ovrEverything->setName("ovrevry");
    addChild(ovrEverything);
    if (unfinishedGameState) {
        initGameStateResume();
    } else {
        initMainMenu();
    }
}

void GridVale::initDatas() {
    gridvale::data::UnitsData::initer();
    // Set in the last of the one-time building steps. If an earlier step fails the flag stays
    // false, and the next level load lists those steps again.
    hasInitedGameBase = true;
}

// --- Atlases and fonts -----------------------------------------------------

std::shared_ptr<platform::Texture> GridVale::readAtlasPage(const std::string& pngPath) {
    // A test can supply the page, or throw in its place; registerAtlas treats both sources alike.
    if (ForTests::atlasPage) return ForTests::atlasPage(pngPath);
    return platform::Texture::fromAsset(pngPath);
}

// Both files are checked before the image is decoded, and each reading error is thrown again with
// the file's path in it, since that text reaches the log. The asset manager gets the atlas only
// when page and XML were both read, under the short name that registerFonts and
// disposeAtlasTexture use.
void GridVale::registerAtlas(const std::string& name) {
    const std::string png = atlasAsset(name, "png"), xml = atlasAsset(name, "xml");
    for (const std::string& file : {png, xml})
        if (!platform::Assets::exists(file)) throw std::runtime_error("missing embedded file " + file);
    std::shared_ptr<platform::Texture> page;
    try {
        page = readAtlasPage(png);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read " + png + ": " + e.what());
    }
    std::shared_ptr<platform::TextureAtlas> atlas;
    try {
        atlas = std::make_shared<platform::TextureAtlas>(page, platform::Assets::getText(xml));
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read " + xml + ": " + e.what());
    }
    KvAssetsCache::assetManager().addAsset(name, atlas, platform::AssetManager::AssetType::TextureAtlas);
}

void GridVale::registerEmbeddedTextures() {
    KvAssetsCache::initStarlingAssetManager(1, false);
    auto count = [](platform::Assets::Type type) {
        return static_cast<int>(platform::Assets::list(type).size());
    };
    Oper::tr(count(platform::Assets::Type::Image), "image assets");
    Oper::tr(count(platform::Assets::Type::Music), "music assets");
    Oper::tr(count(platform::Assets::Type::Sound), "sound assets");
    Oper::tr("TEXT ASSETS BELOW");
    Oper::tr(count(platform::Assets::Type::Text), "text assets");
    Oper::tr("TEXT ASSETS ABOVE");
    // Besides "persistent" one large atlas is in use at a time: "all" for levels, "intro" for the
    // menu. A start that resumes a level goes straight to "all" and saves the switch.
    const std::string second = unfinishedGameState ? "all" : "intro";
    try {
        registerAtlas("persistent");
        registerAtlas(second);
    } catch (const std::exception& e) {
        failBoot(e.what());
        return;
    }
    // Recorded only after both atlases are registered. The empty previous name tells registerFonts
    // that there are no fonts to take out.
    LiveData::active_spr_sheet = second;
    LiveData::last_active_spr_sheet = "";
    Oper::tr("Completed loading assets.");
    init_pt2();
}

// Swaps the fonts along with the atlas: those of the previous atlas are unregistered, then those
// of the active one are bound to their pages in it. From "intro" to "all" the style 11px16intro
// goes and the twelve rows of "all" come in. A missing atlas, page or XML throws; the caller turns
// this into a failed boot or a failed load.
void GridVale::registerFonts(bool isBoot) {
    for (const FontRow& f : fontsOf(LiveData::last_active_spr_sheet)) KvFontRegsiter::unregisterNewStyle(f.font, f.style);
    const std::string& active = LiveData::active_spr_sheet;
    if (!fontsOf(active).empty()) {
        auto atlas = KvAssetsCache::getAtlasTexture(active);
        for (const FontRow& f : fontsOf(active)) {
            auto page = atlas ? atlas->getTexture(f.page) : nullptr;
            if (!page) throw std::runtime_error(std::string("no glyph page ") + f.page + " for " + f.file);
            if (!platform::Assets::exists(f.file)) throw std::runtime_error(std::string("missing embedded file ") + f.file);
            KvFontRegsiter::registerNewStyle(f.font, f.file, page, f.style);
        }
    }
    // During a level load this continues the chain: the queued steps wait until the new atlas has
    // its fonts.
    if (!isBoot) loadLvNextBit();
}

void GridVale::onLoadingEmbeddedTextures(double ratio) {
    Oper::tr("Loading assets, progress:", ::core::Num::toString(::core::Num::round(ratio * 100)) + "%");
}

void GridVale::onLoadingEmbeddedError(const std::string& error) { Oper::tr("Error loading asset:", error); }

void GridVale::onLoadingEmbeddedComplete() {
    Oper::tr("Completed loading assets.");
    init_pt2();
}

void GridVale::loadAtlasTexture(const std::string& name, const ::core::Callback& onLoaded, const ::core::Callback&) {
    // A wrong name is a mistake of the caller and throws, whereas a known atlas without its files
    // is logged and skipped below. In that second case the callback is not called, and that is how
    // the loader notices it.
    if (!isKnownAtlas(name)) throw std::runtime_error("unspecified texture atlas name :: " + name);
    for (const std::string& file : {atlasAsset(name, "png"), atlasAsset(name, "xml")}) {
        if (!platform::Assets::exists(file)) {
            Oper::tr("atlas " + name + " is not embedded: no " + file);
            ::core::Log::warn("atlas " + name + " is not embedded: no " + file);
            return;
        }
    }
    // Reading is synchronous, so onLoaded runs before this function returns;
    // loadSprSheetBeforeLvNextBit relies on that.
    registerAtlas(name);
    if (onLoaded) onLoaded();
}

void GridVale::disposeAtlasTexture(const std::string& name) {
    if (auto* manager = KvAssetsCache::starlingAssetManager()) manager->removeTextureAtlas(name, true);
}

// --- Layers ----------------------------------------------------------------

namespace {

std::shared_ptr<KvDisplayBase> entityLayer(const char* id, bool sorted, KvDisplayBase::Comparator sort,
                                           bool touchable) {
    const auto* w = gridvale::events::LayerWiring::find(id);
    // The wiring leaves the sort and topmost event types null for layers without them. They are
    // turned into empty strings here, because a std::string must not be made from a null pointer.
    auto layer = std::make_shared<KvDisplayBase>(id, "", w->createdType, w->destroyingType, sorted, std::move(sort),
                                                 w->sortRequestType ? w->sortRequestType : "", true, false, touchable,
                                                 w->forceTopmostType ? w->forceTopmostType : "");
    layer->setName(id);
    return layer;
}

std::shared_ptr<KvDisplayBaseNaive> objectLayer(const char* id) {
    const auto* w = gridvale::events::LayerWiring::find(id);
    auto layer = std::make_shared<KvDisplayBaseNaive>(id, w->createdType, w->destroyingType);
    layer->setName(id);
    return layer;
}

}  // namespace

// A layer of the game screen under its class's name, as the layer stack is read.
template <class T>
std::shared_ptr<T> named(std::shared_ptr<T> layer, const char* name) {
    layer->setName(name);
    return layer;
}

// Builds the lower part of the game screen. Children added later are drawn above earlier ones, so
// the order of the calls is the stacking order. What is put into gameBase slides with the board;
// what is added to this object stays in place, except ovrCover, which reqGamebaseMove moves along.
void GridVale::setupGameBases_1() {
    namespace dc = gridvale::display::core;
    namespace mg = gridvale::uui::midgame;
    gameBase = std::make_shared<KvDisplayObjContainer>();
    addChild(gameBase);
    gameBase->setId("GmBase");
    gameBase->setName("GmBase");
    gameBase->addChild(named(std::make_shared<dc::StageMapDisplay>(), "StageMapDisplay"));
    gameBase->addChild(named(std::make_shared<dc::ColouredGrid>(), "ColouredGrid"));
    gameBase->addChild(named(std::make_shared<dc::LineGrid>(), "LineGrid"));
    gameBase->addChild(entityLayer("lowgrnd", true, &gridvale::util::GameUtil::zSort, true));
    gridvale::util::DestructionManager::releaseOnBoardAdoptions();
    gameBase->addChild(objectLayer("ovrunits"));
    gameBase->addChild(std::make_shared<mg::UIUndoBtn>());
    gameBase->addChild(objectLayer("ovrgame"));
    gameBase->addChild(entityLayer("sky", true, &kv::ol::vor::kelvar::util::KvUtil::zSortOnBottomY, false));
    gameBase->addChild(std::make_shared<mg::UIWaveInfo>());
    gameBase->addChild(std::make_shared<mg::UIGamePalletDisplay>());
    gameBase->addChild(std::make_shared<mg::UIScareAgainDisplay>());
    addChild(std::make_shared<gridvale::uui::informational::MergeResultDisplay>());
    addChild(std::make_shared<mg::UIMenuBtn>());
    addChild(std::make_shared<mg::UIStockBtn>());
    addChild(named(std::make_shared<gridvale::display::indicative::TileCursor>(), "TileCursor"));
    addChild(objectLayer("ovrallgame"));
    GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
    addChild(named(std::make_shared<dc::CoverGameplay>(), "CoverGameplay"));
    GRIDVALE_GCC_FALSE_ALARM_END
    ovrCover = entityLayer("ovrcover", false, nullptr, true);
    addChild(ovrCover);
    // The new layers were added above the running load screen and would show through half built;
    // it goes back on top. A resume has no load screen, hence the test.
    if (lvLoad) setChildIndex(lvLoad.get(), numChildren() - 1);
}

// Adds the overlays and full-screen panels above everything from setupGameBases_1, so it has to
// run after it. It is a loading step of its own, which gives the load screen a pause between the
// two halves.
void GridVale::setupGameBases_2() {
    namespace mg = gridvale::uui::midgame;
    namespace io = gridvale::uui::midgame::infooverlays;
    addChild(named(std::make_shared<io::UIUnitInfoOverlay>(), "UIUnitInfoOverlay"));
    addChild(named(std::make_shared<io::UIEnemyInfoOverlay>(), "UIEnemyInfoOverlay"));
    addChild(named(std::make_shared<io::UIProtecteeInfoOverlay>(), "UIProtecteeInfoOverlay"));
    GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
    addChild(std::make_shared<gridvale::uui::informational::NoActsLeftDisplay>());
    GRIDVALE_GCC_FALSE_ALARM_END
    lvIntroDisplay = std::make_shared<gridvale::uui::transitional::LvIntroDisplay>();
    addChild(lvIntroDisplay);
    addChild(std::make_shared<gridvale::uui::stock::UIStockMenu>());
    addChild(std::make_shared<mg::UIPauseMenu>());
    addChild(std::make_shared<gridvale::uui::endoflvscrn::UIWinLossScreen>());
    addChild(std::make_shared<mg::UINewTargetsInfo>());
    addChild(std::make_shared<mg::UIExpTargetsInfo>());
    // First ovrEverything is raised over the new panels, then the load screen over that. Swapped
    // round, ovrEverything would cover the load screen.
    ovrEverythingSort();
    if (lvLoad) setChildIndex(lvLoad.get(), numChildren() - 1);
}

void GridVale::ovrEverythingSort() {
    // It must already be a child here, as setChildIndex only moves children; the test also lets
    // this be called before the layer is added.
    if (ovrEverything && getChildIndex(ovrEverything.get()) >= 0)
        setChildIndex(ovrEverything.get(), numChildren() - 1);
}

// --- Loading ---------------------------------------------------------------

std::vector<std::string> GridVale::pendingStepNames() const {
    // Holds only the steps not yet begun: loadLvNextBit takes a step off the queue before running
    // it.
    std::vector<std::string> names;
    for (const Step& s : loadLvCalls) names.push_back(s.name);
    return names;
}

bool GridVale::doLoadLv(int level, const ::core::Callback& mid, const ::core::Callback& post) {
    // With a test's hook set, the request is handed over and reported as accepted, and no load
    // starts.
    if (ForTests::loadRequested) {
        ForTests::loadRequested(level);
        return true;
    }
    return instance_ && instance_->loadLv(level, mid, post);
}

// Starts a load and returns at once; the load screen made at the end drives the rest through the
// three callbacks it is given. A non-null lvLoad is the lock against a second load, released by
// lvLoadPost or loadFailed. False means that the request was ignored because a load is running; an
// unknown level still returns true, with the intro screen loaded instead.
bool GridVale::loadLv(int level, const ::core::Callback& mid, const ::core::Callback& post) {
    if (lvLoad) {
        Oper::tr("a level load is running: the load of " + std::to_string(level) + " is ignored");
        ::core::Log::warn("a level load is running: the load of " + std::to_string(level) + " is ignored");
        return false;
    }
    namespace V = gridvale::consts;
    Oper::tr("starting Loadlv");
    // The ids one past the end of a run of levels mean "no next level" and lead to the intro
    // screen, code 101. They are handled before the check below because they are expected and need
    // no warning.
    if (level == 37 || level == V::VUNDERTHEHOOD::lvids_exp_classic_end_plusone ||
        level == V::VUNDERTHEHOOD::lvids_exp_shadow_end_plusone) {
        Oper::tr("setting param1 to splvid_menu_mainmenu");
        level = 101;
    } else if (!isMenuCode(level) && !isGameLevelId(level)) {
        // No level of the game has this id (67 after the staged level 66):
        // back to the intro screen rather than into a level without a record.
        ::core::Log::warn("no level " + std::to_string(level) + ": the intro screen is loaded");
        level = 101;
    }
    Oper::tr("starting clearfullcurrstate");
    // The stored level is given up as soon as a load begins, so a program ended during the load
    // does not come back to the level that was being left.
    GameStateUtil::clearFullCurrState();
    Oper::tr("setting uninfishedgamestate to null");
    unfinishedGameState = nullptr;
    Oper::tr("fading out bgm plusic");
    gridvale::audio::BGMPlayer::fadeOut();
    Oper::tr("setting game interaction to disabled");
    LiveData::total_game_interaction_disabled = true;
    Oper::tr("setting last lv loaded to current level");
    // Kept now, because current_level can change during the load. clearLastScreen compares this
    // with lvToLoad to decide whether the atlas has to be switched.
    lastLvLoaded = LiveData::current_level;
    Oper::tr("lvtoload to param1");
    lvToLoad = level;
    Oper::tr("lvloadmidcallback param2 setting");
    lvLoadMidCallback = mid;
    Oper::tr("lvloadpostcallback setting to param3");
    lvLoadPostCallback = post;
    Oper::tr("doing _loc4_");
    ::core::Callback penultimate;
    // Only a level has a board to slide in and a beginning to announce; for a menu the callback
    // stays empty.
    if (!isMenuCode(level)) penultimate = ::core::Callback::method(this, &GridVale::lvLoadPenultimate);
    Oper::tr("adding child");
    lvLoad = std::make_shared<gridvale::uui::transitional::UILvLoadScreen>(
        level, ::core::Callback::method(this, &GridVale::lvLoadMid), penultimate,
        ::core::Callback::method(this, &GridVale::lvLoadPost));
    addChild(lvLoad);
    return true;
}

void GridVale::lvLoadMid() {
    // Run as a guarded step, so that an exception ends in loadFailed and not in the load screen
    // that called.
    runLoadStep("clearing the last screen", [this] { clearLastScreen(); });
}

void GridVale::clearLastScreen() {
    Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE);
    // Leaving a level ends whatever tutorial runs there (a mode explanation
    // left half-way included), so no veil, step or delayed action follows.
    if (isTutorialLevel(lastLvLoaded) || gridvale::conductors::TutorialConductor::cover)
        gridvale::conductors::TutorialConductor::tutorialCompleted();
    LiveData::tutorial_settings_reset();
    // From menu code 101 to level 5 "intro" is dropped and "all" requested; from level 5 to 101 it
    // is the other way round. From level 5 to 6, or from menu to menu, the atlas in use fits
    // already and the empty name makes listLoadSteps skip the switch.
    const bool fromMenu = isMenuCode(lastLvLoaded), toMenu = isMenuCode(lvToLoad);
    if (fromMenu && !toMenu) {
        disposeAtlasTexture("intro");
        sprSheetToLoad = "all";
    } else if (!fromMenu && toMenu) {
        disposeAtlasTexture("all");
        sprSheetToLoad = "intro";
    } else {
        sprSheetToLoad = "";
    }
    // Still inside the guarded step: an exception from the caller's callback also fails the load.
    if (lvLoadMidCallback) lvLoadMidCallback();
}

void GridVale::beginLoadLv() {
    if (instance_) instance_->beginLoadLvInstance();
}

void GridVale::beginLoadLvInstance() {
    runLoadStep("listing the loading steps", [this] { listLoadSteps(); });
}

// Fills the queue that loadLvNextBit works off one step at a time, then starts it, directly or
// after an atlas switch. A menu is made new on each load and set up screen by screen; the game's
// layers are built for the first level only and kept afterwards.
void GridVale::listLoadSteps() {
    loadLvCalls.clear();
    auto step = [this](const char* name, std::function<void()> run) { loadLvCalls.push_back({name, std::move(run)}); };
    if (isMenuCode(lvToLoad)) {
        // Done at once and not queued, as all the menu steps below work on the object it creates.
        initMainMenuFromGame();
        using M = gridvale::uui::intromenu::UIMenuIntro;
        auto menuStep = [&](const char* name, void (M::*op)()) {
            // The step is stored and runs after this function has returned, so it copies op. It
            // looks at intro only when it runs, because killMainMenu may have removed the menu by
            // then; the step then does nothing.
            step(name, [this, op] {
                if (intro) (intro.get()->*op)();
            });
        };
        menuStep("setupCore", &M::setupCore);
        menuStep("setupIntroScreen", &M::setupIntroScreen);
        menuStep("setupSettingsScreen", &M::setupSettingsScreen);
        menuStep("setupCreditsScreen", &M::setupCreditsScreen);
        menuStep("setupEndlessScreen", &M::setupEndlessScreen);
        menuStep("setupAssaultScreen", &M::setupAssaultScreen);
        menuStep("setupDonorScreen", &M::setupDonorScreen);
        menuStep("initBtnStates", &M::initBtnStates);
        switch (lvToLoad) {
            case 0:
                // Code 0 returns to the list the player came from: after level 205 the experiment
                // list opens, after level 12 the ordinary one.
                if (LiveData::current_level > 200) {
                    menuStep("setStateAtExpLvSelScreen", &M::setStateAtExpLvSelScreen);
                } else {
                    menuStep("setStateAtLvSelScreen", &M::setStateAtLvSelScreen);
                }
                step("setStateAtColdIntro", [] { M::setStateAtColdIntro(); });
                break;
            case 100: menuStep("setStateAtTutSelScreen", &M::setStateAtTutSelScreen); break;
            case 101: menuStep("setStateAtIntroScreen", &M::setStateAtIntroScreen); break;
            default: menuStep("setStateAtExpLvSelScreen", &M::setStateAtExpLvSelScreen); break;
        }
    } else {
        // A first level gets seven steps, a later one only the last two.
        if (!hasInitedGameBase) {
            step("setupGameListeners", [this] { setupGameListeners(); });
            step("setupClassListeners", [this] { setupClassListeners(); });
            step("setupGameBases_1", [this] { setupGameBases_1(); });
            step("setupGameBases_2", [this] { setupGameBases_2(); });
            step("initDatas", [this] { initDatas(); });
        }
        step("initToLoadLv", [this] { initToLoadLv(); });
        step("initLvLoadingBits_1", [this] { initLvLoadingBits_1(); });
    }
    // The 3 reserves a share of the progress bar for the atlas. A first level from the menu has 7
    // steps and a total of 10: the bar is at 0.3 once the atlas is in, at 0.4 after the first step
    // (1 - 6/10) and at 1 after the last. A later level without a switch has a total of 5 and
    // begins with 0.8.
    loadLvCallsTotal = static_cast<int>(loadLvCalls.size()) + 3;
    if (!sprSheetToLoad || sprSheetToLoad->empty()) {
        loadLvNextBit();
    } else {
        loadSprSheetBeforeLvNextBit();
    }
}

// Runs one step and sets a timer for the next, so that frames can be drawn in between and the
// progress bar moves.
void GridVale::loadLvNextBit() {
    // The timer that led here has fired. With -1 stored, loadFailed does not try to clear a timer
    // that is already spent.
    loadTimer_ = -1;
    if (loadLvCalls.empty()) return;
    // The step is moved out and removed before it runs. If it fails, loadFailed empties the queue,
    // and a function still stored there would be destroyed while running.
    Step step = std::move(loadLvCalls.front());
    loadLvCalls.pop_front();
    // The progress event belongs to the guarded work, so an exception from one of its listeners
    // fails the load as well. On failure loadFailed has already started the way back, and this
    // chain must set no further timer.
    if (!runLoadStep(step.name, [&] {
            step.run();
            const double remaining = static_cast<double>(loadLvCalls.size());
            Oper::dis(UICmdEvt::SET_LVLOAD_FRACT, ::core::makeList({1 - remaining / loadLvCallsTotal}));
        }))
        return;
    // No timer follows the last step; its event has carried the fraction 1.
    if (!loadLvCalls.empty())
        loadTimer_ = platform::Timers::setTimeout(::core::Callback::method(this, &GridVale::loadLvNextBit), load_pause);
}

void GridVale::loadSprSheetBeforeLvNextBit() {
    // The old name is kept before it is overwritten, since registerFonts needs it to find the
    // fonts to unregister.
    LiveData::last_active_spr_sheet = LiveData::active_spr_sheet;
    LiveData::active_spr_sheet = *sprSheetToLoad;
    const std::string name = *sprSheetToLoad;
    bool loaded = false;
    runLoadStep("loading the atlas " + name, [&] {
        // Capturing the local flag by reference works because loadAtlasTexture calls back before
        // it returns, if it does so at all.
        loadAtlasTexture(name, ::core::Callback::bound(this, [&loaded] { loaded = true; }));
        // An atlas whose files are not embedded registers nothing and calls
        // nothing back: the load cannot go on without it.
        if (!loaded) throw std::runtime_error("the atlas " + name + " is not embedded");
    });
    // Still false after any failure, and by then loadFailed has taken over.
    if (loaded) loadSprSheetBeforeLvNextBit_complete();
}

void GridVale::loadSprSheetBeforeLvNextBit_complete() {
    Oper::dis(UICmdEvt::SET_LVLOAD_FRACT, ::core::makeList({3.0 / loadLvCallsTotal}));
    // The timer's number is kept in loadTimer_ so that loadFailed can cancel it.
    // registerFonts(false) itself goes on to the first queued step, so nothing else has to restart
    // the chain.
    loadTimer_ = platform::Timers::setTimeout(::core::Callback::bound(this, [this] {
                                                  loadTimer_ = -1;
                                                  runLoadStep("registering the fonts", [this] { registerFonts(false); });
                                              }),
                                              load_pause + 10);
}

// The guard around the work of a load. When it returns false, loadFailed has already cleaned up
// and possibly begun the load back to the menu; the caller must leave the loader's state alone and
// return.
bool GridVale::runLoadStep(const std::string& what, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        loadFailed(what, e.what());
    } catch (...) {
        loadFailed(what, "unknown error");
    }
    return false;
}

// Takes a failed load apart and goes back to the menu with a new load. The old load has to be gone
// entirely first, because loadLv refuses to start while lvLoad is set and a leftover timer would
// work on the new load's queue.
void GridVale::loadFailed(const std::string& what, const std::string& error) {
    const int target = lvToLoad;
    Oper::tr("[!] The load of " + std::to_string(target) + " failed", what, error);
    ::core::Log::error("the load of " + std::to_string(target) + " failed while " + what + " (" + error +
                       "): back to the main menu");
    // The chain stops here: no step, font registration or callback of this
    // load runs any more.
    loadLvCalls.clear();
    if (loadTimer_ >= 0) platform::Timers::clear(loadTimer_);
    loadTimer_ = -1;
    lvLoadMidCallback = {};
    lvLoadPostCallback = {};
    sprSheetToLoad = "";
    if (lvLoad) {
        // Moved out of the member before it is removed and destroyed, so that code reached from
        // there already finds no load running.
        auto screen = std::move(lvLoad);
        lvLoad.reset();
        if (getChildIndex(screen.get()) >= 0) removeChild(screen.get());
        screen->Destroy();
    }
    // Nothing of the level that failed is resumed at the next start.
    GameStateUtil::clearFullCurrState();
    // The level was dropped in an orderly way; without this a marker still set would make the next
    // start count a failed rebuild.
    gridvale::util::DataStore::Put(resume_marker_key, false);
    forgetFailedResumes();
    // True while the load back to the menu runs. A failure in that load must not start yet another
    // one, which could repeat without end, so it stops at a message.
    if (recoveringLoad_) {
        // The way back to the menu failed too.
        recoveringLoad_ = false;
        platform::Starling::showFatalErrorMsg(
            "There has been a problem loading the game.\nPlease quit the app and re-launch.\n\n"
            "If this problem persists please contact " +
            ForTests::supportAddress());
        return;
    }
    // The menu is built afresh by the load back to it: the one of this load
    // (half built, or handing over to the level) goes.
    if (intro) {
        // The copy keeps the menu alive through the three calls, even if one of them leads to
        // killMainMenu, which resets the member.
        auto old = intro;
        old->fullRemoval();
        old->finalRemoval();
        old->Destroy();
    }
    // The load back switches to the menu's atlas unless that is in already.
    const bool menuAtlasIn = LiveData::active_spr_sheet == "intro" && KvAssetsCache::getAtlasTexture("intro");
    // current_level is used here to steer the next load, which copies it to lastLvLoaded. If level
    // 5 was asked for from the menu and failed after "intro" was dropped, current_level may still
    // be 101; set to 1, it makes clearLastScreen see a change from level to menu and load "intro".
    // With that atlas still in, 101 makes it see no change.
    if (menuAtlasIn) LiveData::current_level = 101;
    else if (isMenuCode(LiveData::current_level)) LiveData::current_level = 1;
    recoveringLoad_ = true;
    loadLv(101);
}

void GridVale::initToLoadLv() {
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    // The object builds the level as it is constructed, within a loading step. With debugging on,
    // level 99 is built whatever was asked for.
    playableLevel_ = std::make_shared<gridvale::core::PlayableLevel>(debugging ? 99 : lvToLoad);
}

void GridVale::initLvLoadingBits_1() {
    lvAnimInBg = std::make_shared<gridvale::display::core::LvAnimInBg>(lvToLoad);
    // Index 0 puts the background behind all the board's layers. The board is moved up by 580
    // here, and slideBoardIn brings it back to 0.
    gameBase->addChildAt(lvAnimInBg, 0);
    gameBase->setY(-580);
}

void GridVale::lvLoadPenultimate() {
    runLoadStep("starting the level", [this] { startLoadedLevel(); });
}

void GridVale::startLoadedLevel() {
    // The ids of levels begin at 1, so a menu code of 0 has nothing to begin.
    if (lvToLoad < 1) return;
    // The slide starts 200 ms later and takes 2000 ms, so lvLoaded removes the background about
    // 2.2 seconds after this, when the board covers its place again.
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &GridVale::slideBoardIn), 200);
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
}

void GridVale::slideBoardIn() {
    if (gameBase) gameBase->toY(0, 2000, "easeOut", ::core::Callback::method(this, &GridVale::lvLoaded));
}

void GridVale::lvLoaded() {
    // A second call, or one after the background has gone, has nothing to remove.
    if (!lvAnimInBg) return;
    if (gameBase) gameBase->removeChild(lvAnimInBg.get());
    lvAnimInBg->dispose();
    lvAnimInBg.reset();
}

// The end of a load. The caller's callback runs while lvLoad is still set, so a load it asks for
// is refused; the lock is released only below.
void GridVale::lvLoadPost() {
    // The new screen is in: whatever the screen that started the load does
    // last cannot hold the loader.
    if (lvLoadPostCallback) {
        try {
            lvLoadPostCallback();
        } catch (const std::exception& e) {
            ::core::Log::error(std::string("the end of a level load failed: ") + e.what());
        }
    }
    // The screen is in, so a later failure may try the way back to the menu again.
    recoveringLoad_ = false;
    // The screen may have left the display list by itself, so it is removed only if it is still a
    // child.
    if (lvLoad && getChildIndex(lvLoad.get()) >= 0) removeChild(lvLoad.get());
    lvLoad.reset();
    lvLoadMidCallback = {};
    lvLoadPostCallback = {};
    sprSheetToLoad = "";
}

// --- Menu ------------------------------------------------------------------

void GridVale::initMainMenu() {
    // Marks the menu as the current screen, so that the first level load sees a change from menu
    // to level and switches from "intro" to "all".
    LiveData::current_level = 101;
    intro = std::make_shared<gridvale::uui::intromenu::UIMenuIntro>(false, false);
    addChild(intro);
    ovrEverythingSort();
}

void GridVale::initMainMenuFromGame() {
    gridvale::audio::BGMPlayer::blankLastPlayed();
    intro = std::make_shared<gridvale::uui::intromenu::UIMenuIntro>(true);
    // Placed four positions below the top, which leaves the load screen above it: with 20 children
    // it goes in at index 16. With four or fewer the index is held at 0.
    addChildAt(intro, std::max(0, numChildren() - 4));
}

void GridVale::killMainMenu() {
    // May be called at any time: without an instance or a menu it does nothing. Loading steps of
    // the menu still in the queue then skip their work.
    if (!instance_ || !instance_->intro) return;
    if (instance_->getChildIndex(instance_->intro.get()) >= 0) instance_->removeChild(instance_->intro.get());
    instance_->intro.reset();
}

// --- Resume ----------------------------------------------------------------

int GridVale::resumeLevelId(const ::core::RecordPtr& record) {
    // Reads the level's number whichever way the record holds it: 12 and 12.0 both give 12. No
    // record, a missing entry or a text gives 0, which initGameStateResume refuses as a level.
    if (!record) return 0;
    ::core::Value lv = record->get("lv");
    if (lv.isInt()) return lv.asInt();
    if (lv.isFloat()) return ::core::Num::toInt(lv.asFloat());
    if (lv.isBool()) return lv.asBool() ? 1 : 0;
    return 0;
}

// Rebuilds the stored level directly, without the load screen and its queue. It ends in one of two
// ways: beginResumedLevel runs from a timer, or resumeFailed goes to the menu. In both cases the
// splash is removed.
void GridVale::initGameStateResume() {
    if (loadingExternalData) {
        // The level needs the wave data. onLoadedWavesData sees this flag and calls this function
        // again.
        attemptedGameStateResumeInit = true;
        return;
    }
    // Written out before any rebuilding, because a crash or a kill during the rebuild would lose a
    // marker that is only in memory. dropFailedResume reads it at the next start.
    gridvale::util::DataStore::Put(resume_marker_key, true);
    gridvale::util::DataStore::flushAndWait();
    try {
        platform::Starling::unpauseGame();
        setupGameListeners();
        setupClassListeners();
        setupGameBases_1();
        setupGameBases_2();
        gridvale::data::UnitsData::initer();
        // Set before the level is checked: the layers exist from here on, and a level loaded after
        // a refused resume must not build them a second time.
        hasInitedGameBase = true;
        const int level = resumeLevelId(unfinishedGameState);
        // The number comes from a stored file, so it is checked against the level table before
        // anything is built from it.
        if (isMenuCode(level) || !gridvale::data::LevelsData::levelsDataShim().has(level))
            throw std::runtime_error("the stored level " + std::to_string(level) + " is not a level of the game");
        playableLevel_ = std::make_shared<gridvale::core::PlayableLevel>(level);
        // The level begins after this function has returned and the splash is gone. Until then the
        // marker stays set.
        platform::Timers::setTimeout(::core::Callback::method(this, &GridVale::beginResumedLevel), 1);
    } catch (const std::exception& e) {
        resumeFailed(e.what());
    } catch (...) {
        resumeFailed("unknown error");
    }
    // A block of its own: a splash that cannot be removed is logged and does not undo a level that
    // was restored.
    try {
        Main::finishedLoading({});
    } catch (const std::exception& e) {
        ::core::Log::warn(std::string("the splash could not be removed: ") + e.what());
    }
}

// Forgets the stored level and opens the menu through the ordinary loader. A resuming start has
// registered "all", so the loader must be led to see a change from level to menu and bring in
// "intro".
void GridVale::resumeFailed(const std::string& what) {
    GameStateUtil::clearFullCurrState();
    gridvale::util::DataStore::Put(resume_marker_key, false);
    forgetFailedResumes();
    Oper::tr("exiting self", "Error", what);
    Oper::tr("exiting self", "Error", what);
    ::core::Log::error("the unfinished level could not be restored (" + what + "): back to the menu");
    try {
        // The loader's switch back to the menu's atlas counts from a level.
        if (isMenuCode(LiveData::current_level)) LiveData::current_level = 1;
        // loadLv would refuse to start if a load screen were still set.
        lvLoad.reset();
        // Should the load of the menu fail too, loadFailed shows its message and does not try
        // again.
        recoveringLoad_ = true;
        loadLv(101);
    } catch (const std::exception& e) {
        ::core::Log::error(std::string("the menu could not be opened: ") + e.what());
        platform::Starling::showFatalErrorMsg(
            "There has been a problem restoring the game.\nPlease quit the app and re-launch.\n\n"
            "If this problem persists please contact " +
            ForTests::supportAddress());
    }
}

void GridVale::beginResumedLevel() {
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    // Only now does the rebuild count as finished. If the program ends in a listener of one of the
    // two events above, the marker is still set and the next start counts the failure.
    gridvale::util::DataStore::Put(resume_marker_key, false);
    forgetFailedResumes();
}

// --- Input and flash -------------------------------------------------------

void GridVale::setupGameListeners() {
    // A resume that fails before hasInitedGameBase is set leads to a later load running this step
    // again; without the guard each touch would then be handled twice.
    if (listenersSet_) return;
    listenersSet_ = true;
    if (auto* s = stage()) s->addEventListener(platform::TouchEvent::TOUCH, ::core::Callback::method(this, &GridVale::onTouch));
}

void GridVale::onTouch(platform::Event* event) {
    auto* touchEvent = dynamic_cast<platform::TouchEvent*>(event);
    // The event may be of another kind, and a touch event may hold no touch for the stage; both
    // are ignored.
    if (!touchEvent || !stage()) return;
    platform::Touch* touch = touchEvent->getTouch(stage());
    if (!touch) return;
    gridvale::events::UICmdInput::onTouch(touch->phase(), ::core::Value(touch));
}

void GridVale::setupClassListeners() {
    Oper::evtAlways(this, UICmdEvt::GAMEBASE_MOVE, ::core::Callback::method(this, &GridVale::reqGamebaseMoveEvent));
}

void GridVale::reqGamebaseMoveEvent(platform::Event* event) {
    // The event's list is [y, fast], and whatever is missing keeps these defaults: [-120, true]
    // moves to -120 in 400 ms, an event without a list moves back to 0 in 600 ms.
    int y = 0;
    bool fast = false;
    if (event && event->data().isList() && event->data().asList()) {
        const ::core::List& args = *event->data().asList();
        if (!args.empty()) y = args[0].isNumber() ? ::core::Num::toInt(args[0].asFloat()) : args[0].asInt();
        if (args.size() > 1) fast = args[1].asBool();
    }
    reqGamebaseMove(y, fast);
}

void GridVale::reqGamebaseMove(int y, bool fast) {
    const int ms = fast ? 400 : 600;
    const char* curve = fast ? "easeOut" : "easeInOut";
    // ovrCover is not a child of gameBase, so it gets the same target, time and curve to stay
    // aligned with the board.
    if (gameBase) gameBase->toY(y, ms, curve);
    if (ovrCover) ovrCover->toY(y, ms, curve);
}

// Blinks the game against a coloured stage. With count 0, toggles 4 and an interval of 50, the
// game is hidden at 0 ms, shown at 50, hidden at 100, shown at 150, and everything is restored at
// 200.
void GridVale::flashStage(int colour, int count, int toggles, int interval) {
    Shell& s = shell();
    // Cancels the pending step of a flash still running. Its restoring step is lost with it, and
    // the new flash's last step does that work for both.
    Oper::evtRmvAllFromClass(s.flash.get());
    flashStep(colour, count, std::max(1, toggles), interval, ++s.flashGeneration);
}

// Useful as a difference between two calls, since ForTests::reset raises the number too.
int GridVale::flashesBegun() { return shell().flashGeneration; }

void GridVale::flashStep(int colour, int count, int toggles, int interval, int generation) {
    Shell& s = shell();
    // A step left over from an earlier flash, or from before a reset, must not touch the stage.
    if (generation != s.flashGeneration) return;
    auto* starling = platform::Starling::current();
    // Only a flash begun at 0 sets the colour and blocks touches.
    if (count == 0) {
        platform::Starling::setTouchInteractionDenied(true);
        if (starling) starling->stage().setColor(static_cast<unsigned>(colour));
    } else if (count >= toggles) {
        // The last step restores colour, visibility and touch input whatever the number of
        // toggles, so an odd or even count cannot leave the game hidden.
        if (starling) starling->stage().setColor(stage_colour);
        if (instance_) instance_->setVisible(true);
        platform::Starling::setTouchInteractionDenied(false);
        return;
    }
    // Even counts hide the game and let the stage's colour show, odd ones bring it back.
    if (instance_) instance_->setVisible(count % 2 == 1);
    Oper::evtOnceTimed(s.flash.get(),
                       ::core::Callback::bound(s.flash.get(),
                                               [=] { flashStep(colour, count + 1, toggles, interval, generation); }),
                       interval);
}

// --- Tests' seams ----------------------------------------------------------

void GridVale::ForTests::setLevelBuildHook(std::function<void(int)> hook) {
    gridvale::core::PlayableLevel::onBuild = std::move(hook);
}

std::string GridVale::ForTests::supportAddress() {
    // The fallback is worded to complete the sentence "please contact ..." in the messages of
    // loadFailed and resumeFailed.
    auto address = gridvale::util::GameSettings::get("support_address");
    return address && !address->empty() ? *address : "the game's maker";
}

void GridVale::ForTests::reset() {
    Shell& s = shell();
    // The masterminds go in the reverse of the order in which setupMasterMinds made them.
    s.gameFlow.reset();
    s.placer.reset();
    s.mapper.reset();
    ++s.flashGeneration;
    // Only forgets the instance; the object belongs to whoever made it, and its destructor leaves
    // a newer instance_ alone.
    instance_ = nullptr;
    unfinishedGameState = nullptr;
    debugging = false;
}
