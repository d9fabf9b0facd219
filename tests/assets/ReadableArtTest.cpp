// What the player reads off the generated art, read back texel by texel
// from the embedded atlas pages:
// - every hit-point bar keeps its ink in the middle of its 98-unit frame
//   (the frame is centred on its entity, so neighbours' bars stand apart
//   and a bar over an edge column stays on the stage), and up to 16 hit
//   points it is one dot a hit point, each apart from the next;
// - the turn meter's bubble frames all differ, and a full bubble (its
//   still frame and every frame of its glow) differs from every bubble
//   still filling in its light over most of its disc;
// - an enemy's turn badge shows its digits 7 texels tall in strokes one
//   texel wide, whole pixels;
// - the main menu's sky reaches the stage's foot once it has risen, and the
//   stage shows another part of it before the rise than after;
// - the tutorial's pictures with words have both;
// - the tutorial's pictures are drawn from the game's own art, not written
//   as words: each holds art in colours no letter of ours is drawn in, and
//   the only words in them are figures (a gain, a loss, the wave's count);
// - the credits' letters stand apart, their rims included;
// - the top-scores lists number their five lines 1 to 5, each number beside
//   its line;
// - the puzzle card tells the puzzle's goal, the board left empty by the mega
//   specks' merges, in words and a picture, under its header;
// - the stock menu names its items at one size;
// - every word our pictures write on clear ground has capitals 7 texels
//   high at least (the game draws them at their size or larger), and a word
//   with a dark rim stands 4.5 : 1 from it;
// - our words give each thing of the game one name;
// - the tutorial's key words, every word of a key phrase, stand in the key
//   colour, the others in white.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "AtlasPage.h"
#include "platform/app/Assets.h"

namespace {

using atlastest::Page;

// A texel is lit (a hit point left, a digit) at this lightness and above:
// the lost dots, the plates and the wells under them stay well below.
constexpr double kLit = 50.0;
// Two texels read as different at a glance when their lightness is this far
// apart (a fifth of the way from black to white), or one is solid and the
// other clear.
constexpr double kLightStep = 20.0;

Page& allPage() {
    static Page page("all");
    return page;
}

// Groups of texels that touch, corners included: two dots are told apart
// only with at least one other texel between them.
int groups(const std::vector<bool>& mask, int w, int h) {
    std::vector<bool> seen(mask.size(), false);
    int n = 0;
    std::vector<int> stack;
    for (int i = 0; i < w * h; ++i) {
        if (!mask[std::size_t(i)] || seen[std::size_t(i)]) continue;
        ++n;
        stack.assign(1, i);
        seen[std::size_t(i)] = true;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % w + dx, y = at / w + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const std::size_t j = std::size_t(y * w + x);
                    if (mask[j] && !seen[j]) seen[j] = true, stack.push_back(int(j));
                }
        }
    }
    return n;
}

std::vector<int> hpBars() {
    std::vector<int> out;
    for (const std::string& name : allPage().atlas().getNames("ui/hps/")) {
        const int orig = std::stoi(name.substr(7));
        if (std::find(out.begin(), out.end(), orig) == out.end()) out.push_back(orig);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string hpFrame(int orig, int curr) { return "ui/hps/" + std::to_string(orig) + "/" + std::to_string(curr); }

TEST(ReadableArt, HitPointBarsStandInTheMiddleAndShowOneDotAHitPoint) {
    ASSERT_TRUE(allPage().loaded());
    const std::vector<int> bars = hpBars();
    ASSERT_EQ(bars, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 20, 32, 64}));
    constexpr int kFrameW = 98, kFrameH = 16, kMiddle = 48;
    constexpr int kLeft = (kFrameW - kMiddle) / 2, kRight = kLeft + kMiddle;
    for (int orig : bars) {
        std::vector<bool> previousLit;
        double previousLight = 0;
        for (int curr = 0; curr <= orig; ++curr) {
            SCOPED_TRACE(hpFrame(orig, curr));
            Page::Frame f;
            ASSERT_TRUE(allPage().frame(hpFrame(orig, curr), f));
            ASSERT_EQ(f.width, kFrameW);
            ASSERT_EQ(f.height, kFrameH);
            int outside = 0, ink = 0;
            double light = 0;
            std::vector<bool> lit(std::size_t(kFrameW * kFrameH), false);
            for (int y = 0; y < kFrameH; ++y)
                for (int x = 0; x < kFrameW; ++x) {
                    if (f.alpha(x, y) == 0) continue;
                    ++ink;
                    outside += x < kLeft || x >= kRight;
                    lit[std::size_t(y * kFrameW + x)] = f.solid(x, y) && f.light(x, y) >= kLit;
                    light += f.light(x, y) * f.alpha(x, y) / 255.0;
                }
            EXPECT_GT(ink, 0);
            EXPECT_EQ(outside, 0) << outside << " texels of ink outside columns " << kLeft << " to " << kRight - 1;
            if (orig <= 16) {
                EXPECT_EQ(groups(lit, kFrameW, kFrameH), curr) << "lit dots";
                // One hit point more lights exactly one dot more.
                if (curr > 0) {
                    std::vector<bool> added(lit.size());
                    for (std::size_t i = 0; i < lit.size(); ++i) added[i] = lit[i] && !previousLit[i];
                    EXPECT_EQ(groups(added, kFrameW, kFrameH), 1) << "against " << hpFrame(orig, curr - 1);
                }
            } else if (curr > 0) {
                // A segmented bar grows lighter with every hit point.
                EXPECT_GT(light, previousLight) << "against " << hpFrame(orig, curr - 1);
            }
            previousLight = light;
            previousLit = lit;
        }
    }
}

