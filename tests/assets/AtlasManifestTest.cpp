// The generated atlases against the frame manifest, the bitmap fonts against
// their glyph pages, and the splash pictures.
//
// The frames and their sizes are read through the game's own atlas reader;
// the page layout (regions, overlaps) straight from the Sparrow frame lists.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AtlasPage.h"
#include "TestPaths.h"
#include "assets/EmbeddedAssets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace {

using gridvale::test::embeddedAsset;
using gridvale::test::embeddedImageSize;

struct Region {
  int x = 0, y = 0, w = 0, h = 0;     // on the page
  int frameW = 0, frameH = 0;         // the logical (untrimmed) size
};

struct Atlas {
  std::map<std::string, Region> frames;
  std::vector<std::string> duplicateNames;
  gridvale::test::PngSize page;
};

std::string atlasPath(const std::string& name, const char* ext) { return atlastest::atlasStem(name) + ext; }

Atlas loadAtlas(const std::string& name) {
  Atlas atlas;
  auto size = embeddedImageSize(atlasPath(name, ".png"));
  auto xml = embeddedAsset(atlasPath(name, ".xml"));
  EXPECT_TRUE(size && xml) << "atlas " << name << " is not embedded";
  if (!size || !xml) return atlas;
  atlas.page = *size;
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_buffer(xml->data(), xml->size()));
  for (pugi::xml_node st : doc.child("TextureAtlas").children("SubTexture")) {
    Region r;
    r.x = st.attribute("x").as_int();
    r.y = st.attribute("y").as_int();
    r.w = st.attribute("width").as_int();
    r.h = st.attribute("height").as_int();
    r.frameW = st.attribute("frameWidth") ? st.attribute("frameWidth").as_int() : r.w;
    r.frameH = st.attribute("frameHeight") ? st.attribute("frameHeight").as_int() : r.h;
    std::string frameName = st.attribute("name").as_string();
    if (!atlas.frames.emplace(frameName, r).second) atlas.duplicateNames.push_back(frameName);
  }
  return atlas;
}

struct ManifestRow {
  std::string name, atlas;
  int width = 0, height = 0;  // 0 when the game does not fix the size
};

std::vector<ManifestRow> loadManifest() {
  std::vector<ManifestRow> rows;
  for (const auto& cells : atlastest::tsvRows("tools/artgen/manifest.tsv")) {
    EXPECT_GE(cells.size(), 4u) << cells.front();
    if (cells.size() < 4) continue;
    rows.push_back({cells[0], cells[1], cells[2].empty() ? 0 : std::stoi(cells[2]),
                    cells[3].empty() ? 0 : std::stoi(cells[3])});
  }
  return rows;
}

const std::vector<std::string> kAtlases = {"persistent", "all", "intro", "tut", "cs"};

TEST(AtlasManifest, EveryEntryIsInItsAtlasWithItsSize) {
  std::map<std::string, std::shared_ptr<platform::TextureAtlas>> atlases;
  for (const auto& a : kAtlases) {
    auto xml = embeddedAsset(atlasPath(a, ".xml"));
    ASSERT_TRUE(xml) << a;
    atlases[a] = std::make_shared<platform::TextureAtlas>(platform::Texture::fromAsset(atlasPath(a, ".png")), *xml);
  }
  std::vector<ManifestRow> rows = loadManifest();
  ASSERT_GT(rows.size(), 3000u);
  std::map<std::string, std::size_t> perAtlas;
  for (const ManifestRow& row : rows) {
    ASSERT_TRUE(atlases.count(row.atlas)) << row.name << " names atlas " << row.atlas;
    auto texture = atlases[row.atlas]->getTexture(row.name);
    ASSERT_TRUE(texture) << row.name << " missing from " << row.atlas;
    if (row.width) {
      EXPECT_EQ(texture->frameWidth(), row.width) << row.name;
      EXPECT_EQ(texture->frameHeight(), row.height) << row.name;
    }
    ++perAtlas[row.atlas];
  }
  // and the atlases hold nothing the manifest does not list
  for (const auto& a : kAtlases) EXPECT_EQ(atlases[a]->getNames().size(), perAtlas[a]) << a;
}

