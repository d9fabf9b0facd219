// Every kind the player must recognise on sight differs from every other kind
// of its family by more than its colour: in outline, or in its pattern of
// light and dark, seen in plain greyscale and through simulated red-blind,
// green-blind and blue-blind eyes. The pictures are read from the embedded
// atlas through the game's own atlas reader.
//
// How two pictures are compared. Both are laid out in their full (untrimmed)
// frames. A texel is solid where its alpha is at least one half. A texel
// differs when it is solid in one picture and clear in the other (the
// outline), or solid in both with lightness (CIE L*, 0 to 100) at least
// kLightnessStep apart. Of the differing texels only those count that form
// whole kCue x kCue blocks: a cue the eye can pick out, not a sliver along an
// edge. The distance of a pair is the number of counted texels over the solid
// area of the smaller picture, at the best of all nudges of up to kNudge
// texels either way, so that drawing a kind a little higher or lower is no
// difference. Two kinds are told apart when their distance reaches kApart in
// every one of the four ways of seeing.
//
// The thresholds:
// - kLightnessStep = 30 L*: a third of the way from black to white, the step
//   between a dark and a light shade that a glance sorts out without any hue;
//   closer shades (a blue and a red coat of equal lightness, a green and a
//   grey orc) are what colour-blind eyes confuse.
// - kCue = 2: a cue at least two texels thick in the game's own pixels. The
//   9-texel status icons are drawn texel by texel, each texel set by hand, so
//   there a single texel is a stroke of the glyph and their cue is 1 texel.
// - kApart = 0.12: an eighth of the figure, about a hat, a held weapon, a
//   crest or a badge on a 32-texel character (35 of some 300 solid texels).
//   The level-1 specks, which players already tell apart by shape, are 0.21
//   apart at the least; the look-alike kinds of the old art stay below 0.11.
// - kNudge = 2 texels: the idle bob and the wind-up lean move a figure by
//   about that much, so a difference smaller than a nudge is motion, not shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/SubTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace {

constexpr double kLightnessStep = 30.0;
constexpr double kApart = 0.12;
constexpr int kNudge = 2;
constexpr int kCue = 2;
constexpr int kIconCue = 1;

const char* const kAllPng = "assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.png";
const char* const kAllXml = "assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml";

// The ways of seeing: normal vision turned to greyscale, then the three
// dichromacies as simulated by Machado, Oliveira and Fernandes (2009) at
// severity 1.0, on linear RGB.
enum View { Grey, Protan, Deutan, Tritan, ViewCount };
const char* const kViewNames[ViewCount] = {"greyscale", "protanopia", "deuteranopia", "tritanopia"};
using Matrix3 = std::array<std::array<double, 3>, 3>;
const Matrix3 kViewMatrices[ViewCount] = {
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

double linear(double srgb) { return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4); }

double lightness(double y) { return y > 0.008856 ? 116.0 * std::cbrt(y) - 16.0 : 903.3 * y; }

// One frame in its full box: which texels are solid and their lightness in
// each way of seeing (half-transparent texels over a mid-grey ground).
struct Picture {
    std::string name;
    int width = 0, height = 0;
    int area = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // box of the solid texels
    std::vector<std::uint8_t> solid;
    std::array<std::vector<float>, ViewCount> light;
};

class AllAtlas {
public:
    AllAtlas()
        : image_(displaytest::loadSourcePng(kAllPng)),
          atlas_(std::make_shared<platform::TextureAtlas>(platform::Texture::fromAsset(kAllPng),
                                                          platform::Assets::getText(kAllXml))) {}

    std::vector<std::string> names(const std::string& prefix) const { return atlas_->getNames(prefix); }