// The bubbles in the order the pallet takes them (fill value = index), then
// the frames of the full bubble's glow.
TEST(ReadableArt, EveryBubbleFillDiffersAndAFullBubbleStandsApart) {
    const auto still = allPage().atlas().getNames("ui/actions/bubbles/");
    const auto glow = allPage().atlas().getNames("ui/actions/bubbleanim");
    ASSERT_EQ(still.size(), 21u);
    ASSERT_EQ(glow.size(), 15u);
    std::map<std::string, Page::Frame> frames;
    for (const auto* names : {&still, &glow})
        for (const std::string& n : *names) ASSERT_TRUE(allPage().frame(n, frames[n])) << n;
    auto differing = [&](const std::string& a, const std::string& b, int* area) {
        const Page::Frame &fa = frames[a], &fb = frames[b];
        int n = 0;
        *area = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const bool sa = fa.solid(x, y), sb = fb.solid(x, y);
                *area += sa;
                n += sa != sb || (sa && std::abs(fa.light(x, y) - fb.light(x, y)) >= kLightStep);
            }
        return n;
    };
    // A fill step is a twentieth of the bubble: at least 8 texels apart.
    int area = 0;
    for (std::size_t i = 0; i < still.size(); ++i)
        for (std::size_t j = i + 1; j < still.size(); ++j)
            EXPECT_GE(differing(still[i], still[j], &area), 8) << still[i] << " against " << still[j];
    std::vector<std::string> full(glow);
    full.push_back(still.back());
    for (const std::string& f : full)
        for (std::size_t i = 0; i + 1 < still.size(); ++i) {
            const int n = differing(f, still[i], &area);
            EXPECT_GE(2 * n, area) << f << " against " << still[i] << ": " << n << " of " << area << " texels differ";
        }
}

TEST(ReadableArt, TurnBadgeDigitsStandSevenTexelsTallInStrokesOneTexelWide) {
    for (const std::string& name : allPage().atlas().getNames("ui/nums/tc")) {
        SCOPED_TRACE(name);
        Page::Frame f;
        ASSERT_TRUE(allPage().frame(name, f));
        int top = f.height, bottom = -1, half = 0, blocks = 0;
        auto digit = [&](int x, int y) { return f.solid(x, y) && f.light(x, y) >= kLit + 20; };
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                if (!digit(x, y)) continue;
                top = std::min(top, y), bottom = std::max(bottom, y);
                half += f.alpha(x, y) != 255;
                blocks += digit(x + 1, y) && digit(x, y + 1) && digit(x + 1, y + 1);
            }
        EXPECT_GE(bottom - top + 1, 7) << "digits from row " << top << " to " << bottom;
        EXPECT_EQ(half, 0) << "half-clear texels in the digits";
        EXPECT_EQ(blocks, 0) << "strokes wider than a texel";
    }
}

