#pragma once
// A started game for the widget kit's tests: the framework instance on the
// virtual clock with its stage and touch processor, the hub with the game's
// event classes, the asset cache holding the atlases "all" and "intro" (the
// embedded frame lists over plain white pages, or the real pictures when a
// test asks for them), the game's bitmap fonts registered as the shell
// registers them, the live state a widget reads at its defaults, the
// sound effects recorded by name, and on request the overlay layer's
// adoption of announced objects.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GridVale.h"
#include "Oper.h"
#include "Q.h"
#include "core/Log.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameEventClasses.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/display/KvLayer.h"
#include "kv/ol/vor/kelvar/fonts/KvFontRegsiter.h"
#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geometry/Rectangle.h"
#include "platform/input/TouchPhase.h"
#include "platform/scene/Starling.h"
#include "platform/textures/AssetManager.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace widgettest {

inline std::string atlasPath(const std::string& name, const std::string& ext) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "assets/atlases/gridvale.consts.Kv_SPRSH_" + upper + "_" + name + "." + ext;
}

// An embedded atlas: its real picture, or a white page of its size (no
// decoding) for tests that only need the frames.
inline std::shared_ptr<platform::TextureAtlas> embeddedAtlas(const std::string& name, bool realPixels) {
    auto page = realPixels ? platform::Texture::fromAsset(atlasPath(name, "png"))
                           : platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF);
    return std::make_shared<platform::TextureAtlas>(page, platform::Assets::getText(atlasPath(name, "xml")));
}

struct GameFont {
    const char* font;
    const char* style;
    const char* file;
    const char* page;
};

// The fonts of each atlas, as the game root registers them after loading it.
inline const std::vector<GameFont>& fontsOf(const std::string& atlas) {
    static const std::vector<GameFont> all = {
        {"kro65", "", "100_gridvale.consts.KvIMPORTS_fntxml_kro65.xml", "ui/fonts/kro65"},
        {"04b11", "", "90_gridvale.consts.KvIMPORTS_fntxml_04b11.xml", "ui/fonts/04b11"},
        {"04b11Nums", "", "91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums.xml", "ui/fonts/04b11Nums"},
        {"04b11Nums", "04b11Score", "91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums.xml", "ui/fonts/04b11Score"},
        {"13px", "", "94_gridvale.consts.KvIMPORTS_fntxml_13px.xml", "ui/fonts/13px"},
        {"11px16", "", "92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml", "ui/fonts/11px16"},
        {"KroTS1", "", "95_gridvale.consts.KvIMPORTS_fntxml_KroTS1.xml", "ui/fonts/KroTS1"},
        {"KroTS2", "", "96_gridvale.consts.KvIMPORTS_fntxml_KroTS2.xml", "ui/fonts/KroTS2"},
        {"KroTS3", "", "97_gridvale.consts.KvIMPORTS_fntxml_KroTS3.xml", "ui/fonts/KroTS3"},
        {"KroTS4", "", "98_gridvale.consts.KvIMPORTS_fntxml_KroTS4.xml", "ui/fonts/KroTS4"},
        {"LineActIn", "", "99_gridvale.consts.KvIMPORTS_fntxml_LineActIn.xml", "ui/fonts/LineActIn"},
        {"11px3", "", "93_gridvale.consts.KvIMPORTS_fntxml_11px3.xml", "ui/fonts/11px3"},
    };
    static const std::vector<GameFont> intro = {
        {"11px16", "11px16intro", "92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml", "fonts/11px16intro"},
    };
    static const std::vector<GameFont> none;
    return atlas == "all" ? all : atlas == "intro" ? intro : none;
}

inline void registerFontsOf(const std::string& atlasName) {
    auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture(atlasName);
    for (const GameFont& f : fontsOf(atlasName))
        kv::ol::vor::kelvar::fonts::KvFontRegsiter::registerNewStyle(f.font, std::string("assets/fonts/") + f.file,
                                                                      atlas->getTexture(f.page), f.style);
}

inline void unregisterFontsOf(const std::string& atlasName) {
    for (const GameFont& f : fontsOf(atlasName))
        kv::ol::vor::kelvar::fonts::KvFontRegsiter::unregisterNewStyle(f.font, f.style);
}

class WidgetFixture : public ::testing::Test {
protected:
    // Atlases over white pages, shared by every test of the program.
    static std::shared_ptr<platform::TextureAtlas> whiteAtlas(const std::string& name) {
        static std::shared_ptr<platform::TextureAtlas> all = embeddedAtlas("all", false);
        static std::shared_ptr<platform::TextureAtlas> intro = embeddedAtlas("intro", false);
        return name == "all" ? all : intro;
    }

