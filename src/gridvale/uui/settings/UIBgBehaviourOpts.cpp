/*
 * Loads an atlas when asked, lays four of its pictures out as a panel, and gives the atlas back on
 * closing. The flag open_ ties the steps together: it is set before the load starts, tested when
 * the callback arrives, and tells the destructor whether a release is still owed.
 */
#include "gridvale/uui/settings/UIBgBehaviourOpts.h"

#include "GridVale.h"
#include "core/Log.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/textures/TextureAtlas.h"

namespace gridvale::uui::settings {

using kv::ol::vor::kelvar::asset::KvAssetsCache;

UIBgBehaviourOpts::UIBgBehaviourOpts() : KvDisplayObjContainer(0, 0, "bgbehaviouropts") {}

UIBgBehaviourOpts::~UIBgBehaviourOpts() {
    // close clears open_, so a pop-up already closed does not release the atlas a second time
    // here.
    if (open_) GridVale::disposeAtlasTexture(atlas);
}

void UIBgBehaviourOpts::open() {
    if (open_) return;
    // Set before the load is asked for, since onAtlasLoaded drops its work while the flag is
    // clear.
    open_ = true;
    GridVale::loadAtlasTexture(atlas, ::core::Callback::method(this, &UIBgBehaviourOpts::onAtlasLoaded));
}

void UIBgBehaviourOpts::onAtlasLoaded() {
    if (!open_) return;  // closed before its atlas came: nothing to build
    auto sheet = KvAssetsCache::getAtlasTexture(atlas);
    if (!sheet) {
        core::Log::warn("UIBgBehaviourOpts: the atlas \"extra\" is not there; the pop-up stays empty");
        return;
    }
    // Panel 240 x 160 centred on the 320 x 480 stage; title at its top; the
    // two choices side by side below it.
    auto picture = [&](const char* frame, double x, double y) {
        auto img = std::make_shared<platform::Image>(sheet->getTexture(frame));
        img->setX(x);
        img->setY(y);
        addChild(img);
        return img;
    };
    bg = picture("bgopts/bg", 40, 160);
    title = picture("bgopts/title", 60, 176);
    btnExit = picture("bgopts/exit_off", 52, 240);
    btnStay = picture("bgopts/stay_off", 172, 240);
}

void UIBgBehaviourOpts::close() {
    if (!open_) return;
    open_ = false;
    // The pictures go first, as they draw from the atlas released below.
    removeChildren(0, -1, true);
    bg = title = btnExit = btnStay = nullptr;
    GridVale::disposeAtlasTexture(atlas);
}

}  // namespace gridvale::uui::settings