// The menu draws its sky 4 times larger and raises it until its top stands
// 580 units above the stage's (the rise of the intro screen).
TEST(ReadableArt, TheMenuSkyReachesTheStageFootOnceRisenAndMovesAsItRises) {
    constexpr int kScale = 4, kRisenTop = -580, kStageW = 320, kStageH = 480;
    Page intro("intro");
    Page::Frame sky;
    ASSERT_TRUE(intro.frame("intro/bg", sky));
    EXPECT_GE(sky.width * kScale, kStageW);
    EXPECT_GE(kRisenTop + sky.height * kScale, kStageH) << "the sky is " << sky.height << " rows tall";
    int clear = 0;
    for (int y = 0; y < sky.height; ++y)
        for (int x = 0; x < sky.width; ++x) clear += sky.alpha(x, y) != 255;
    EXPECT_EQ(clear, 0) << "the sky is drawn without blending: every texel opaque";
    // The rows the stage shows before the rise and after it.
    auto meanLight = [&](int fromRow) {
        double sum = 0;
        int n = 0;
        for (int y = fromRow; y < std::min(sky.height, fromRow + kStageH / kScale); ++y)
            for (int x = 0; x < sky.width; ++x, ++n) sum += sky.light(x, y);
        return n ? sum / n : 0.0;
    };
    EXPECT_GE(std::abs(meanLight(-kRisenTop / kScale) - meanLight(0)), 5.0);
}

// The tutorial texts that their lesson gives as a picture with its words:
// the words are noted where they stand, and there is ink beside them.
TEST(ReadableArt, TutorialPicturesWithWordsHaveBoth) {
    const char* both[] = {"pt1/22", "pt1/24", "pt1/39", "pt2/38"};
    Page tut("tut");
    const auto words = atlastest::notedWords();
    for (const char* name : both) {
        SCOPED_TRACE(name);
        Page::Frame f;
        ASSERT_TRUE(tut.frame(name, f));
        std::vector<bool> word(std::size_t(f.width * f.height), false);
        int noted = 0;
        for (const auto& w : words) {
            if (w.atlas != "tut" || w.frame != name) continue;
            ++noted;
            for (int y = w.top; y < w.bottom; ++y)
                for (int x = w.x0; x < w.x1; ++x) word[std::size_t(y * f.width + x)] = true;
        }
        EXPECT_GE(noted, 3) << "words noted";
        int picture = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) picture += f.solid(x, y) && !word[std::size_t(y * f.width + x)];
        EXPECT_GE(picture, 100) << "solid texels beside the words";
    }
    // The second tutorial's confirm picture is not the third's words only.
    Page::Frame second, third;
    ASSERT_TRUE(tut.frame("pt2/38", second));
    ASSERT_TRUE(tut.frame("pt3/88", third));
    EXPECT_FALSE(second.sameRegion(third));
}

// How far (in RGB units) a colour lies from the blends our letters are
// drawn in: their fills (white or the key yellow) towards their rims or
// towards clear.
double offTheLetters(int r, int g, int b) {
    struct C {
        double r, g, b;
    };
    auto toSegment = [&](C a, C z) {
        const C ab{z.r - a.r, z.g - a.g, z.b - a.b}, ac{r - a.r, g - a.g, b - a.b};
        const double t = std::clamp((ab.r * ac.r + ab.g * ac.g + ab.b * ac.b) / (ab.r * ab.r + ab.g * ab.g + ab.b * ab.b),
                                    0.0, 1.0);
        return std::hypot(a.r + t * ab.r - r, a.g + t * ab.g - g, a.b + t * ab.b - b);
    };
    const C white{255, 255, 255}, key{255, 228, 92}, rim{28, 22, 40}, black{0, 0, 0};
    return std::min({toSegment(white, rim), toSegment(key, rim), toSegment(white, black), toSegment(key, black)});
}

