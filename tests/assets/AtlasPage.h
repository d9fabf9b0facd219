#pragma once
// An embedded atlas page read texel by texel for the checks over the
// generated art: the page's PNG in the source tree decoded, its frames found
// through the game's own atlas reader (with their trim offsets), and the
// frames' texels read in their full, untrimmed coordinates.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"

#include "platform/DisplayTestSupport.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/SubTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace atlastest {

// "assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all" for the atlas "all".
inline std::string atlasStem(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "assets/atlases/gridvale.consts.Kv_SPRSH_" + upper + "_" + name;
}

// Relative luminance (0 to 1) of an sRGB colour, channels 0 to 255.
inline double luminance(double r, double g, double b) {
    auto linear = [](double c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// CIE L* (0 to 100) of an sRGB colour.
inline double lightness(int r, int g, int b) {
    const double y = luminance(r, g, b);
    return y > 0.008856 ? 116.0 * std::cbrt(y) - 16.0 : 903.3 * y;
}

class Page {
public:
    explicit Page(const std::string& name)
        : image_(displaytest::loadSourcePng(atlasStem(name) + ".png")),
          atlas_(std::make_shared<platform::TextureAtlas>(platform::Texture::fromAsset(atlasStem(name) + ".png"),
                                                          platform::Assets::getText(atlasStem(name) + ".xml"))) {}

    bool loaded() const { return image_ != nullptr; }
    const platform::TextureAtlas& atlas() const { return *atlas_; }

    // A frame: its region on the page, its trim offset and its full size.
    // Texels are given in the frame's own (untrimmed) coordinates; outside
    // the trimmed region they are clear.
    struct Frame {
        const platform::DecodedImage* image = nullptr;
        int rx = 0, ry = 0, rw = 0, rh = 0, offX = 0, offY = 0;
        int width = 0, height = 0;
        int alpha(int x, int y) const { return channel(x, y, 3); }
        // A letter's fill, told from its dark rim: opaque and light in some
        // colour.
        bool fill(int x, int y) const {
            return alpha(x, y) >= 128 && std::max({channel(x, y, 0), channel(x, y, 1), channel(x, y, 2)}) >= 128;
        }
        bool solid(int x, int y) const { return alpha(x, y) >= 128; }
        double light(int x, int y) const { return lightness(channel(x, y, 0), channel(x, y, 1), channel(x, y, 2)); }
        int channel(int x, int y, int c) const {
            int ax = x - offX, ay = y - offY;
            if (ax < 0 || ay < 0 || ax >= rw || ay >= rh) return 0;
            return image->rgba[(std::size_t(ry + ay) * image->width + std::size_t(rx + ax)) * 4 + std::size_t(c)];
        }
        bool sameRegion(const Frame& o) const { return rx == o.rx && ry == o.ry && rw == o.rw && rh == o.rh; }
    };

    bool frame(const std::string& name, Frame& out) const {
        auto texture = std::dynamic_pointer_cast<platform::SubTexture>(atlas_->getTexture(name));
        if (!texture) return false;
        const platform::Rectangle& r = texture->region();
        out = {image_.get(), int(r.x), int(r.y), int(r.width), int(r.height), 0, 0,
               int(texture->frameWidth()), int(texture->frameHeight())};
        if (texture->frame()) out.offX = int(-texture->frame()->x), out.offY = int(-texture->frame()->y);
        return true;
    }

private:
    std::shared_ptr<const platform::DecodedImage> image_;
    std::shared_ptr<platform::TextureAtlas> atlas_;
};

// The rows of one of the art tool's tab-separated lists (a path from the
// source tree's root), each split into its cells; comment lines ("#") and
// empty lines left out.
inline std::vector<std::vector<std::string>> tsvRows(const std::string& path) {
    std::ifstream in(std::string(GRIDVALE_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in.good()) << path << " is missing";
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The words the art tool laid on clear ground, as it notes them beside its
// manifest: the atlas and frame, the word and its face, its columns x0 to x1,
// its line's rows top to bottom (ends excluded) and the row it stands on.
struct Word {
    std::string atlas, frame, text, face;
    int x0 = 0, x1 = 0, top = 0, bottom = 0, stand = 0;
};

inline std::vector<Word> notedWords() {
    std::vector<Word> words;
    for (const auto& cells : tsvRows("tools/artgen/baselines.tsv")) {
        EXPECT_EQ(cells.size(), 9u) << cells.front();
        if (cells.size() != 9) continue;
        words.push_back({cells[0], cells[1], cells[7], cells[8], std::stoi(cells[2]), std::stoi(cells[3]),
                         std::stoi(cells[4]), std::stoi(cells[5]), std::stoi(cells[6])});
    }
    return words;
}

// The pages of the words' atlases, each read once.
class Pages {
public:
    // The frame a noted word stands in; false when its atlas or frame is
    // missing.
    bool frameOf(const Word& w, Page::Frame& f) {
        auto& page = pages_[w.atlas];
        if (!page) page = std::make_unique<Page>(w.atlas);
        return page->loaded() && page->frame(w.frame, f);
    }

private:
    std::map<std::string, std::unique_ptr<Page>> pages_;
};

// The alpha of the most opaque texel in a word's box (a frame faded as a
// whole keeps its shape at half of it).
inline int mostOpaque(const Page::Frame& f, const Word& w) {
    int most = 0;
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.x0; x < w.x1; ++x) most = std::max(most, f.alpha(x, y));
    return most;
}

}  // namespace atlastest
