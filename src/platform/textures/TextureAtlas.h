#pragma once
// Named regions of one texture, read from the Sparrow XML frame list:
// <TextureAtlas><SubTexture name x y width height [frameX frameY frameWidth
// frameHeight] [rotated]/>...</TextureAtlas>.
//
// Names sort by character code, a shorter name before a longer one that
// begins with it. A name the atlas does not hold gives no texture and is
// logged once.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "platform/geometry/Rectangle.h"

namespace platform {

class Texture;
class SubTexture;

class TextureAtlas : public core::Object {
public:
    // Throws std::runtime_error on XML that does not parse.
    TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml);
    ~TextureAtlas() override;

    // The same texture object on every call, or null.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    bool hasTexture(std::string_view name) const { return textures_.count(std::string(name)) > 0; }
    std::vector<std::string> getNames(std::string_view prefix = {}) const;
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    // The same as getNames.
    std::vector<std::string> getGroupedTextureNames(std::string_view prefix) const { return getNames(prefix); }

    void addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame = std::nullopt,
                   bool rotated = false);
    void removeRegion(const std::string& name);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Disposes the atlas's texture: every frame of it draws nothing from then on.
    void dispose();

private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;  // std::string order is char-code order
    mutable std::set<std::string, std::less<>> loggedMisses_;
};

}  // namespace platform