// Every picture of the tutorials (not its title, the one picture that is
// its words): at least 100 solid texels outside its noted words in colours
// no letter is drawn in (a picture of words only, shrunk or not, has none),
// and no word but a figure ("+1", "-1", "1/2") or the wave indicator's.
TEST(ReadableArt, TutorialPicturesAreDrawnFromTheGamesArtNotWritten) {
    Page tut("tut");
    ASSERT_TRUE(tut.loaded());
    const auto words = atlastest::notedWords();
    int pictures = 0;
    for (const auto& cells : atlastest::tsvRows("tools/artgen/manifest.tsv")) {
        if (cells.size() < 5 || cells[1] != "tut" || cells[4].rfind("picture: ", 0) != 0 || cells[0] == "pt1/0")
            continue;
        const std::string& name = cells[0];
        SCOPED_TRACE(name + " (" + cells[4] + ")");
        ++pictures;
        Page::Frame f;
        ASSERT_TRUE(tut.frame(name, f));
        std::vector<bool> word(std::size_t(f.width * f.height), false);
        for (const auto& w : words) {
            if (w.atlas != "tut" || w.frame != name) continue;
            EXPECT_TRUE(w.text == "WAVE" || w.text.find_first_not_of("0123456789+-/") == std::string::npos)
                << "the word \"" << w.text << "\" in a picture";
            for (int y = w.top; y < w.bottom; ++y)
                for (int x = w.x0; x < w.x1; ++x) word[std::size_t(y * f.width + x)] = true;
        }
        int art = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                art += f.solid(x, y) && !word[std::size_t(y * f.width + x)] &&
                       offTheLetters(f.channel(x, y, 0), f.channel(x, y, 1), f.channel(x, y, 2)) >= 24;
        EXPECT_GE(art, 100) << "texels of art";
    }
    EXPECT_EQ(pictures, 30);
}

// The credits' lines are read over the moving sky: each letter has a dark
// rim, and a letter's rim keeps a column clear of the next letter's, so in
// every word there are as many runs of solid columns as letters.
TEST(ReadableArt, CreditsLettersStandApartTheirRimsIncluded) {
    Page intro("intro");
    ASSERT_TRUE(intro.loaded());
    int checked = 0;
    for (const auto& w : atlastest::notedWords()) {
        if (w.atlas != "intro" || w.frame.rfind("intro/cred/", 0) != 0) continue;
        SCOPED_TRACE(w.frame + " \"" + w.text + "\"");
        ++checked;
        Page::Frame f;
        ASSERT_TRUE(intro.frame(w.frame, f));
        int runs = 0;
        bool inRun = false;
        for (int x = w.x0; x < w.x1; ++x) {
            bool solid = false;
            for (int y = w.top; y < w.bottom; ++y) solid = solid || f.solid(x, y);
            runs += solid && !inRun;
            inRun = solid;
        }
        EXPECT_GE(runs, static_cast<int>(w.text.size())) << "letters run together";
    }
    EXPECT_GE(checked, 20) << "words noted in the credits";
}

