/*
 * Fetches a button's frames and puts them on it. Dressing records whether a pressed skin exists,
 * and follow reads that record to show or hide the body, so follow has to run on each change of
 * state.
 */
#include "gridvale/uui/btns/BtnSkin.h"

#include <set>

#include "core/Log.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/scene/Button.h"
#include "platform/scene/ButtonBehavior.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace gridvale::uui::btns {

using kv::ol::vor::kelvar::asset::KvAssetsCache;

std::shared_ptr<platform::Texture> BtnSkin::frame(const std::string& atlas, const std::string& name) {
    const auto& sheet = KvAssetsCache::getAtlasTexture(atlas);
    if (!sheet) {
        static std::set<std::string> told;
        // The set outlives the call and insert reports true only for a new pair, so later lookups
        // of it stay quiet.
        if (told.insert(atlas + "\n" + name).second)
            core::Log::warn("Button skin from an atlas that is not loaded: " + atlas + " / " + name);
        return nullptr;
    }
    return sheet->getTexture(name);  // a missing frame is logged by the atlas
}

void BtnSkin::dress(platform::Button& button, std::shared_ptr<platform::Texture> up,
                    std::shared_ptr<platform::Texture> down) {
    // Recorded before the move below empties the pointer.
    hasDown_ = down != nullptr;
    button.scaleWhenDown = hasDown_ ? 1.0 : 0.9;
    if (up) button.body().readjustSize(up->frameWidth(), up->frameHeight());
    button.setUpState(std::move(up));
    button.setDownState(std::move(down));
    // Applied at once, since the button may be held down while its skins change.
    follow(button, button.state());
}

void BtnSkin::follow(platform::Button& button, platform::ButtonState state) const {
    button.body().setVisible(hasDown_ || state != platform::ButtonState::DOWN);
}

}  // namespace gridvale::uui::btns
