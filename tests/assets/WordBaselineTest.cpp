// Words set side by side in the generated pictures stand on their line's
// baseline. The art tool notes, beside its frame manifest, every word it laid
// on clear ground: its frame, its columns, its line's rows and the row the
// line's letters stand on. Here the ink of each word is read back from the
// atlas page the build packs (the frames from the embedded frame list): a
// word without descenders whose lowest ink lies on another row floats above
// its line (or sinks below it).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "platform/DisplayTestSupport.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/SubTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace {

struct Word {
    std::string atlas, frame, text;
    int x0 = 0, x1 = 0, top = 0, bottom = 0, stand = 0;
};

std::vector<Word> notedWords() {
    std::ifstream in(std::string(GRIDVALE_SOURCE_DIR) + "/tools/artgen/baselines.tsv");
    EXPECT_TRUE(in.good()) << "the art tool's list of word baselines is missing";
    std::vector<Word> words;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        EXPECT_EQ(cells.size(), 8u) << line;
        if (cells.size() != 8) continue;
        words.push_back({cells[0], cells[1], cells[7], std::stoi(cells[2]), std::stoi(cells[3]), std::stoi(cells[4]),
                         std::stoi(cells[5]), std::stoi(cells[6])});
    }
    return words;
}

// A word whose lowest ink is its letters' feet: at least one letter or digit
// that stands on the baseline, and nothing that reaches below it (g, j, p, q,
// y, Q and J in some faces, commas, brackets, the slash).
bool standsOnItsLetters(const std::string& text) {
    const std::string standing = "ABCDEFGHIKLMNOPRSTUVWXYZabcdefhiklmnorstuvwxz0123456789";
    const std::string above = "!?.:'\"-+=*<>%&";
    bool any = false;
    for (char c : text) {
        if (standing.find(c) != std::string::npos)
            any = true;
        else if (above.find(c) == std::string::npos)
            return false;
    }
    return any;
}

std::string atlasStem(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "assets/atlases/gridvale.consts.Kv_SPRSH_" + upper + "_" + name;
}

class Page {
public:
    explicit Page(const std::string& name)
        : image_(displaytest::loadSourcePng(atlasStem(name) + ".png")),
          atlas_(std::make_shared<platform::TextureAtlas>(platform::Texture::fromAsset(atlasStem(name) + ".png"),
                                                          platform::Assets::getText(atlasStem(name) + ".xml"))) {}

    bool loaded() const { return image_ != nullptr; }

    // The alpha of a texel given in the frame's own (untrimmed) coordinates;
    // 0 outside the trimmed region.
    struct Frame {
        const platform::DecodedImage* image = nullptr;
        int rx = 0, ry = 0, rw = 0, rh = 0, offX = 0, offY = 0;
        int alpha(int x, int y) const {
            int ax = x - offX, ay = y - offY;
            if (ax < 0 || ay < 0 || ax >= rw || ay >= rh) return 0;
            return image->rgba[(std::size_t(ry + ay) * image->width + std::size_t(rx + ax)) * 4 + 3];
        }
    };

    bool frame(const std::string& name, Frame& out) const {
        auto texture = std::dynamic_pointer_cast<platform::SubTexture>(atlas_->getTexture(name));
        if (!texture) return false;
        const platform::Rectangle& r = texture->region();
        out = {image_.get(), int(r.x), int(r.y), int(r.width), int(r.height), 0, 0};
        if (texture->frame()) out.offX = int(-texture->frame()->x), out.offY = int(-texture->frame()->y);
        return true;
    }

private:
    std::shared_ptr<const platform::DecodedImage> image_;
    std::shared_ptr<platform::TextureAtlas> atlas_;
};

// The lowest row of the word's box holding ink at least half as opaque as
// its most opaque texel (a frame faded as a whole keeps its shape); -1 for
// a box without ink.
int lowestInk(const Page::Frame& f, const Word& w) {
    int most = 0;
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.x0; x < w.x1; ++x) most = std::max(most, f.alpha(x, y));
    if (most == 0) return -1;
    for (int y = w.bottom - 1; y >= w.top; --y)
        for (int x = w.x0; x < w.x1; ++x)
            if (2 * f.alpha(x, y) >= most) return y;
    return -1;
}