TEST(AtlasManifest, FramesAreUniqueAndDoNotOverlapOnThePage) {
  for (const auto& name : kAtlases) {
    Atlas atlas = loadAtlas(name);
    EXPECT_TRUE(atlas.duplicateNames.empty()) << name << ": " << atlas.duplicateNames.front();
    EXPECT_LE(atlas.page.width, 2048u);
    EXPECT_LE(atlas.page.height, 2048u);
    std::vector<std::pair<std::string, Region>> regions(atlas.frames.begin(), atlas.frames.end());
    for (const auto& [frame, r] : regions) {
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= int(atlas.page.width) &&
                  r.y + r.h <= int(atlas.page.height))
          << name << ": " << frame << " lies off the page";
    }
    // identical pictures may share one region; any other two regions are apart
    for (std::size_t i = 0; i < regions.size(); ++i) {
      const Region& a = regions[i].second;
      for (std::size_t j = i + 1; j < regions.size(); ++j) {
        const Region& b = regions[j].second;
        bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
        bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        ASSERT_TRUE(same || apart) << name << ": " << regions[i].first << " overlaps " << regions[j].first;
      }
    }
  }
}

TEST(AtlasManifest, AnimationFramesSortInPlayOrder) {
  // Frames of one animation are numbered to one width, so name order is play
  // order; unpadded runs stay within 1 to 9.
  Atlas atlas = loadAtlas("all");
  std::map<std::string, std::vector<std::string>> runs;
  for (const auto& [frame, r] : atlas.frames) {
    auto slash = frame.rfind('/');
    std::string last = frame.substr(slash + 1);
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string::npos) {
      runs[frame.substr(0, slash + 1)].push_back(last);
    }
  }
  const std::vector<std::string> counted = {"ui/nums/", "ui/hps/", "ui/infoovr/", "ui/actions/bubbles/",
                                            "ui/lvintro/", "ui/indicator_mvsleft/", "ui/stock/", "e/maps/",
                                            "e/tiles/", "e/lineagetiles/"};
  for (const auto& [prefix, numbers] : runs) {
    bool isNumberSet = false;
    for (const auto& c : counted) isNumberSet |= prefix.rfind(c, 0) == 0;
    if (isNumberSet || prefix.find("/GROUNDSTRIKE") != std::string::npos) continue;
    std::size_t width = numbers.front().size();
    for (const auto& n : numbers) {
      EXPECT_EQ(n.size(), width) << prefix << n;
      if (width == 1) {
        EXPECT_NE(n, "0") << prefix;
      }
    }
  }
  EXPECT_EQ(runs["e/effects/DUST/"].size(), 9u);
  EXPECT_EQ(runs["e/specks/anti/"].size(), 8u);
  EXPECT_EQ(runs["ui/indicator_confirm/"].size(), 6u);
  EXPECT_EQ(runs["e/strikers/BNT/anim/"].size(), 9u);
}

struct FontCase {
  const char* file;
  const char* page;
  const char* atlas;
};

const FontCase kFonts[] = {
    {"100_gridvale.consts.KvIMPORTS_fntxml_kro65", "ui/fonts/kro65", "all"},
    {"90_gridvale.consts.KvIMPORTS_fntxml_04b11", "ui/fonts/04b11", "all"},
    {"91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums", "ui/fonts/04b11Nums", "all"},
    {"91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums", "ui/fonts/04b11Score", "all"},
    {"94_gridvale.consts.KvIMPORTS_fntxml_13px", "ui/fonts/13px", "all"},
    {"92_gridvale.consts.KvIMPORTS_fntxml_11px16", "ui/fonts/11px16", "all"},
    {"95_gridvale.consts.KvIMPORTS_fntxml_KroTS1", "ui/fonts/KroTS1", "all"},
    {"96_gridvale.consts.KvIMPORTS_fntxml_KroTS2", "ui/fonts/KroTS2", "all"},
    {"97_gridvale.consts.KvIMPORTS_fntxml_KroTS3", "ui/fonts/KroTS3", "all"},
    {"98_gridvale.consts.KvIMPORTS_fntxml_KroTS4", "ui/fonts/KroTS4", "all"},
    {"99_gridvale.consts.KvIMPORTS_fntxml_LineActIn", "ui/fonts/LineActIn", "all"},
    {"93_gridvale.consts.KvIMPORTS_fntxml_11px3", "ui/fonts/11px3", "all"},
    {"92_gridvale.consts.KvIMPORTS_fntxml_11px16", "fonts/11px16intro", "intro"},
};