// The top-scores list (the menu's endless and assault sections) sets its
// five lines in "11px16intro" at size 18 from y 116, in a box 124 high, and
// places its rank picture at y 113: each line steps down by the font's line
// height and its digits end where the font's "0" ends, both at 18 / the
// font's size. The picture holds five numbers, one under another, and the
// k-th ends on the row where the digits of line k end.
TEST(ReadableArt, TopScoreRanksNumberEachOfTheFiveLines) {
    constexpr int kLines = 5, kLinesY = 116, kBoxH = 124, kRanksY = 113, kSize = 18;
    const std::string xml = platform::Assets::getText("assets/fonts/92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const pugi::xml_node font = doc.child("font");
    const double scale = double(kSize) / font.child("info").attribute("size").as_double();
    const double pitch = font.child("common").attribute("lineHeight").as_double() * scale;
    double foot = -1;
    for (pugi::xml_node ch : font.child("chars").children("char"))
        if (ch.attribute("id").as_int() == '0')
            foot = (ch.attribute("yoffset").as_double() + ch.attribute("height").as_double()) * scale;
    ASSERT_GT(foot, 0);
    EXPECT_LE(kLines * pitch, kBoxH) << "five lines of " << pitch << " units overrun the box";

    Page intro("intro");
    Page::Frame f;
    ASSERT_TRUE(intro.frame("intro/othermodes/tsnums", f));
    // The numbers, top to bottom: runs of rows with lit texels.
    std::vector<std::pair<int, int>> numbers;
    for (int y = 0; y < f.height; ++y) {
        bool lit = false;
        for (int x = 0; x < f.width; ++x) lit = lit || (f.solid(x, y) && f.light(x, y) >= kLit);
        if (!lit) continue;
        if (numbers.empty() || numbers.back().second != y - 1) numbers.push_back({y, y});
        numbers.back().second = y;
    }
    ASSERT_EQ(numbers.size(), std::size_t(kLines)) << "numbers in the rank picture";
    for (int k = 0; k < kLines; ++k) {
        const double end = kLinesY + k * pitch + foot - kRanksY;  // the row after line k's digits
        EXPECT_NEAR(numbers[std::size_t(k)].second + 1, end, 1.0)
            << "rank " << k + 1 << " ends on row " << numbers[std::size_t(k)].second;
    }
}

// A puzzle board holds no enemy: it is won once the mega specks it gives
// have merged every speck away. Its intro card says so in its picture
// "lvintro/nfo_1" (drawn twice as large from y 190, its header "GOAL" over
// the frame's first rows): the words name the board, its emptying and the
// mega speck, never an enemy; between the goal and the lines under it
// stands art of the game's own (in colours no letter of ours is drawn in,
// off the plate's); and nothing is drawn under the header.
TEST(ReadableArt, ThePuzzleCardTellsToEmptyTheBoardWithTheMegaSpecks) {
    constexpr int kHeaderRows = 7;  // "GOAL", 17 units high from y 185
    Page::Frame f;
    ASSERT_TRUE(allPage().frame("ui/lvintro/nfo_1", f));
    std::set<std::string> said;
    std::vector<atlastest::Word> words;
    int goalTop = -1;
    for (const auto& w : atlastest::notedWords()) {
        if (w.atlas != "all" || w.frame != "ui/lvintro/nfo_1") continue;
        std::string text;
        for (char c : w.text)
            if (std::isalpha(static_cast<unsigned char>(c))) text += c;
        said.insert(text);
        words.push_back(w);
        if (text == "EMPTY") goalTop = w.top;
    }
    // The goal's line ends on headBottom; the lines under it begin on textTop.
    int headBottom = 0, textTop = f.height;
    for (const auto& w : words)
        if (w.top == goalTop) headBottom = std::max(headBottom, w.bottom);
    for (const auto& w : words)
        if (w.top >= headBottom) textTop = std::min(textTop, w.top);
    for (const char* needed : {"EMPTY", "BOARD", "MEGA", "SPECK"})
        EXPECT_TRUE(said.count(needed)) << "the goal does not say " << needed;
    for (const char* wrong : {"ENEMY", "ENEMIES"}) EXPECT_FALSE(said.count(wrong)) << "the goal speaks of " << wrong;
    ASSERT_LT(headBottom, textTop);
    // The plate: the colour of most of the frame's solid texels.
    std::map<std::array<int, 3>, int> colours;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.solid(x, y)) ++colours[{f.channel(x, y, 0), f.channel(x, y, 1), f.channel(x, y, 2)}];
    ASSERT_FALSE(colours.empty());
    const auto plate =
        std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int art = 0, underHeader = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (f.alpha(x, y) == 0) continue;
            underHeader += y < kHeaderRows;
            const int r = f.channel(x, y, 0), g = f.channel(x, y, 1), b = f.channel(x, y, 2);
            art += y >= headBottom && y < textTop && x >= 2 && x < f.width - 2 && f.solid(x, y) &&
                   offTheLetters(r, g, b) >= 24 && std::hypot(r - plate[0], g - plate[1], b - plate[2]) >= 40;
        }
    EXPECT_GE(art, 100) << "texels of art between the goal and the lines";
    EXPECT_EQ(underHeader, 0) << "texels under the header";
}

