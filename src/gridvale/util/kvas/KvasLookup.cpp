/*
 * Resolves an atlas name through the asset cache, then hands the frame name or the prefix to that
 * atlas. Both lookups share one helper, so a missing atlas is reported in one place.
 */
#include "gridvale/util/kvas/KvasLookup.h"

#include "core/Log.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/textures/TextureAtlas.h"

namespace gridvale::util::kvas {

namespace {
std::shared_ptr<platform::TextureAtlas> atlasOf(const std::string& atlas) {
    auto found = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture(atlas);
    // Runs on each failed lookup, as nothing here remembers earlier ones.
    if (!found) core::Log::error("atlas not loaded: " + atlas);
    return found;
}
}  // namespace

std::shared_ptr<platform::Texture> KvasLookup::texture(const std::string& atlas, const std::string& name) {
    auto a = atlasOf(atlas);
    return a ? a->getTexture(name) : nullptr;
}

std::vector<std::shared_ptr<platform::Texture>> KvasLookup::frames(const std::string& atlas, const std::string& prefix) {
    auto a = atlasOf(atlas);
    return a ? a->getTextures(prefix) : std::vector<std::shared_ptr<platform::Texture>>{};
}

}  // namespace gridvale::util::kvas
