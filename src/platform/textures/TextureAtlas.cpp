/*
 * Turns an XML frame list into sub-textures that share one parent texture, kept in a map sorted by
 * name. The constructor and later callers both add entries through addRegion, and the lookups hand
 * out shared pointers to the stored objects. The sorted order is what lets a prefix query read one
 * contiguous run of names.
 */
#include "platform/textures/TextureAtlas.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "core/Log.h"
#include "platform/textures/SubTexture.h"

namespace platform {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml) : texture_(std::move(texture)) {
    // Empty text gives an atlas without regions, to be filled through addRegion.
    if (xml.empty()) return;
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok) throw std::runtime_error(std::string("Invalid texture atlas XML: ") + ok.description());
    for (pugi::xml_node st : doc.child("TextureAtlas").children("SubTexture")) {
        std::string name = st.attribute("name").as_string();
        Rectangle region(st.attribute("x").as_double(), st.attribute("y").as_double(),
                         st.attribute("width").as_double(), st.attribute("height").as_double());
        std::optional<Rectangle> frame;
        double fw = st.attribute("frameWidth").as_double(), fh = st.attribute("frameHeight").as_double();
        // Absent attributes read as 0, so an entry without a frame size stays untrimmed.
        if (fw > 0 && fh > 0)
            frame = Rectangle(st.attribute("frameX").as_double(), st.attribute("frameY").as_double(), fw, fh);
        addRegion(name, region, frame, st.attribute("rotated").as_bool());
    }
}

TextureAtlas::~TextureAtlas() = default;

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame,
                             bool rotated) {
    if (!texture_) return;
    // A repeated name replaces the earlier entry; textures already handed out keep their old
    // region.
    textures_[name] = std::make_shared<SubTexture>(texture_, region, frame, rotated);
}

void TextureAtlas::removeRegion(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) textures_.erase(it);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    // insert reports true only for a name not seen before, which limits the warning to the first
    // miss.
    if (loggedMisses_.insert(std::string(name)).second)
        core::Log::warn("Texture atlas has no frame: " + std::string(name));
    return nullptr;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> out;
    // With run_1, walk_1, walk_2 and zap, the prefix "walk" starts at walk_1 and stops at zap. An
    // empty prefix matches every name.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // Same walk as getNames, so both results line up index by index for the same prefix.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->second);
    }
    return out;
}

void TextureAtlas::dispose() {
    // The map keeps its entries, so getTexture still returns them afterwards.
    if (texture_) texture_->dispose();
}

}  // namespace platform