// The font's embedded frame list, read into `doc`; false when it is missing
// or not XML.
bool loadFont(const FontCase& fc, pugi::xml_document& doc) {
  auto xml = embeddedAsset(std::string("assets/fonts/") + fc.file + ".xml");
  return xml.has_value() && doc.load_buffer(xml->data(), xml->size());
}

std::map<int, pugi::xml_node> charsOf(const pugi::xml_document& doc) {
  std::map<int, pugi::xml_node> chars;
  for (pugi::xml_node ch : doc.child("font").child("chars").children("char")) chars[ch.attribute("id").as_int()] = ch;
  return chars;
}

TEST(BitmapFonts, EveryGlyphOfPrintableAsciiLiesOnItsGlyphPage) {
  std::map<std::string, Atlas> atlases;
  for (const auto& a : kAtlases) atlases[a] = loadAtlas(a);
  for (const FontCase& fc : kFonts) {
    SCOPED_TRACE(fc.page);
    pugi::xml_document doc;
    ASSERT_TRUE(loadFont(fc, doc)) << fc.file;
    pugi::xml_node font = doc.child("font");
    auto page = atlases[fc.atlas].frames.find(fc.page);
    ASSERT_NE(page, atlases[fc.atlas].frames.end());
    // the glyph page is an untrimmed frame of the size the font expects
    EXPECT_EQ(page->second.w, page->second.frameW);
    EXPECT_EQ(page->second.frameW, font.child("common").attribute("scaleW").as_int());
    EXPECT_EQ(page->second.frameH, font.child("common").attribute("scaleH").as_int());
    EXPECT_GT(font.child("info").attribute("size").as_int(), 0);
    int lineHeight = font.child("common").attribute("lineHeight").as_int();
    EXPECT_GT(lineHeight, 0);
    const std::map<int, pugi::xml_node> chars = charsOf(doc);
    // "the quick brown fox" layout of every printable character: all present,
    // every visible glyph on the page, every advance positive
    int penX = 0;
    for (int code = 32; code < 127; ++code) {
      auto it = chars.find(code);
      ASSERT_NE(it, chars.end()) << "missing character " << code;
      const pugi::xml_node& ch = it->second;
      int x = ch.attribute("x").as_int(), y = ch.attribute("y").as_int();
      int w = ch.attribute("width").as_int(), h = ch.attribute("height").as_int();
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= page->second.frameW && y + h <= page->second.frameH) << code;
      EXPECT_GT(ch.attribute("xadvance").as_int(), 0) << code;
      if (code != 32) {
        EXPECT_GT(w * h, 0) << code;
      }
      penX += ch.attribute("xadvance").as_int();
    }
    EXPECT_GT(penX, 95);
  }
}

// A comma reads as a comma, not as a full stop, in every face: taller than
// the full stop and reaching below the foot of the digits (the end screen's
// score once drew 22,630 as "22.630").
TEST(BitmapFonts, EveryCommaIsTallerThanTheFullStopAndHangsBelowTheDigits) {
  for (const FontCase& fc : kFonts) {
    SCOPED_TRACE(fc.page);
    pugi::xml_document doc;
    ASSERT_TRUE(loadFont(fc, doc)) << fc.file;
    std::map<int, pugi::xml_node> chars = charsOf(doc);
    auto height = [&](char c) { return chars[c].attribute("height").as_int(); };
    auto foot = [&](char c) { return chars[c].attribute("yoffset").as_int() + height(c); };
    EXPECT_GT(height(','), height('.'));
    EXPECT_GT(foot(','), foot('0')) << "the comma ends on row " << foot(',') << ", the digits on row " << foot('0');
  }
}