TEST(WordBaseline, EveryWordWithoutDescendersStandsOnItsLine) {
    std::vector<Word> words = notedWords();
    std::map<std::string, std::unique_ptr<Page>> pages;
    int checked = 0;
    std::map<std::string, int> perAtlas;
    for (const Word& w : words) {
        auto& page = pages[w.atlas];
        if (!page) page = std::make_unique<Page>(w.atlas);
        ASSERT_TRUE(page->loaded()) << "atlas " << w.atlas << " has no page";
        Page::Frame f;
        ASSERT_TRUE(page->frame(w.frame, f)) << w.frame << " is not in atlas " << w.atlas;
        if (!standsOnItsLetters(w.text)) continue;
        ++checked;
        ++perAtlas[w.atlas];
        int low = lowestInk(f, w);
        EXPECT_EQ(low, w.stand) << w.atlas << " " << w.frame << ": \"" << w.text << "\" at columns " << w.x0 << " to "
                                << w.x1 << " has its lowest ink on row " << low << ", its line stands on row "
                                << w.stand;
    }
    // The tutorial's texts are set word by word: all of them are noted, and
    // the words of the menus, cut scenes and pictures with text too.
    EXPECT_GT(perAtlas["tut"], 900);
    for (const char* atlas : {"all", "intro", "cs", "persistent"}) EXPECT_GT(perAtlas[atlas], 10) << atlas;
    EXPECT_GT(checked, 1300);
}

// The tutorial's text pictures and its tap-to-continue strip.
TEST(WordBaseline, EveryTutorialTextPictureHasItsWordsNoted) {
    std::map<std::string, int> noted;
    for (const Word& w : notedWords())
        if (w.atlas == "tut") ++noted[w.frame];
    std::ifstream in(std::string(GRIDVALE_SOURCE_DIR) + "/tools/artgen/manifest.tsv");
    ASSERT_TRUE(in.good());
    std::string line;
    int texts = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        if (cells.size() < 5 || cells[1] != "tut" || cells[4].rfind("words: ", 0) != 0) continue;
        if (cells[0].rfind("pt", 0) != 0 && cells[0].rfind("anims/ttc/", 0) != 0) continue;
        ++texts;
        EXPECT_GT(noted[cells[0]], 0) << cells[0] << " (" << cells[4] << ") has no word noted";
    }
    EXPECT_GT(texts, 200);
}

// The ink rows of a whole frame (texels at least half as opaque as its
// most opaque): its height, 0 without ink.
int inkHeight(const Page::Frame& f, int w, int h) {
    int most = 0, top = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) most = std::max(most, f.alpha(x, y));
    for (int y = 0; y < h && most; ++y)
        for (int x = 0; x < w; ++x)
            if (2 * f.alpha(x, y) >= most) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// Texts a player reads as one list are drawn at one size, even where one
// of them needs more room than its frame gives: the second of the three
// tutorial titles once came out smaller than the two beside it, and
// "RESTART" larger than "MAIN MENU" beside it.
TEST(WordBaseline, TheTitlesOfOneListShareOneSize) {
    struct List {
        const char* atlas;
        std::vector<const char*> frames;
    };
    const List lists[] = {
        {"intro", {"intro/tutitem_1_on", "intro/tutitem_2_on", "intro/tutitem_2_off", "intro/tutitem_3_on",
                   "intro/tutitem_3_off"}},
        // the level options of endless and assault
        {"all", {"ui/misc/pmenu_nfo_mainmenu", "ui/misc/pmenu_nfo_restartsm"}},
    };
    for (const List& l : lists) {
        Page page(l.atlas);
        ASSERT_TRUE(page.loaded()) << l.atlas;
        int first = -1;
        for (const char* name : l.frames) {
            Page::Frame f;
            ASSERT_TRUE(page.frame(name, f)) << name;
            const int h = inkHeight(f, 200, 40);
            if (first < 0) first = h;
            EXPECT_EQ(h, first) << name << " against " << l.frames[0];
        }
    }
}

// Words in a pixel face keep whole pixels: every texel of their picture is
// either clear or opaque. A pixel face shrunk to its frame came out with
// strokes of uneven width and blurred edges ("ENDLESS" read "ENDLE$$").
TEST(WordBaseline, PixelFaceWordsKeepWholePixels) {
    struct Caption {
        const char* atlas;
        const char* frame;
    };
    const Caption captions[] = {
        {"intro", "intro/othermodes/t_endless"}, {"intro", "intro/othermodes/t_assault"},
        {"intro", "intro/othermodes/t_supporters"}, {"all", "ui/misc/pmenu_nfo_restart"},
        {"all", "ui/misc/pmenu_nfo_restartsm"},   {"all", "ui/misc/exitmsg_2"},
        {"intro", "misc/exitmsg_2"},               {"all", "ui/infoovr/headers/en/actions/0"},
    };
    std::map<std::string, std::unique_ptr<Page>> pages;
    for (const Caption& c : captions) {
        auto& page = pages[c.atlas];
        if (!page) page = std::make_unique<Page>(c.atlas);
        Page::Frame f;
        ASSERT_TRUE(page->frame(c.frame, f)) << c.frame;
        int partial = 0, ink = 0;
        for (int y = 0; y < f.rh; ++y)
            for (int x = 0; x < f.rw; ++x) {
                const int a = f.alpha(x + f.offX, y + f.offY);
                ink += a > 0;
                partial += a > 0 && a < 255;
            }
        EXPECT_GT(ink, 0) << c.frame;
        EXPECT_EQ(partial, 0) << c.frame << ": " << partial << " of " << ink << " texels half clear";
    }
}

}  // namespace
