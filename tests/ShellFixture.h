#pragma once
// A game root booted in this process, as the document class boots it: the
// framework instance on the virtual clock, a save store of the test's own,
// the atlas pages white (no decoding; the frame lists are the embedded
// ones), every hub event of the game recorded in order with the time it
// came at, and the log and trace lines captured.

#include <gtest/gtest.h>

#include "ResumableRecord.h"

#include <memory>
#include <string>
#include <vector>

#include "GridVale.h"
#include "Main.h"
#include "Oper.h"
#include "Q.h"
#include "core/CompilerAlarms.h"
#include "core/Json.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/util/StoreFixture.h"
#include "gridvale/util/ScreenSetup.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/fonts/KvFontRegsiter.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/scene/Starling.h"
#include "platform/text/TextField.h"
#include "platform/textures/AssetManager.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

namespace shelltest {

struct Heard {
    std::string type;
    double atMs;
    core::Value data;
};

// The fonts of both atlases by their registered names, in table order.
inline const std::vector<std::string>& allFonts() {
    static const std::vector<std::string> names = {"kro65",  "04b11",  "04b11Nums", "04b11Score",
                                                   "13px",   "11px16", "KroTS1",    "KroTS2",
                                                   "KroTS3", "KroTS4", "LineActIn", "11px3"};
    return names;
}

class ShellTest : public gridvale::test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        platform::Clock::setVirtual(true);
        platform::Timers::reset();
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        Q::reset();
        savedVersion_ = GridVale::version;
        savedCore_ = GridVale::coreVersion;
        GridVale::version = 7;
        GridVale::coreVersion = 57;
        starling = std::make_unique<platform::Starling>();
        starling->stage().setStageWidth(320);
        starling->stage().setStageHeight(480);
        starling->stage().setColor(GridVale::stage_colour);
        Oper::setRethrowListenerErrors(true);
        GridVale::ForTests::atlasPage = [this](const std::string& path) {
            pagesRead.push_back(path);
            return platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF);
        };
        GridVale::ForTests::setLevelBuildHook([this](int level) {
            levelsBuilt.push_back(level);
            if (failBuild) throw std::runtime_error("the board cannot be rebuilt");
        });
        using gridvale::data::LiveData;
        LiveData::current_level = 0;
        LiveData::active_spr_sheet = "";
        LiveData::last_active_spr_sheet = "";
    }

    void TearDown() override {
        using gridvale::data::LiveData;
        if (root && root->parent()) root->parent()->removeChild(root.get());
        root.reset();
        if (starling) starling->stage().removeChildren(0, -1, true);
        GridVale::ForTests::reset();
        if (kv::ol::vor::kelvar::asset::KvAssetsCache::starlingAssetManager()) {
            for (const std::string& f : allFonts()) platform::TextField::unregisterCompositor(f);
            platform::TextField::unregisterCompositor("11px16intro");
        }
        kv::ol::vor::kelvar::asset::KvAssetsCache::Destroy();
        platform::Timers::reset();
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        Q::reset();
        starling.reset();
        GridVale::ForTests::atlasPage = nullptr;
        GridVale::ForTests::setLevelBuildHook(nullptr);
        GridVale::version = savedVersion_;
        GridVale::coreVersion = savedCore_;
        LiveData::current_level = 0;
        LiveData::active_spr_sheet = "";
        LiveData::last_active_spr_sheet = "";
        LiveData::total_game_interaction_disabled = false;
        gridvale::audio::BGMPlayer::reset();
        StoreTest::TearDown();
    }

    // Stores an unfinished level through the store's own writer.
    static void storeRecord(const std::string& json) { gridvale::util::DataStore::Put("unfings", json); }
    static std::string resumable(int level, int turns = 3) { return shelltest::resumableRecord(level, turns); }

    // Makes the root and puts it on the stage: the boot runs.
    GridVale& boot() {
        GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
        root = std::make_shared<GridVale>();
        GRIDVALE_GCC_FALSE_ALARM_END
        starling->stage().addChild(root);
        listen();
        return *root;
    }

    // Boots to the menu and loads `level` as the menu starts one (passing its
    // own removal), until the board has slid in.
    GridVale& bootIntoLevel(int level = 5);

    // Records every event of the game's classes from now on.
    void listen() {
        for (const char* type : watched()) {
            std::string t = type;
            Oper::evtAlways(&recorder_, t, core::Callback::bound(&recorder_, [this, t](platform::Event* e) {
                                heard.push_back({t, platform::Clock::nowMs(), e ? e->data() : core::Value()});
                            }));
        }
    }
    static const std::vector<const char*>& watched();

    std::vector<std::string> heardTypes() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.type);
        return out;
    }
    std::vector<double> fractions() const;

    // Time passes in steps of 1 ms: the application's timers, then a frame.
    void wait(int ms) {
        for (int i = 0; i < ms; ++i) {
            platform::Clock::advanceMs(1);
            platform::Timers::update(platform::Clock::nowMs());
            if (auto* st = platform::Starling::current()) st->advanceTime(0.001);
        }
    }
    // Waits until the load screen has gone (at most `limitMs`).
    void waitLoaded(int limitMs = 20000) {
        for (int i = 0; i < limitMs && root->lvLoad; ++i) wait(1);
    }

    static std::vector<std::string> atlases() {
        return kv::ol::vor::kelvar::asset::KvAssetsCache::assetManager().getTextureAtlasNames();
    }
    static std::vector<std::string> registeredFonts() {
        std::vector<std::string> out;
        for (const std::string& f : allFonts())
            if (platform::TextField::getCompositor(f)) out.push_back(f);
        if (platform::TextField::getCompositor("11px16intro")) out.push_back("11px16intro");
        return out;
    }
    std::vector<std::string> rootChildNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < root->numChildren(); ++i) out.push_back(root->getChildAt(i)->name());
        return out;
    }

    std::unique_ptr<platform::Starling> starling;
    std::shared_ptr<GridVale> root;
    std::vector<Heard> heard;
    std::vector<std::string> pagesRead;
    std::vector<int> levelsBuilt;
    bool failBuild = false;

private:
    class Recorder : public core::Object {};
    Recorder recorder_;
    int savedVersion_ = 0, savedCore_ = 0;
};

}  // namespace shelltest
