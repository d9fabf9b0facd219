// The game's headers come before this folder's own (its namespace is
// called "core").
#include "core/Log.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/ext/TiledImage.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/textures/TextureAtlas.h"

#include "gridvale/display/core/LvAnimInBg.h"

namespace gridvale::display::core {

std::string LvAnimInBg::tileFrame(int levelId) {
    int bg = data::LevelsData::levelsDataShim().grabInt(levelId, "bg", 1);
    return "e/tiles/" + std::to_string(bg);
}

LvAnimInBg::LvAnimInBg(int levelId) : levelId_(levelId) {
    setName("LvAnimInBg");
    setTouchable(false);
    const std::string frame = tileFrame(levelId);
    auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
    auto texture = atlas ? atlas->getTexture(frame) : nullptr;
    if (!texture) {
        ::core::Log::warn("level background: no frame " + frame + " in the atlas \"all\"");
        return;
    }
    auto tiles = std::make_shared<ext::TiledImage>(texture);
    tiles->setSize(320, 480);
    addChild(tiles);
}

}  // namespace gridvale::display::core