    bool picture(const std::string& name, Picture& out) const {
        auto texture = std::dynamic_pointer_cast<platform::SubTexture>(atlas_->getTexture(name));
        if (!texture) return false;
        const platform::Rectangle& region = texture->region();
        int offX = 0, offY = 0;
        if (texture->frame()) {
            offX = int(-texture->frame()->x);
            offY = int(-texture->frame()->y);
        }
        out.name = name;
        out.width = int(texture->frameWidth());
        out.height = int(texture->frameHeight());
        std::size_t n = std::size_t(out.width) * out.height;
        out.solid.assign(n, 0);
        for (auto& l : out.light) l.assign(n, 0.f);
        out.area = 0;
        out.left = out.width, out.top = out.height, out.right = 0, out.bottom = 0;
        const double ground = linear(0.5);
        for (int y = 0; y < int(region.height); ++y) {
            for (int x = 0; x < int(region.width); ++x) {
                int fx = x + offX, fy = y + offY;
                if (fx < 0 || fy < 0 || fx >= out.width || fy >= out.height) continue;
                std::size_t src = (std::size_t(region.y + y) * image_->width + std::size_t(region.x + x)) * 4;
                double a = image_->rgba[src + 3] / 255.0;
                if (a < 0.5) continue;
                std::size_t i = std::size_t(fy) * out.width + fx;
                out.solid[i] = 1;
                ++out.area;
                out.left = std::min(out.left, fx), out.right = std::max(out.right, fx + 1);
                out.top = std::min(out.top, fy), out.bottom = std::max(out.bottom, fy + 1);
                std::array<double, 3> rgb{};
                for (int c = 0; c < 3; ++c) rgb[c] = linear(image_->rgba[src + c] / 255.0) * a + ground * (1 - a);
                for (int v = 0; v < ViewCount; ++v) {
                    double y709 = 0;
                    const double weights[3] = {0.2126, 0.7152, 0.0722};
                    for (int r = 0; r < 3; ++r) {
                        double s = 0;
                        for (int c = 0; c < 3; ++c) s += kViewMatrices[v][r][c] * rgb[c];
                        y709 += weights[r] * std::clamp(s, 0.0, 1.0);
                    }
                    out.light[v][i] = float(lightness(y709));
                }
            }
        }
        return true;
    }

private:
    std::shared_ptr<const platform::DecodedImage> image_;
    std::shared_ptr<platform::TextureAtlas> atlas_;
};

struct Distance {
    double outline = 0;                    // outline texels only
    std::array<double, ViewCount> seen{};  // outline or lightness, per way of seeing
    double apart() const { return *std::min_element(seen.begin(), seen.end()); }
    int worstView() const { return int(std::min_element(seen.begin(), seen.end()) - seen.begin()); }
};

// A map of texels as rows of bits. Its opening keeps only the texels that
// belong to some whole kCue x kCue block of set texels: thin slivers along an
// outline and lone texels drop out, a hat or a badge stays.
class BitMap {
public:
    BitMap(int width, int height, int cue)
        : cue_(cue), height_(height), words_((width + 63) / 64), bits_(std::size_t(words_) * height, 0) {}
    void set(int x, int y) { bits_[std::size_t(y) * words_ + std::size_t(x) / 64] |= std::uint64_t(1) << (x % 64); }

    long openedCount() const {
        // core: texels whose block to the right and below is whole
        std::vector<std::uint64_t> core(bits_.size(), 0);
        for (int y = 0; y + cue_ <= height_; ++y) {
            std::vector<std::uint64_t> acc(row(y), row(y) + words_);
            for (int dy = 0; dy < cue_; ++dy) {
                std::vector<std::uint64_t> r(row(y + dy), row(y + dy) + words_);
                for (int dx = 0; dx < cue_; ++dx) {
                    for (int k = 0; k < words_; ++k) acc[std::size_t(k)] &= r[std::size_t(k)];
                    shiftDown(r);
                }
            }
            std::copy(acc.begin(), acc.end(), core.begin() + std::ptrdiff_t(y) * words_);
        }
        // opened: the blocks of the core texels
        long n = 0;
        for (int y = 0; y < height_; ++y) {
            std::vector<std::uint64_t> acc(std::size_t(words_), 0);
            for (int dy = 0; dy < cue_ && dy <= y; ++dy) {
                std::vector<std::uint64_t> r(core.begin() + std::ptrdiff_t(y - dy) * words_,
                                             core.begin() + std::ptrdiff_t(y - dy + 1) * words_);
                for (int dx = 0; dx < cue_; ++dx) {
                    for (int k = 0; k < words_; ++k) acc[std::size_t(k)] |= r[std::size_t(k)];
                    shiftUp(r);
                }
            }
            for (std::uint64_t word : acc) n += std::popcount(word);
        }
        return n;
    }

private:
    const std::uint64_t* row(int y) const { return bits_.data() + std::size_t(y) * words_; }
    // bit x takes bit x + 1
    static void shiftDown(std::vector<std::uint64_t>& r) {
        for (std::size_t k = 0; k < r.size(); ++k) r[k] = (r[k] >> 1) | (k + 1 < r.size() ? r[k + 1] << 63 : 0);
    }
    // bit x takes bit x - 1
    static void shiftUp(std::vector<std::uint64_t>& r) {
        for (std::size_t k = r.size(); k-- > 0;) r[k] = (r[k] << 1) | (k > 0 ? r[k - 1] >> 63 : 0);
    }