// Every text field of the game, at the size it asks of its face, draws
// capitals at least 7 stage units high: the height of the letter H's fill
// (its light, opaque texels, the rim left out) on the glyph page, times the
// size over the face's own. The assault mode's wave number and the endless
// mode's top scores once stood 6 units high, at size 8.
struct TextCase {
  int font;  // index into kFonts
  double size;
  const char* what;
};
const TextCase kTexts[] = {
    {0, 8, "the assault mode's wave number"},
    {1, 16, "the damage numbers over a hit entity"},
    {2, 24, "the stock menu's counts"},
    {3, 24, "the score of the endless mode and its end screen"},
    {5, 18, "the information overlays' titles, the assault mode's wave"},
    {6, 8, "the endless mode's top scores, stage 1"},
    {7, 8, "the endless mode's top scores, stage 2"},
    {8, 8, "the endless mode's top scores, stage 3"},
    {9, 8, "the endless mode's top scores, stage 4"},
    {10, 18, "the in-game LineActIn texts"},
    {11, 14, "the shadow levels' line-act count"},
    {12, 18, "the menu's top-score lists"},
    {12, 14, "the supporters list"},
    {12, 16, "the settings screen's version line"},
};

TEST(BitmapFonts, EveryTextFieldDrawsItsCapitalsSevenUnitsHigh) {
  std::map<std::string, std::unique_ptr<atlastest::Page>> pages;
  for (const TextCase& tc : kTexts) {
    const FontCase& fc = kFonts[tc.font];
    SCOPED_TRACE(std::string(fc.page) + " at size " + std::to_string(int(tc.size)) + ": " + tc.what);
    pugi::xml_document doc;
    ASSERT_TRUE(loadFont(fc, doc)) << fc.file;
    const pugi::xml_node h = charsOf(doc)['H'];
    auto& page = pages[fc.atlas];
    if (!page) page = std::make_unique<atlastest::Page>(fc.atlas);
    atlastest::Page::Frame glyphs;
    ASSERT_TRUE(page->frame(fc.page, glyphs));
    const int x0 = h.attribute("x").as_int(), y0 = h.attribute("y").as_int();
    int rows = 0;
    for (int y = y0; y < y0 + h.attribute("height").as_int(); ++y) {
      bool lit = false;
      for (int x = x0; x < x0 + h.attribute("width").as_int(); ++x) lit = lit || glyphs.fill(x, y);
      rows += lit;
    }
    const double caps = rows * tc.size / doc.child("font").child("info").attribute("size").as_double();
    EXPECT_GE(caps, 7.0) << "capitals " << caps << " units high";
  }
}

TEST(SplashImages, ArePortraitPicturesOf720By1280) {
  for (const char* path : {"assets/movies/Splashscreen.png", "assets/movies/SplashscreenImageRestore.png"}) {
    auto size = embeddedImageSize(path);
    ASSERT_TRUE(size.has_value()) << path;
    EXPECT_EQ(size->width, 720u);
    EXPECT_EQ(size->height, 1280u);
  }
}

}  // namespace

TEST(BitmapFonts, LineActInDrawsItsSignsAsWordsAndDots) {
  // The targets panels write their ranges with these characters: "-" reads
  // "to", "_" "upto", "[" "TIER", and the backslash, "}", "{" and "]" one to
  // four dots, so each is drawn wider than the plain sign would be.
  auto xml = embeddedAsset("assets/fonts/99_gridvale.consts.KvIMPORTS_fntxml_LineActIn.xml");
  ASSERT_TRUE(xml.has_value());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(xml->data(), xml->size()));
  std::map<int, int> width;
  for (pugi::xml_node ch : doc.child("font").child("chars").children("char"))
    width[ch.attribute("id").as_int()] = ch.attribute("width").as_int();
  const int digit = width['0'];
  ASSERT_GT(digit, 0);
  EXPECT_GT(width['-'], digit);      // "to"
  EXPECT_GT(width['_'], width['-']);  // "upto"
  EXPECT_GT(width['['], width['-']);  // "TIER"
  const int dots[] = {width['\\'], width['}'], width['{'], width[']']};
  for (int i = 1; i < 4; ++i) EXPECT_GT(dots[i], dots[i - 1]) << i + 1 << " dots";
}