// The stock menu lists its four items one under another, each picture
// holding the item's icon and, right of it (from column 48), its name in
// cream: the names of every item, of every stage's obstacle and of the
// shadow levels' extra act stand as tall as each other, capitals 7 texels
// high at least (the menu draws them at their size).
TEST(ReadableArt, TheStockItemsNamesShareOneSize) {
    constexpr int kFrom = 48;
    const char* items[] = {"0", "1", "2_1", "2_2", "2_3", "2_4", "2_5", "2_6", "3", "3_exp"};
    auto cream = [](const Page::Frame& f, int x, int y) {
        return f.alpha(x, y) >= 128 && f.channel(x, y, 0) >= 220 && f.channel(x, y, 1) >= 200 && f.channel(x, y, 2) >= 160;
    };
    std::map<int, std::vector<std::string>> byHeight;
    for (const char* item : items) {
        const std::string name = std::string("ui/stock/t_") + item;
        Page::Frame f;
        ASSERT_TRUE(allPage().frame(name, f)) << name;
        int top = f.height, bottom = -1;
        for (int y = 0; y < f.height; ++y)
            for (int x = kFrom; x < f.width; ++x)
                if (cream(f, x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GE(bottom, top) << name << " has no name";
        byHeight[bottom - top + 1].push_back(name);
        EXPECT_GE(bottom - top + 1, 7) << name;
    }
    std::string sizes;
    for (const auto& [h, names] : byHeight) sizes += " " + std::to_string(h) + " (" + names.front() + "...)";
    EXPECT_EQ(byHeight.size(), 1u) << "the names stand" << sizes << " texels tall";
}

// A word of capitals and digits only: its letters' fill (light and
// opaque, the rim left out) spans at least 7 rows.
TEST(ReadableArt, EveryWordOnClearGroundHasCapitalsSevenTexelsHigh) {
    atlastest::Pages pages;
    int checked = 0;
    for (const auto& w : atlastest::notedWords()) {
        if (w.text.find_first_not_of("ABCDEFGHIKLMNORSTUVWXZ0123456789") != std::string::npos) continue;
        Page::Frame f;
        ASSERT_TRUE(pages.frameOf(w, f)) << w.frame;
        // A blinking prompt's frames are faded as a whole: a texel is the
        // fill's at half the word's most opaque texel and above.
        const int most = atlastest::mostOpaque(f, w);
        int rows = 0;
        for (int y = w.top; y < w.bottom; ++y) {
            bool lit = false;
            for (int x = w.x0; x < w.x1; ++x)
                lit = lit || (2 * f.alpha(x, y) >= most &&
                              std::max({f.channel(x, y, 0), f.channel(x, y, 1), f.channel(x, y, 2)}) >= 128);
            rows += lit;
        }
        ++checked;
        EXPECT_GE(rows, 7) << w.atlas << " " << w.frame << ": \"" << w.text << "\" in " << w.face;
    }
    EXPECT_GE(checked, 600) << "words checked";
}

// A word laid with a dark rim (its opaque texels of lightness below 20)
// reads by that rim wherever the picture stands: the middle colour of its
// letters' fill (opaque, lightness 25 and above) stands 4.5 : 1 from the
// middle colour of the rim. (The macabre lineage's name, in its slate blue,
// stood 2.8 : 1.)
TEST(ReadableArt, EveryRimmedWordStandsFourAndAHalfToOneFromItsRim) {
    atlastest::Pages pages;
    auto middle = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    int rimmed = 0;
    for (const auto& w : atlastest::notedWords()) {
        Page::Frame f;
        ASSERT_TRUE(pages.frameOf(w, f)) << w.frame;
        std::array<std::vector<double>, 3> fill, rim;
        for (int y = w.top; y < w.bottom; ++y)
            for (int x = w.x0; x < w.x1; ++x) {
                const double l = f.light(x, y);
                if (f.alpha(x, y) < 250 || (l >= 20 && l < 25)) continue;
                for (int c = 0; c < 3; ++c) (l < 20 ? rim : fill)[std::size_t(c)].push_back(f.channel(x, y, c));
            }
        if (fill[0].size() < 3 || rim[0].size() < 3) continue;
        ++rimmed;
        const double lf = atlastest::luminance(middle(fill[0]), middle(fill[1]), middle(fill[2]));
        const double lr = atlastest::luminance(middle(rim[0]), middle(rim[1]), middle(rim[2]));
        const double c = (std::max(lf, lr) + 0.05) / (std::min(lf, lr) + 0.05);
        EXPECT_GE(c, 4.5) << w.atlas << " " << w.frame << ": \"" << w.text << "\" in " << w.face;
    }
    EXPECT_GE(rimmed, 200) << "rimmed words checked";
}

// The words our pictures say (the manifest's "words: ..." and the words of
// a picture with words) call each thing by one name, the one the game's
// own texts use most: a piece on the board is a speck (a speck that acts a
// warder), the piece that erases one an anti speck, and what placements
// earn turn atoms that bank turns; the pictures once said "unit", "void",
// "action points" and "wardens" as well. Points are the endless mode's
// score alone, and the targets panel's header keeps its own words,
// HIGHEST TIER UNIT.
TEST(ReadableArt, OurWordsGiveEachThingOneName) {
    struct Dropped {
        const char* word;
        const char* instead;
    };
    const Dropped dropped[] = {{"UNIT", "speck"},    {"UNITS", "specks"},   {"VOID", "anti speck"},
                               {"VOIDS", "anti specks"}, {"WARDEN", "warder"}, {"WARDENS", "warders"},
                               {"POINT", "turn atom"},   {"POINTS", "turn atoms"}};
    int said = 0;
    for (const auto& cells : atlastest::tsvRows("tools/artgen/manifest.tsv")) {
        if (cells.size() < 5 || cells[0] == "ui/newtargs/header_tier") continue;
        const std::string& what = cells[4];
        std::string text;
        if (what.rfind("words: ", 0) == 0) text = what.substr(7);
        else if (what.rfind("picture and words: ", 0) == 0 && what.find("; ") != std::string::npos)
            text = what.substr(what.find("; ") + 2);
        else continue;
        ++said;
        const bool score = cells[0].rfind("pt4/", 0) == 0;  // the endless mode's explanation
        std::string word;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const char c = i < text.size() ? text[i] : ' ';
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                continue;
            }
            for (const Dropped& d : dropped)
                if (word == d.word && !(score && word.rfind("POINT", 0) == 0))
                    ADD_FAILURE() << cells[0] << " says \"" << text << "\": " << d.word << " for " << d.instead;
            word.clear();
        }
    }
    EXPECT_GE(said, 400) << "words looked at";
}