    int cue_, height_, words_;
    std::vector<std::uint64_t> bits_;
};

Distance distance(const Picture& a, const Picture& b, int cue) {
    Distance best;
    best.outline = 1e9;
    best.seen.fill(1e9);
    const float step = float(kLightnessStep);
    // both pictures on one canvas with room for the nudges
    const int w = std::max(a.width, b.width) + 2 * kNudge, h = std::max(a.height, b.height) + 2 * kNudge;
    auto texel = [](const Picture& p, int x, int y) -> long {
        return x >= 0 && y >= 0 && x < p.width && y < p.height && p.solid[std::size_t(y) * p.width + x]
                   ? long(y) * p.width + x
                   : -1;
    };
    for (int dy = -kNudge; dy <= kNudge; ++dy) {
        for (int dx = -kNudge; dx <= kNudge; ++dx) {
            BitMap outline(w, h, cue);
            std::vector<BitMap> seen(ViewCount, BitMap(w, h, cue));
            // only the box of both pictures' solid texels can differ
            int x0 = std::max(0, std::min(a.left, b.left + dx) + kNudge);
            int y0 = std::max(0, std::min(a.top, b.top + dy) + kNudge);
            int x1 = std::min(w, std::max(a.right, b.right + dx) + kNudge);
            int y1 = std::min(h, std::max(a.bottom, b.bottom + dy) + kNudge);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    long i = texel(a, x - kNudge, y - kNudge);
                    long j = texel(b, x - kNudge - dx, y - kNudge - dy);
                    if ((i < 0) != (j < 0)) {
                        outline.set(x, y);
                        for (auto& s : seen) s.set(x, y);
                    } else if (i >= 0) {
                        for (int v = 0; v < ViewCount; ++v)
                            if (std::fabs(a.light[v][std::size_t(i)] - b.light[v][std::size_t(j)]) >= step)
                                seen[std::size_t(v)].set(x, y);
                    }
                }
            }
            best.outline = std::min(best.outline, double(outline.openedCount()));
            for (int v = 0; v < ViewCount; ++v)
                best.seen[std::size_t(v)] = std::min(best.seen[std::size_t(v)],
                                                     double(seen[std::size_t(v)].openedCount()));
        }
    }
    double smaller = std::max(1, std::min(a.area, b.area));
    best.outline /= smaller;
    for (auto& s : best.seen) s /= smaller;
    return best;
}

// A family: kinds the player must tell apart, each shown by one or more
// frames (one per animation); every pair of kinds is compared frame by frame.
struct Family {
    std::string title;
    std::vector<std::string> kinds;
    std::vector<std::string> frames;  // "<kind>" is replaced by the kind
    std::size_t expectedKinds;
    int cue = kCue;
};

std::string frameOf(const std::string& pattern, const std::string& kind) {
    std::string out = pattern;
    out.replace(out.find("<kind>"), 6, kind);
    return out;
}

// The distinct names one level below a prefix ("e/enemies/ORC/idle/01" ->
// "ORC"), optionally only those that begin with `first` or do not.
std::vector<std::string> kindsUnder(const AllAtlas& atlas, const std::string& prefix,
                                    bool (*keep)(const std::string&) = nullptr) {
    std::set<std::string> kinds;
    for (const auto& name : atlas.names(prefix)) {
        std::string rest = name.substr(prefix.size());
        std::string kind = rest.substr(0, rest.find('/'));
        if (!keep || keep(kind)) kinds.insert(kind);
    }
    return {kinds.begin(), kinds.end()};
}

bool isBoss(const std::string& kind) { return kind.rfind("BOSS_", 0) == 0; }
bool isNotBoss(const std::string& kind) { return !isBoss(kind); }
bool isLevelSpeck(const std::string& kind) { return kind.rfind("SK_", 0) == 0; }
bool isLineage(const std::string& kind) {
    return kind != "0" && kind != "1" && kind != "specific";
}

