/*
 * Keeps shared assets in three maps, one for each type, so a texture and a font may have the same
 * name. Adding checks the object's real type, lookups hand out a share of the asset, and removal
 * normally disposes it as well. Whoever still holds a share then has a live pointer to a disposed
 * object. Texture lookups also reach into the atlases, while removing a texture touches the single
 * ones alone.
 */
#include "platform/textures/AssetManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/Log.h"
#include "platform/text/BitmapFont.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace platform {

AssetManager::AssetManager(double scaleFactor) : scaleFactor_(scaleFactor) {}
AssetManager::~AssetManager() = default;

void AssetManager::log(const std::string& msg) const {
    if (verbose) core::Log::info("[AssetManager] " + msg);
}

// A null asset fails the cast like one of the wrong type, so the maps hold no null pointers and
// the other methods use them unchecked. A refused asset leaves its map as it was.
void AssetManager::addAsset(const std::string& name, std::shared_ptr<core::Object> asset, AssetType type) {
    switch (type) {
        case AssetType::Texture: {
            auto t = std::dynamic_pointer_cast<Texture>(asset);
            if (!t) throw std::invalid_argument("Asset is not a texture: " + name);
            textures_[name] = std::move(t);
            break;
        }
        case AssetType::TextureAtlas: {
            auto a = std::dynamic_pointer_cast<TextureAtlas>(asset);
            if (!a) throw std::invalid_argument("Asset is not a texture atlas: " + name);
            atlases_[name] = std::move(a);
            break;
        }
        case AssetType::BitmapFont: {
            auto f = std::dynamic_pointer_cast<BitmapFont>(asset);
            if (!f) throw std::invalid_argument("Asset is not a bitmap font: " + name);
            fonts_[name] = std::move(f);
            break;
        }
    }
    log("Adding asset '" + name + "'");
}

std::shared_ptr<Texture> AssetManager::getTexture(std::string_view name) const {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    // The first atlas with the name wins: with "icon" in both atlases "a" and "b", the one in "a"
    // is returned.
    for (const auto& [atlasName, atlas] : atlases_)
        if (atlas->hasTexture(name)) return atlas->getTexture(name);
    return nullptr;
}

std::vector<std::string> AssetManager::getTextureNames(std::string_view prefix) const {
    std::vector<std::string> names;
    // Names sharing a prefix lie side by side in the sorted map. For "run_" among "jump",
    // "run_01", "run_02" and "walk", the scan starts at "run_01" and stops at "walk". An empty
    // prefix matches every name.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        names.push_back(it->first);
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        auto more = atlas->getNames(prefix);
        names.insert(names.end(), more.begin(), more.end());
    }
    // A name may occur in several places, and unique() drops only neighbouring repeats, so the
    // sort has to come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The order is that of the characters, so "run_10" comes before "run_2"; numbered frames need
// leading zeros to play in order. A name found in several places gives one texture, picked as in
// getTexture().
std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    for (const std::string& n : getTextureNames(prefix)) out.push_back(getTexture(n));
    return out;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(std::string_view name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

std::vector<std::string> AssetManager::getTextureAtlasNames() const {
    std::vector<std::string> out;
    for (const auto& kv : atlases_) out.push_back(kv.first);
    return out;
}

std::shared_ptr<BitmapFont> AssetManager::getBitmapFont(std::string_view name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second;
}

// An unknown name is ignored. Pass false for dispose when the texture is still in use elsewhere;
// the manager then gives up just its own share.
void AssetManager::removeTexture(std::string_view name, bool dispose) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return;
    if (dispose) it->second->dispose();
    textures_.erase(it);
    log("Removing texture '" + std::string(name) + "'");
}

void AssetManager::removeTextureAtlas(std::string_view name, bool dispose) {
    auto it = atlases_.find(name);
    if (it == atlases_.end()) return;
    if (dispose) it->second->dispose();
    atlases_.erase(it);
    log("Removing texture atlas '" + std::string(name) + "'");
}

void AssetManager::removeBitmapFont(std::string_view name, bool dispose) {
    auto it = fonts_.find(name);
    if (it == fonts_.end()) return;
    if (dispose) it->second->dispose();
    fonts_.erase(it);
}

// Disposes even assets that others still share. The manager itself stays usable and can be filled
// again.
void AssetManager::purge() {
    for (auto& kv : textures_) kv.second->dispose();
    for (auto& kv : atlases_) kv.second->dispose();
    for (auto& kv : fonts_) kv.second->dispose();
    textures_.clear();
    atlases_.clear();
    fonts_.clear();
}

}  // namespace platform