// The tutorial's texts, as the manifest gives them, mark their key words
// between asterisks ("Bank *5 full turns* to finish"): each word the
// picture notes, in reading order, is drawn in the key yellow exactly when
// it stands in a key phrase (the middle words of a phrase of three came
// out white).
TEST(ReadableArt, TheTutorialsKeyPhrasesStandInTheKeyColourWordForWord) {
    std::map<std::string, std::vector<atlastest::Word>> noted;
    for (const auto& w : atlastest::notedWords())
        if (w.atlas == "tut") noted[w.frame].push_back(w);
    Page tut("tut");
    int phrases = 0;
    for (const auto& cells : atlastest::tsvRows("tools/artgen/manifest.tsv")) {
        if (cells.size() < 5 || cells[1] != "tut" || cells[0].rfind("pt", 0) != 0) continue;
        std::string text = cells[4];
        if (text.rfind("words: ", 0) == 0) text = text.substr(7);
        else if (text.rfind("picture and words: ", 0) == 0 && text.find("; ") != std::string::npos)
            text = text.substr(text.find("; ") + 2);
        else continue;
        // The text's words and whether each is a key word.
        std::vector<bool> key;
        bool inside = false;
        std::stringstream words(text);
        for (std::string raw; words >> raw;) {
            const bool opens = raw.front() == '*';
            const std::size_t last = raw.find_last_not_of(".,:;!?");
            const bool closes = last != std::string::npos && raw[last] == '*';
            key.push_back(inside || opens || closes);
            inside = (inside || opens) && !closes;
            phrases += opens && !closes;
        }
        auto& in = noted[cells[0]];
        std::sort(in.begin(), in.end(), [](const auto& a, const auto& b) {
            return a.top != b.top ? a.top < b.top : a.x0 < b.x0;
        });
        if (in.size() != key.size()) continue;  // a picture's own words ("+1") stand beside
        Page::Frame f;
        ASSERT_TRUE(tut.frame(cells[0], f)) << cells[0];
        for (std::size_t i = 0; i < key.size(); ++i) {
            // The word's fill is white or the key yellow (255, 228, 92):
            // told apart by its blue.
            int yellow = 0, white = 0;
            for (int y = in[i].top; y < in[i].bottom; ++y)
                for (int x = in[i].x0; x < in[i].x1; ++x)
                    if (f.fill(x, y) && f.channel(x, y, 0) >= 200)
                        (f.channel(x, y, 2) < 160 ? yellow : white) += 1;
            EXPECT_EQ(yellow > white, bool(key[i]))
                << cells[0] << " \"" << text << "\": \"" << in[i].text << "\" in " << (yellow > white ? "yellow" : "white");
        }
    }
    EXPECT_GE(phrases, 20) << "key phrases of several words";
}

}  // namespace