std::vector<Family> families(const AllAtlas& atlas) {
    std::vector<std::string> specks = kindsUnder(atlas, "e/specks/", isLevelSpeck);
    std::vector<std::string> specials = specks;
    specials.push_back("mega/01");
    specials.push_back("anti/1");
    return {
        {"level specks", specks, {"e/specks/<kind>"}, 8},
        {"mega and anti specks among the level specks", specials, {"e/specks/<kind>"}, 10},
        {"lineage units", kindsUnder(atlas, "e/units/"), {"e/units/<kind>/proc/01"}, 32},
        {"enemies", kindsUnder(atlas, "e/enemies/", isNotBoss),
         {"e/enemies/<kind>/idle/01", "e/enemies/<kind>/walk/01", "e/enemies/<kind>/proc/01"}, 32},
        {"bosses", kindsUnder(atlas, "e/enemies/", isBoss),
         {"e/enemies/<kind>/idle/01", "e/enemies/<kind>/walk/01", "e/enemies/<kind>/proc/01"}, 5},
        {"protectees", kindsUnder(atlas, "e/protectees/"),
         {"e/protectees/<kind>/idle/01", "e/protectees/<kind>/walk/01", "e/protectees/<kind>/fume/01"}, 5},
        {"status icons", kindsUnder(atlas, "ui/ministfx/"), {"ui/ministfx/<kind>"}, 18, kIconCue},
        {"lineage tiles", kindsUnder(atlas, "e/lineagetiles/", isLineage), {"e/lineagetiles/<kind>"}, 8},
        {"buffs", kindsUnder(atlas, "e/buffs/"), {"e/buffs/<kind>/01"}, 4},
        {"stage maps", kindsUnder(atlas, "e/maps/"), {"e/maps/<kind>"}, 6},
        {"stage ground tiles", kindsUnder(atlas, "e/tiles/"), {"e/tiles/<kind>"}, 6},
    };
}

class KindsApart : public ::testing::TestWithParam<int> {
protected:
    static const AllAtlas& atlas() {
        static const AllAtlas all;
        return all;
    }
};

TEST_P(KindsApart, EveryPairDiffersBeyondColour) {
    const Family family = families(atlas()).at(std::size_t(GetParam()));
    SCOPED_TRACE(family.title);
    ASSERT_EQ(family.kinds.size(), family.expectedKinds);
    double least = 1e9, leastOutline = 1e9;
    std::string leastPair;
    for (const auto& pattern : family.frames) {
        std::vector<Picture> pictures(family.kinds.size());
        for (std::size_t k = 0; k < family.kinds.size(); ++k) {
            ASSERT_TRUE(atlas().picture(frameOf(pattern, family.kinds[k]), pictures[k]))
                << frameOf(pattern, family.kinds[k]) << " is not in the atlas";
            ASSERT_GT(pictures[k].area, 0) << pictures[k].name << " is blank";
        }
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            for (std::size_t j = i + 1; j < pictures.size(); ++j) {
                Distance d = distance(pictures[i], pictures[j], family.cue);
                leastOutline = std::min(leastOutline, d.outline);
                if (d.apart() < least) {
                    least = d.apart();
                    leastPair = pictures[i].name + " / " + pictures[j].name;
                }
                EXPECT_GE(d.apart(), kApart)
                    << pictures[i].name << " and " << pictures[j].name << " differ by " << d.apart()
                    << " seen with " << kViewNames[d.worstView()] << " (outline alone " << d.outline << ")";
            }
        }
    }
    std::ostringstream line;
    line << std::fixed << std::setprecision(3) << family.title << ": least distance " << least << " ("
         << leastPair << "), least outline distance " << leastOutline;
    std::cout << "[ kinds    ] " << line.str() << "\n";
    RecordProperty("least_distance", line.str());
}

std::string familyName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"LevelSpecks", "MegaAndAnti", "LineageUnits", "Enemies",
                                        "Bosses",      "Protectees",  "StatusIcons",  "LineageTiles",
                                        "Buffs",       "StageMaps",   "StageTiles"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Families, KindsApart, ::testing::Range(0, 11), familyName);

}  // namespace
