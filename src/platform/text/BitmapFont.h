#pragma once
// A font of glyph pictures on one page texture, read from the BMFont XML
// format (<font><info face size/><common lineHeight base/><chars><char id x
// y width height xoffset yoffset xadvance/>...</chars><kernings><kerning
// first second amount/>...</kernings></font>). The page may be a frame of
// an atlas. A glyph the font lacks is skipped.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"

namespace platform {

class MeshBatch;
class Texture;
struct TextFormat;

struct BitmapChar {
    int id = 0;
    std::shared_ptr<Texture> texture;  // null for an empty glyph (a space)
    double xOffset = 0, yOffset = 0, xAdvance = 0;
    double width = 0, height = 0;
    std::map<int, double> kernings;  // by the previous character
    double kerning(int previous) const;
};

struct CharLocation {
    const BitmapChar* ch = nullptr;
    double x = 0, y = 0, scale = 1;
    int index = 0;  // in the text's characters
};

class BitmapFont : public core::Object {
public:
    // Throws std::runtime_error on XML that does not parse.
    BitmapFont(std::shared_ptr<Texture> texture, std::string_view xml);
    ~BitmapFont() override;

    const std::string& name() const { return name_; }
    double size() const { return size_; }
    double lineHeight() const { return lineHeight_; }
    double baseline() const { return baseline_; }
    const BitmapChar* getChar(int id) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Where each glyph of the text goes in a box of width × height. With
    // autoScale the size shrinks until the text fits.
    std::vector<CharLocation> arrangeChars(double width, double height, std::string_view text,
                                           const TextFormat& format, bool autoScale = false,
                                           bool wordWrap = true) const;
    void fillMeshBatch(MeshBatch& batch, double width, double height, std::string_view text,
                       const TextFormat& format, bool autoScale = false, bool wordWrap = true) const;
    // Drops the glyphs and the page.
    void dispose();
    bool disposed() const { return disposed_; }

    static std::vector<int> decodeUtf8(std::string_view text);

private:
    std::string name_;
    double size_ = 0, lineHeight_ = 0, baseline_ = 0;
    std::shared_ptr<Texture> texture_;
    std::map<int, BitmapChar> chars_;
    bool disposed_ = false;
};

}  // namespace platform