    void SetUp() override {
        using gridvale::data::LiveData;
        platform::Clock::setVirtual(true);
        platform::Timers::reset();
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        Q::reset();
        starling = std::make_unique<platform::Starling>();
        Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
        Oper::initKvEvtKingpin();
        gridvale::events::GameEventClasses::registerAll();
        Oper::setRethrowListenerErrors(true);
        kv::ol::vor::kelvar::asset::KvAssetsCache::initStarlingAssetManager(1, false);
        addAtlas("all", whiteAtlas("all"));
        addAtlas("intro", whiteAtlas("intro"));
        registerFontsOf("all");
        registerFontsOf("intro");
        saved_ = Saved{LiveData::active_spr_sheet, LiveData::current_level, LiveData::current_stage,
                       LiveData::sfx_muted, LiveData::tutorial_mode, LiveData::tutorial_fullinteraction_enabled,
                       LiveData::tutorial_allowed_touchareas};
        LiveData::active_spr_sheet = "all";
        LiveData::current_level = 1;
        LiveData::current_stage = 1;
        LiveData::sfx_muted = false;
        LiveData::tutorial_mode = false;
        LiveData::tutorial_fullinteraction_enabled = false;
        LiveData::tutorial_allowed_touchareas.reset();
        gridvale::audio::SFXPlayer::output = [this](const std::string& name) { sounds.push_back(name); };
        core::Log::setSink([this](core::Log::Level, std::string_view msg) { logged.emplace_back(msg); });
    }

    void TearDown() override {
        using gridvale::data::LiveData;
        starling->stage().removeChildren(0, -1, true);
        core::Log::setSink(nullptr);
        gridvale::audio::SFXPlayer::output = nullptr;
        unregisterFontsOf("all");
        unregisterFontsOf("intro");
        kv::ol::vor::kelvar::asset::KvAssetsCache::Destroy();
        platform::Timers::reset();
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        Oper::noTrace = true;
        Q::reset();
        starling.reset();
        LiveData::active_spr_sheet = saved_.atlas;
        LiveData::current_level = saved_.level;
        LiveData::current_stage = saved_.stage;
        LiveData::sfx_muted = saved_.muted;
        LiveData::tutorial_mode = saved_.tutorial;
        LiveData::tutorial_fullinteraction_enabled = saved_.full;
        LiveData::tutorial_allowed_touchareas = saved_.areas;
        GridVale::xOffset = 0;
        GridVale::yOffset = 0;
    }

    static void addAtlas(const std::string& name, std::shared_ptr<platform::TextureAtlas> atlas) {
        kv::ol::vor::kelvar::asset::KvAssetsCache::starlingAssetManager()->addAsset(
            name, std::move(atlas), platform::AssetManager::AssetType::TextureAtlas);
    }
    // An atlas of white frames of one size, in a row.
    static std::shared_ptr<platform::TextureAtlas> plainAtlas(const std::vector<std::string>& names, int w, int h) {
        std::string xml = "<TextureAtlas imagePath=\"t.png\">";
        int x = 0;
        for (const auto& n : names) {
            xml += "<SubTexture name=\"" + n + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
                   std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
            x += w;
        }
        xml += "</TextureAtlas>";
        return std::make_shared<platform::TextureAtlas>(platform::Texture::fromColor(x, h, 0xFFFFFFFF), xml);
    }
    static std::shared_ptr<platform::Texture> frame(const std::string& atlas, const std::string& name) {
        return kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture(atlas)->getTexture(name);
    }

    // One touch update, delivered at once (no time passes).
    void touch(platform::TouchPhase phase, double x, double y, int id = 1) {
        starling->touchProcessor().enqueue(id, phase, x, y);
        starling->touchProcessor().advanceTime(0);
    }
    void tap(double x, double y) {
        touch(platform::TouchPhase::BEGAN, x, y);
        touch(platform::TouchPhase::ENDED, x, y);
    }
    // Time passes in steps of 1 ms: the framework's timers, then a frame.
    void wait(int ms) {
        for (int i = 0; i < ms; ++i) {
            platform::Clock::advanceMs(1);
            platform::Timers::update(platform::Clock::nowMs());
            starling->advanceTime(0.001);
        }
    }
    // Adds a shared object to the stage and hands back its raw pointer.
    template <class T>
    T* onStage(std::shared_ptr<T> object) {
        starling->stage().addChild(object);
        return object.get();
    }

    // The topmost overlay layer's part: objects announced with
    // `FleetingObjEvt.OVREVERYTHING_ENTITY_CREATED` join the stage and leave
    // it with `_DESTROYING`. The listeners are the caller's, under `owner`.
    void adoptOverlays(core::Object* owner) {
        auto argsOf = [](platform::Event* e) -> platform::DisplayObject* {
            auto* args = kv::ol::vor::kelvar::display::KvLayer::argsOf(e, 1);
            return args ? (*args)[0].as<platform::DisplayObject>() : nullptr;
        };
        Oper::evtAlways(owner, gridvale::events::FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED,
                        core::Callback::bound(owner, [this, argsOf](platform::Event* e) {
                            if (auto* obj = argsOf(e)) starling->stage().addChild(obj->sharedSelf());
                        }));
        Oper::evtAlways(owner, gridvale::events::FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING,
                        core::Callback::bound(owner, [this, argsOf](platform::Event* e) {
                            if (auto* obj = argsOf(e)) starling->stage().removeChild(obj);
                        }));
    }

    // A command that records the arguments of each call in `commands`.
    core::Callback recorder(int arity) {
        return core::Callback::raw(arity, [this](const core::List& args) {
            commands.push_back(args);
            return core::Value();
        });
    }

    std::unique_ptr<platform::Starling> starling;
    std::vector<core::List> commands;
    std::vector<std::string> sounds;
    std::vector<std::string> logged;

private:
    struct Saved {
        std::string atlas;
        int level = 0, stage = 0;
        bool muted = false, tutorial = false, full = false;
        std::optional<std::vector<platform::Rectangle>> areas;
    };
    Saved saved_;
};

}  // namespace widgettest
