// Words set side by side in the generated pictures stand on their line's
// baseline. The art tool notes, beside its frame manifest, every word it laid
// on clear ground: its frame, its columns, its line's rows and the row the
// line's letters stand on. Here the ink of each word is read back from the
// atlas page the build packs (the frames from the embedded frame list): a
// word without descenders whose lowest ink lies on another row floats above
// its line (or sinks below it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AtlasPage.h"
#include "TestPaths.h"

namespace {

using atlastest::notedWords;
using atlastest::Word;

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

using atlastest::Page;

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
    EXPECT_GT(perAtlas["tut"], 880);
    for (const char* atlas : {"all", "intro", "cs", "persistent"}) EXPECT_GT(perAtlas[atlas], 10) << atlas;
    EXPECT_GT(checked, 1300);
}

// The tutorial's text pictures (those with a picture too) and its
// tap-to-continue strip.
TEST(WordBaseline, EveryTutorialTextPictureHasItsWordsNoted) {
    std::map<std::string, int> noted;
    for (const Word& w : notedWords())
        if (w.atlas == "tut") ++noted[w.frame];
    int texts = 0;
    for (const auto& cells : atlastest::tsvRows("tools/artgen/manifest.tsv")) {
        if (cells.size() < 5 || cells[1] != "tut") continue;
        if (cells[4].rfind("words: ", 0) != 0 && cells[4].rfind("picture and words: ", 0) != 0) continue;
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
        // shrunk by less than a quarter, they were once resampled all the same
        {"all", "ui/misc/pmenu_nfo_lvsel"},        {"all", "ui/misc/nfo_tutsel"},
        {"all", "ui/misc/nfo_nexttut"},            {"all", "ui/misc/pmenu_conf_restart"},
        {"all", "ui/misc/emscrn_title_1"},         {"all", "ui/nums/stocklimits/3"},
        {"all", "ui/nums/turnsleft/5"},            {"all", "ui/lvintro/wvs_1"},
        {"all", "ui/stock/conft_2"},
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

// Every word noted in a pixel face keeps whole pixels too: in its box a
// texel is clear or as opaque as the most opaque (a frame faded as a whole
// keeps its words).
TEST(WordBaseline, EveryNotedPixelFaceWordKeepsWholePixels) {
    const std::string pixelFaces[] = {"04b11", "04b11Nums", "11px3", "11px16", "tiny", "tinyrim"};
    std::map<std::string, std::unique_ptr<Page>> pages;
    std::map<std::string, int> perFace;
    for (const Word& w : notedWords()) {
        if (std::find(std::begin(pixelFaces), std::end(pixelFaces), w.face) == std::end(pixelFaces)) continue;
        auto& page = pages[w.atlas];
        if (!page) page = std::make_unique<Page>(w.atlas);
        Page::Frame f;
        ASSERT_TRUE(page->frame(w.frame, f)) << w.frame;
        int most = 0, partial = 0;
        for (int y = w.top; y < w.bottom; ++y)
            for (int x = w.x0; x < w.x1; ++x) most = std::max(most, f.alpha(x, y));
        for (int y = w.top; y < w.bottom; ++y)
            for (int x = w.x0; x < w.x1; ++x) partial += f.alpha(x, y) != 0 && f.alpha(x, y) != most;
        ++perFace[w.face];
        EXPECT_EQ(partial, 0) << w.atlas << " " << w.frame << ": \"" << w.text << "\" in " << w.face << " has "
                              << partial << " half-clear texels";
    }
    const std::pair<const char*, int> floors[] = {{"04b11", 5}, {"11px3", 100}, {"tiny", 1000}, {"tinyrim", 100}};
    for (const auto& [face, least] : floors) EXPECT_GE(perFace[face], least) << face;
}

// A face's letter as its glyph page holds it: the texels of its fill, and
// those of its rectangle that are not fill (its rim and the clear corners),
// without the clear rows a rectangle may keep above or below its ink (a
// page that lifts its glyphs on their line).
struct PageGlyph {
    int w = 0, h = 0;
    std::vector<bool> fill;
    bool at(int x, int y) const { return fill[std::size_t(y * w + x)]; }
};

// A character's rectangle on its glyph page, and where on the line its
// rectangle's top stands, as the face's description gives them.
struct CharBox {
    int x = 0, y = 0, w = 0, h = 0, yoffset = 0;
};

std::optional<CharBox> charBox(const std::string& fontXml, char ch) {
    const std::string text = platform::Assets::getText(fontXml);
    const std::string key = "<char id=\"" + std::to_string(int(ch)) + "\" ";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return std::nullopt;
    auto attr = [&](const char* name) {
        const std::size_t a = text.find(std::string(" ") + name + "=\"", at);
        return std::stoi(text.substr(a + std::strlen(name) + 3));
    };
    return CharBox{attr("x"), attr("y"), attr("width"), attr("height"), attr("yoffset")};
}

// The rows of a character's rectangle that hold ink (its fill or rim).
std::pair<int, int> inkRows(const Page::Frame& f, const CharBox& c) {
    auto clearRow = [&](int y) {
        for (int x = 0; x < c.w; ++x)
            if (f.alpha(c.x + x, y) != 0) return false;
        return true;
    };
    int y0 = c.y, y1 = c.y + c.h;
    while (y0 < y1 && clearRow(y0)) ++y0;
    while (y1 > y0 && clearRow(y1 - 1)) --y1;
    return {y0, y1};
}

PageGlyph pageGlyph(const std::string& fontXml, const Page& page, const std::string& pageFrame, char ch) {
    PageGlyph g;
    const auto c = charBox(fontXml, ch);
    EXPECT_TRUE(c) << fontXml << " has no " << ch;
    Page::Frame f;
    EXPECT_TRUE(page.frame(pageFrame, f)) << pageFrame;
    if (!c || !f.image) return g;
    const auto [y0, y1] = inkRows(f, *c);
    g.w = c->w;
    g.h = y1 - y0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < g.w; ++x) g.fill.push_back(f.fill(c->x + x, y));
    return g;
}

// How often the glyph's fill stands whole in the box, with no fill of
// another letter inside its rectangle.
int timesIn(const Page::Frame& f, const Word& w, const PageGlyph& g) {
    int found = 0;
    for (int oy = w.top - 1; oy + g.h <= w.bottom + 1; ++oy)
        for (int ox = w.x0 - 1; ox + g.w <= w.x1 + 1; ++ox) {
            bool same = true;
            for (int y = 0; y < g.h && same; ++y)
                for (int x = 0; x < g.w && same; ++x) same = f.fill(ox + x, oy + y) == g.at(x, y);
            found += same;
        }
    return found;
}

// The glyph pages of the pixel faces on the atlas "all".
struct PixelFace {
    const char* name;
    const char* xml;
    const char* pageFrame;
};
const PixelFace kPixelFaces[] = {
    {"04b11", "assets/fonts/90_gridvale.consts.KvIMPORTS_fntxml_04b11.xml", "ui/fonts/04b11"},
    {"04b11Nums", "assets/fonts/91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums.xml", "ui/fonts/04b11Nums"},
    {"11px16", "assets/fonts/92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml", "ui/fonts/11px16"},
    {"11px3", "assets/fonts/93_gridvale.consts.KvIMPORTS_fntxml_11px3.xml", "ui/fonts/11px3"},
};

// The S of the 8 px pixel face, three pixels wide, once ended in one pixel
// at the middle of its top and of its foot: enlarged, they read as the stem
// of a dollar sign ("LEVEL$", "RE$TART" on the level's end screen). On every
// glyph page of a pixel face the S's top and foot each span at least half
// its width, and every S of every word noted in such a face is the page's S.
TEST(WordBaseline, TheSOfEveryPixelFaceReadsAsAnS) {
    Page all("all");
    ASSERT_TRUE(all.loaded());
    std::map<std::string, PageGlyph> esses;
    for (const PixelFace& face : kPixelFaces) {
        const PageGlyph g = pageGlyph(face.xml, all, face.pageFrame, 'S');
        ASSERT_GT(g.w, 0) << face.name;
        int left = g.w, right = -1, top = -1, foot = -1;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                if (g.at(x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    if (top < 0) top = y;
                    foot = y;
                }
        ASSERT_GE(top, 0) << face.name << "'s S has no fill";
        auto span = [&](int y) {
            int n = 0;
            for (int x = 0; x < g.w; ++x) n += g.at(x, y);
            return n;
        };
        const int width = right - left + 1;
        EXPECT_GE(2 * span(top), width) << face.name << ": the S's top is " << span(top) << " of " << width
                                        << " texels wide, a stem through a dollar sign";
        EXPECT_GE(2 * span(foot), width) << face.name << ": the S's foot is " << span(foot) << " of " << width
                                         << " texels wide, a stem through a dollar sign";
        esses[face.name] = g;
    }
    std::map<std::string, std::unique_ptr<Page>> pages;
    int words = 0;
    for (const Word& w : notedWords()) {
        auto s = esses.find(w.face);
        const int wanted = int(std::count(w.text.begin(), w.text.end(), 'S'));
        if (s == esses.end() || wanted == 0) continue;
        auto& page = pages[w.atlas];
        if (!page) page = std::make_unique<Page>(w.atlas);
        Page::Frame f;
        ASSERT_TRUE(page->frame(w.frame, f)) << w.frame;
        ++words;
        EXPECT_EQ(timesIn(f, w, s->second), wanted)
            << w.atlas << " " << w.frame << ": \"" << w.text << "\" in " << w.face << " has another S than its page";
    }
    EXPECT_GT(words, 20);
}

// A pixel face's full stop stands on the line its digits stand on, on every
// page of the face (the menu's top scores draw from the intro atlas): the
// 16 px face's once stood two rows higher, and "WAVE 1.00" on the assault
// scores showed a raised dot between the digits.
TEST(WordBaseline, TheFullStopOfEveryPixelFaceStandsOnTheDigitsLine) {
    struct Sheet {
        const char* atlas;
        const char* pageFrame;
        const char* xml;
    };
    std::vector<Sheet> sheets;
    for (const PixelFace& face : kPixelFaces) sheets.push_back({"all", face.pageFrame, face.xml});
    sheets.push_back({"intro", "fonts/11px16intro", kPixelFaces[2].xml});
    std::map<std::string, std::unique_ptr<Page>> pages;
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(std::string(sheet.atlas) + " " + sheet.pageFrame);
        auto& page = pages[sheet.atlas];
        if (!page) page = std::make_unique<Page>(sheet.atlas);
        Page::Frame f;
        ASSERT_TRUE(page->frame(sheet.pageFrame, f));
        // the row under a character's ink, counted on its line
        auto foot = [&](char ch) {
            const auto c = charBox(sheet.xml, ch);
            EXPECT_TRUE(c) << "no " << ch;
            return c ? c->yoffset + inkRows(f, *c).second - c->y : -1;
        };
        for (char digit : std::string("0123456789")) EXPECT_EQ(foot('.'), foot(digit)) << "beside " << digit;
    }
}

}  // namespace
