#pragma once
// The three information overlays on a started game: the enemy fixture
// (board map, atlas "all" over a white page, the entity pools, a save store
// of its own) with the game's fonts, the real gameplay cover, and the
// overlays made as the game root makes them. Hub events a test watches are
// recorded with their arguments; time passes on the virtual clock in 1 ms
// steps (platform timers, then a frame), and touches reach the overlays as
// the root sends them (`INPUT_TOUCH_BEGUN`/`_ENDED` with a touch at stage
// coordinates). `frameOf` names the atlas frame an image shows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CompilerAlarms.h"
#include "gridvale/display/core/CoverGameplay.h"
#include "gridvale/entities/EnemyFixture.h"
#include "gridvale/uui/WidgetFixture.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/btns/MoverBtn.h"
#include "gridvale/uui/midgame/infooverlays/UIEnemyInfoOverlay.h"
#include "gridvale/uui/midgame/infooverlays/UIProtecteeInfoOverlay.h"
#include "gridvale/uui/midgame/infooverlays/UIUnitInfoOverlay.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/input/Touch.h"
#include "platform/scene/Image.h"

namespace overlaytest {

using entitytest::Enemy;
using entitytest::Protectee;
using entitytest::Unit;
using gridvale::data::LiveData;
using gridvale::uui::midgame::infooverlays::UIActEntInfoOverlay;
using gridvale::uui::midgame::infooverlays::UIEnemyInfoOverlay;
using gridvale::uui::midgame::infooverlays::UIProtecteeInfoOverlay;
using gridvale::uui::midgame::infooverlays::UIUnitInfoOverlay;
namespace ev = gridvale::events;

class OverlayTest : public entitytest::EnemyTest {
protected:
    struct Sent {
        std::string type;
        core::List args;
    };

    void SetUp() override {
        EnemyTest::SetUp();
        platform::Clock::setVirtual(true);
        platform::Timers::reset();
        widgettest::registerFontsOf("all");
        core::Log::setSink([this](core::Log::Level, std::string_view msg) { logged.emplace_back(msg); });
        LiveData::lang = "en";
        LiveData::active_spr_sheet = "all";
        LiveData::set_turnatoms(0);
        LiveData::covergameplay_touchallowed = true;
        LiveData::covergameplay_tempDeny = false;
        cover = add(std::make_shared<gridvale::display::core::CoverGameplay>());
        unitOv = add(std::make_shared<UIUnitInfoOverlay>());
        enemyOv = add(std::make_shared<UIEnemyInfoOverlay>());
        protOv = add(std::make_shared<UIProtecteeInfoOverlay>());
    }
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        core::Log::setSink(nullptr);
        widgettest::unregisterFontsOf("all");
        platform::Timers::reset();
        LiveData::unit_actioning = false;
        LiveData::unitaction_actioner = nullptr;
        LiveData::unitaction_target = nullptr;
        LiveData::covergameplay_tempDeny = false;
        LiveData::cover_ovrgame_shown = false;
        LiveData::current_level = 1;
        EnemyTest::TearDown();
    }

    template <class T>
    T* add(std::shared_ptr<T> object) {
        starling->stage().addChild(object);
        return object.get();
    }

    // Records every later dispatch of these types.
    void watch(std::initializer_list<const char*> types) {
        for (const char* type : types) {
            std::string t = type;
            record(type, [this, t](const core::List& a) { sent.push_back({t, a}); });
        }
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& s : sent) n += s.type == type;
        return n;
    }
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const auto& s : sent) out.push_back(s.type);
        return out;
    }

    // The board moves asked for (GAMEBASE_MOVE), each as its arguments joined by ",".
    std::vector<std::string> moves() const {
        std::vector<std::string> out;
        for (const auto& s : sent)
            if (s.type == ev::UICmdEvt::GAMEBASE_MOVE) {
                std::string m;
                GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
                for (const auto& a : s.args) m += (m.empty() ? "" : ",") + a.toString();
                GRIDVALE_GCC_FALSE_ALARM_END
                out.push_back(m);
            }
        return out;
    }

    // Time passes in 1 ms steps: the framework's timers, then a frame.
    void pass(int ms) {
        for (int i = 0; i < ms; ++i) {
            platform::Clock::advanceMs(1);
            platform::Timers::update(platform::Clock::nowMs());
            frame(1);
        }
    }

    // A touch of the stage in one phase, sent as the game root sends it.
    static void touch(const char* type, double x, double y) {
        auto t = std::make_shared<platform::Touch>(1);
        t->setPosition(x, y);
        Oper::dis(type, core::makeList({core::Value(t.get())}));
    }
    static void tapAt(double x, double y) {
        touch(ev::UICmdEvt::INPUT_TOUCH_BEGUN, x, y);
        touch(ev::UICmdEvt::INPUT_TOUCH_ENDED, x, y);
    }

    // A tap on the stage itself (the cover hears it; the hub does not).
    void stageTap(double x, double y) {
        starling->touchProcessor().enqueue(1, platform::TouchPhase::BEGAN, x, y);
        starling->touchProcessor().advanceTime(0);
        starling->touchProcessor().enqueue(1, platform::TouchPhase::ENDED, x, y);
        starling->touchProcessor().advanceTime(0);
    }

    static void open(const char* type, core::Object* entity) { Oper::dis(type, core::makeList({core::Value(entity)})); }

    // The frame an image shows ("" for none, "?" for a texture of no frame).
    static std::string frameOf(const platform::DisplayObject* object) {
        auto* image = dynamic_cast<const platform::Image*>(object);
        if (!image || !image->texture()) return "";
        static std::map<const platform::Texture*, std::string> names;
        if (names.empty()) {
            auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
            for (const auto& n : atlas->getNames("")) names[atlas->getTexture(n).get()] = n;
        }
        auto it = names.find(image->texture().get());
        return it == names.end() ? "?" : it->second;
    }
    // The frames a container's children show, in child order.
    static std::vector<std::string> framesIn(const platform::DisplayObjectContainer& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.numChildren(); ++i) out.push_back(frameOf(c.getChildAt(i)));
        return out;
    }

    gridvale::display::core::CoverGameplay* cover = nullptr;
    UIUnitInfoOverlay* unitOv = nullptr;
    UIEnemyInfoOverlay* enemyOv = nullptr;
    UIProtecteeInfoOverlay* protOv = nullptr;
    std::vector<Sent> sent;
    std::vector<std::string> logged;
};

}  // namespace overlaytest
