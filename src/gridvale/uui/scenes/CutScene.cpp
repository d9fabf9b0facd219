#include "gridvale/uui/scenes/CutScene.h"

#include <cstdio>

#include "GridVale.h"
#include "Oper.h"
#include "core/Log.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/uui/scenes/CSAnim.h"
#include "gridvale/uui/scenes/CSPromptNext.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/app/Timers.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchEvent.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Starling.h"
#include "platform/textures/TextureAtlas.h"

namespace gridvale::uui::scenes {

using gridvale::data::LiveData;
using gridvale::data::StoredData;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;
namespace E = gridvale::events;

namespace {

struct SceneTables {
    std::vector<int> framedelays;
    std::vector<bool> frameloops;
    std::map<int, bool> framel2flps;
    std::map<int, bool> framesliced;
    std::map<int, int> framel2fpss;
};

const std::map<std::string, SceneTables>& tables() {
    static const std::map<std::string, SceneTables> all = {
        {"intro",
         {{300, 150, 200, 300, 100, 80, 80, 500, 300, 80, 90, 200, 200, 200, 200, 100},
          {false, false, true, false, false, true, false, true, true, false, false, true, true, true, true, false},
          {{14, true}, {15, true}},
          {{16, true}},
          {}}},
        {"outro", {{80, 80}, {true, true}, {{2, true}}, {{1, true}}, {{2, 300}}}},
    };
    return all;
}


}  // namespace

CutScene::NodeOptions CutScene::optionsOf(const std::string& sceneName, int n) {
    NodeOptions o;
    auto it = tables().find(sceneName);
    if (it == tables().end()) return o;
    const SceneTables& t = it->second;
    const std::size_t i = static_cast<std::size_t>(n - 1);
    if (i < t.framedelays.size()) o.delay = t.framedelays[i];
    if (i < t.frameloops.size()) o.loops = t.frameloops[i];
    if (auto f = t.framel2flps.find(n); f != t.framel2flps.end()) o.last2 = f->second;
    if (auto f = t.framesliced.find(n); f != t.framesliced.end()) o.sliced = f->second;
    if (auto f = t.framel2fpss.find(n); f != t.framel2fpss.end()) o.last2Delay = f->second;
    return o;
}

CutScene& CutScene::get_i() {
    // Lives for the run and is never torn down with the program's statics.
    static CutScene* instance = new CutScene();
    return *instance;
}

void CutScene::spawn(const std::string& name) { get_i().doSpawn(name); }

core::Callback CutScene::guarded(void (CutScene::*step)()) {
    const int token = run_;
    return core::Callback::bound(this, [this, token, step] {
        if (token == run_ && whole) (this->*step)();
    });
}

void CutScene::doSpawn(const std::string& name) {
    if (whole) return;
    ++run_;
    ready_ = false;
    ending_ = false;
    scene = name;
    StoredData::set_wasMidTut(true);
    nodes.clear();
    currNode = 0;
    whole = std::make_shared<KvDisplayObjContainer>();
    whole->setPivotX(0);
    whole->setPivotY(0);
    whole->setAlpha(0);
    cover = std::make_shared<platform::Image>(gridvale::uui::controls::ScreenTex::active("misc/coverwh"));
    whole->addChild(cover);
    cover->setScaleX(16);
    cover->setScaleY(16);
    cover->setX(gridvale::consts::VUNDERTHEHOOD::covers_offset_x);
    cover->setY(gridvale::consts::VUNDERTHEHOOD::covers_offset_y);
    cover->setAlpha(0.8);
    GridVale::loadAtlasTexture("cs", core::Callback::method(this, &CutScene::onReadyToSpawn), {});
    if (whole && !ready_) {
        // The atlas could not be had: no scene, and nothing left half made.
        core::Log::error("the cut scene " + name + " cannot play: its atlas is not loaded");
        StoredData::set_wasMidTut(false);
        whole.reset();
        cover.reset();
        scene.clear();
        ++run_;
    }
}

void CutScene::onReadyToSpawn() {
    if (!whole || ready_) return;
    ready_ = true;
    auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("cs");
    for (int n = 1; atlas; ++n) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%s/%02d/", scene.c_str(), n);
        auto frames = atlas->getTextures(prefix);
        if (frames.empty()) break;
        const NodeOptions o = optionsOf(scene, n);
        auto node = std::make_shared<CSAnim>(std::move(frames), o.delay < 0 ? 300 : o.delay, o.loops, o.last2,
                                             o.sliced, o.last2Delay);
        whole->addChild(node);
        nodes.push_back(node);
    }
    Oper::dis(E::FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, core::makeList({core::Value(whole)}));
    LiveData::total_game_interaction_disabled = true;
    platform::Starling::pauseGame();
    platform::Timers::setTimeout(guarded(&CutScene::show), 30);
    Oper::evtAlways(this, E::UICmdEvt::REQ_ANDR_BACK, core::Callback::method(this, &CutScene::onCancel));
    if (scene == "intro") StoredData::setSeenIntroCS();
}

