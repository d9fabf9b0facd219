#pragma once
// Texture atlases, single textures and bitmap fonts by name. Texture lookups
// search the atlases in name order after the single textures.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"

namespace platform {

class BitmapFont;
class Texture;
class TextureAtlas;

class AssetManager : public core::Object {
public:
    enum class AssetType { Texture, TextureAtlas, BitmapFont };

    explicit AssetManager(double scaleFactor = 1);
    ~AssetManager() override;

    double scaleFactor() const { return scaleFactor_; }
    bool verbose = false;

    // Adds or replaces an asset of that type under the name (a replaced one
    // is not disposed). The object must be of the type; anything else is
    // refused with std::invalid_argument.
    void addAsset(const std::string& name, std::shared_ptr<core::Object> asset, AssetType type);

    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Every texture whose name begins with the prefix, in name order.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getTextureNames(std::string_view prefix = {}) const;
    std::shared_ptr<TextureAtlas> getTextureAtlas(std::string_view name) const;
    std::vector<std::string> getTextureAtlasNames() const;
    std::shared_ptr<BitmapFont> getBitmapFont(std::string_view name) const;

    void removeTexture(std::string_view name, bool dispose = true);
    void removeTextureAtlas(std::string_view name, bool dispose = true);
    void removeBitmapFont(std::string_view name, bool dispose = true);
    // Removes and disposes everything.
    void purge();

private:
    void log(const std::string& msg) const;

    double scaleFactor_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<TextureAtlas>, std::less<>> atlases_;
    std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> fonts_;
};

}  // namespace platform
