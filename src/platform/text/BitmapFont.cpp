/*
 * Turns a bitmap font's XML into a table of glyphs and lays text out with it. The constructor
 * fills the table, cutting each glyph's region from one texture; `arrangeChars` decodes the text,
 * breaks it into lines, shrinks it if asked and aligns it; `fillMeshBatch` draws the result.
 * Layout runs in the font's own units and is multiplied by the scale only at the end. The
 * locations handed out point into the glyph table, so they must not be used after `dispose` or the
 * font's end.
 */
#include "platform/text/BitmapFont.h"

#include <algorithm>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/scene/Image.h"
#include "platform/scene/MeshBatch.h"
#include "platform/textures/SubTexture.h"
#include "platform/text/TextFormat.h"

namespace platform {

// The pair's amount is kept on its second character, keyed by the first; a pair the file does not
// list adds 0.
double BitmapChar::kerning(int previous) const {
    auto it = kernings.find(previous);
    return it == kernings.end() ? 0 : it->second;
}

BitmapFont::BitmapFont(std::shared_ptr<Texture> texture, std::string_view xml) : texture_(std::move(texture)) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok) throw std::runtime_error(std::string("Invalid bitmap font XML: ") + ok.description());
    pugi::xml_node font = doc.child("font");
    name_ = font.child("info").attribute("face").as_string();
    size_ = std::abs(font.child("info").attribute("size").as_double());
    lineHeight_ = font.child("common").attribute("lineHeight").as_double();
    baseline_ = font.child("common").attribute("base").as_double();
    // `arrangeChars` divides by `size_`, so it must end up above zero even when the file gives no
    // size.
    if (size_ <= 0) size_ = lineHeight_ > 0 ? lineHeight_ : 1;
    for (pugi::xml_node c : font.child("chars").children("char")) {
        BitmapChar ch;
        ch.id = c.attribute("id").as_int();
        ch.xOffset = c.attribute("xoffset").as_double();
        ch.yOffset = c.attribute("yoffset").as_double();
        ch.xAdvance = c.attribute("xadvance").as_double();
        ch.width = c.attribute("width").as_double();
        ch.height = c.attribute("height").as_double();
        // A glyph without an area, such as a space, gets no texture but stays in the table,
        // because its advance still moves the cursor.
        if (ch.width > 0 && ch.height > 0 && texture_) {
            Rectangle region(c.attribute("x").as_double(), c.attribute("y").as_double(), ch.width, ch.height);
            ch.texture = std::make_shared<SubTexture>(texture_, region);
        }
        chars_[ch.id] = std::move(ch);
    }
    // Read after the characters, since each pair is stored on a glyph that must already be in the
    // table; a pair whose second character is unknown is dropped.
    for (pugi::xml_node k : font.child("kernings").children("kerning")) {
        auto it = chars_.find(k.attribute("second").as_int());
        if (it != chars_.end()) it->second.kernings[k.attribute("first").as_int()] = k.attribute("amount").as_double();
    }
}

BitmapFont::~BitmapFont() = default;

const BitmapChar* BitmapFont::getChar(int id) const {
    auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : &it->second;
}

void BitmapFont::dispose() {
    disposed_ = true;
    chars_.clear();
    texture_.reset();
}