void CutScene::show() {
    if (ending_) return;
    whole->toAlpha(1, 200, "easeOut", guarded(&CutScene::showNextNode));
    if (auto* s = platform::Starling::current())
        s->stage().addEventListener(platform::Event::TOUCH, core::Callback::method(this, &CutScene::onTouch));
}

void CutScene::stopListeningToTouches() {
    if (auto* s = platform::Starling::current())
        s->stage().removeEventListener(platform::Event::TOUCH, core::Callback::method(this, &CutScene::onTouch));
}

void CutScene::onTouch(platform::Event* event) {
    auto* te = dynamic_cast<platform::TouchEvent*>(event);
    if (!te || te->touches().empty() || !whole || ending_) return;
    if (te->touches().front()->phase() == platform::TouchPhase::ENDED && whole->alpha() > 0.8) showNextNode();
}

void CutScene::showNextNode() {
    if (!whole || ending_) return;
    const int c = currNode;
    if (c >= static_cast<int>(nodes.size())) {
        onCancel();
        return;
    }
    nodes[c]->setVisible(true);
    for (int i = 0; i <= c; ++i) {
        CSAnim& node = *nodes[i];
        if (!node.visible()) continue;
        const double y = home_y - (c - i) * jump_y;
        if (i == c) {
            node.toY(y, 500, "easeOut", guarded(&CutScene::onNextNodeIn));
        } else {
            node.toY(y, 500, "easeOut");
            node.stopAnimating();
        }
    }
    if (c == 0) {
        tta = CSPromptNext::create();
        whole->addChild(tta);
    } else if (tta) {
        tta->hide();
        tta.reset();
    }
    currNode = c + 1;
    Oper::evtOnceTimed(this, guarded(&CutScene::hideUnseenNodes), 440);
}

void CutScene::onNextNodeIn() {
    if (ending_ || currNode < 1 || currNode > static_cast<int>(nodes.size())) return;
    CSAnim& node = *nodes[currNode - 1];
    if (node.y() == home_y) node.startAnimating();
}

void CutScene::hideUnseenNodes() {
    for (auto& node : nodes)
        if (node->visible() && node->y() < unseen_y) node->setVisible(false);
}

void CutScene::onCancel() {
    if (!whole) return;
    ending_ = true;
    for (int i = 0; i < currNode && i < static_cast<int>(nodes.size()); ++i) {
        CSAnim& node = *nodes[i];
        if (node.visible()) node.toY(home_y + jump_y * (i - currNode - 1), 240, "easeOut");
    }
    stopListeningToTouches();
    whole->toAlpha(0, 250, "easeOut", guarded(&CutScene::Destroy));
}

void CutScene::Destroy() {
    if (!whole) return;
    ++run_;  // nothing of this run runs any more
    auto keep = whole;
    StoredData::set_wasMidTut(false);
    Oper::evtRemove(this, E::UICmdEvt::REQ_ANDR_BACK, core::Callback::method(this, &CutScene::onCancel));
    stopListeningToTouches();
    for (auto& node : nodes) {
        whole->removeChild(node.get());
        node->toCancel("y");
        node->Destroy();
    }
    platform::Starling::unpauseGame();
    LiveData::total_game_interaction_disabled = false;
    Oper::dis(E::FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING, core::makeList({core::Value(whole)}));
    if (tta) {
        tta->Destroy();
        tta.reset();
    }
    whole->removeChildren(0, -1, true);
    whole->Destroy();
    whole.reset();
    cover.reset();
    scene.clear();
    nodes.clear();
    ready_ = false;
    ending_ = false;
    GridVale::disposeAtlasTexture("cs");
}

}  // namespace gridvale::uui::scenes