// The lead byte gives the number of bytes that follow, each adding six bits: C3 A9 gives 3 << 6 |
// 0x29 = 233. Text cut inside a sequence ends the inner loop early, and the bits gathered so far
// are still pushed.
std::vector<int> BitmapFont::decodeUtf8(std::string_view s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int cp = c, extra = 0;
        if (c >= 0xF0) cp = c & 0x07, extra = 3;
        else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

namespace {
bool isSpace(int c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<CharLocation> BitmapFont::arrangeChars(double width, double height, std::string_view text,
                                                   const TextFormat& format, bool autoScale, bool wordWrap) const {
    std::vector<CharLocation> out;
    if (text.empty() || disposed_) return out;
    const std::vector<int> chars = decodeUtf8(text);
    // A negative size is a multiple of the font's own: -2 with a `size_` of 16 gives 32.
    double target = format.size < 0 ? -format.size * size_ : format.size;
    const double lineStep = lineHeight_ + format.leading;

    std::vector<std::vector<CharLocation>> lines;
    double scale = 1;
    // Each pass lays out the whole text at one size, and only a failed fit with `autoScale` starts
    // another.
    while (true) {
        scale = target / size_;
        // The box is brought into font units: 200 wide at scale 2 leaves 100 to fill.
        const double cw = width / scale, chh = height / scale;
        lines.assign(1, {});
        double cursor = 0;
        int previous = -1;
        int lastSpace = -1;  // index in the current line after which to break
        bool overflow = false;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            int c = chars[i];
            if (c == '\n' || c == '\r') {
                if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
                lines.emplace_back();
                cursor = 0, previous = -1, lastSpace = -1;
                continue;
            }
            const BitmapChar* ch = getChar(c);
            // A character the font lacks takes no room, and `previous` stays, so kerning applies
            // across it.
            if (!ch) continue;
            if (format.kerning) cursor += ch->kerning(previous);
            // The last value is the index among the decoded characters, not the byte offset.
            CharLocation loc{ch, cursor + ch->xOffset, ch->yOffset, 1, static_cast<int>(i)};
            auto& line = lines.back();
            if (isSpace(c)) lastSpace = static_cast<int>(line.size());
            // Spaces never start a new line, and the first glyph of a line is accepted even if
            // wider than the box, so no empty line is made for it.
            if (wordWrap && !isSpace(c) && loc.x + ch->width > cw && !line.empty()) {
                // Carry the word after the last space over to a new line.
                std::vector<CharLocation> carried;
                if (lastSpace >= 0) {
                    carried.assign(line.begin() + lastSpace + 1, line.end());
                    // The space at the break is dropped from both lines.
                    line.erase(line.begin() + lastSpace, line.end());
                } else {
                    // The word is split at this character; the flag makes `autoScale` try a
                    // smaller size although the pieces may fit.
                    overflow = true;  // one word wider than the box
                }
                lines.emplace_back();
                auto& next = lines.back();
                // The shift is where the carried word began: if it began at 60 and the cursor is
                // at 84, the cursor becomes 24 on the new line.
                double shift = carried.empty() ? 0 : carried.front().x - carried.front().ch->xOffset;
                for (auto& l : carried) {
                    l.x -= shift;
                    next.push_back(l);
                }
                cursor = carried.empty() ? 0 : cursor - shift;
                lastSpace = -1;
                loc.x = cursor + ch->xOffset;
                lines.back().push_back(loc);
            } else {
                line.push_back(loc);
            }
            cursor += ch->xAdvance + format.letterSpacing;
            previous = c;
        }
        // Leading counts only between lines: three lines with a step of 20 and a leading of 2 are
        // 58 high.
        double textHeight = lines.size() * lineStep - format.leading;
        double widest = 0;
        for (const auto& l : lines)
            for (const auto& cl : l) widest = std::max(widest, cl.x + cl.ch->width);
        // The small margin keeps rounding in the divisions from rejecting an exact fit.
        bool fits = textHeight <= chh + 1e-9 && widest <= cw + 1e-9 && !overflow;
        // Sizes go down by 1 until one fits or the target is 1 or less; that last layout is used
        // even if it overflows.
        if (autoScale && !fits && target > 1) {
            target -= 1;
            continue;
        }
        // Alignment.
        const double cwFinal = cw;
        double top = 0;
        // Text taller than the box gives a negative `top`, so it sticks out evenly above and below
        // when centred.
        if (format.verticalAlign == VerticalAlign::CENTER) top = (chh - textHeight) / 2;
        else if (format.verticalAlign == VerticalAlign::BOTTOM) top = chh - textHeight;
        for (std::size_t li = 0; li < lines.size(); ++li) {
            auto& l = lines[li];
            // Trailing spaces do not count for alignment.
            double right = 0;
            for (const auto& cl : l)
                if (cl.ch->width > 0) right = std::max(right, cl.x + cl.ch->width);
            double left = 0;
            if (format.horizontalAlign == HorizontalAlign::CENTER) left = (cwFinal - right) / 2;
            else if (format.horizontalAlign == HorizontalAlign::RIGHT) left = cwFinal - right;
            for (auto& cl : l) {
                if (!cl.ch->texture && cl.ch->width <= 0) continue;  // spaces draw nothing
                cl.x = (cl.x + left) * scale;
                cl.y = (cl.y + top + li * lineStep) * scale;
                cl.scale = scale;
                out.push_back(cl);
            }
        }
        break;
    }
    return out;
}

void BitmapFont::fillMeshBatch(MeshBatch& batch, double width, double height, std::string_view text,
                               const TextFormat& format, bool autoScale, bool wordWrap) const {
    auto locations = arrangeChars(width, height, text, format, autoScale, wordWrap);
    Image glyph(nullptr);
    for (const CharLocation& l : locations) {
        // A glyph with a width but no texture still gets a location, so it has to be skipped here.
        if (!l.ch->texture) continue;
        glyph.setTexture(l.ch->texture);
        glyph.readjustSize();
        glyph.setX(l.x);
        glyph.setY(l.y);
        glyph.setScale(l.scale);
        glyph.setColor(format.color);
        batch.addMesh(glyph);
    }
}

}  // namespace platform
