// The shipped level file: its counts and one record in full.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

#include "assets/EmbeddedAssets.h"

namespace {

// Holds the embedded level file to fixed figures at three depths: its raw bytes, its totals and
// structure, and one level value by value. The tests that walk the tree each call loadWaves for a
// fresh document; when the text is absent or malformed it records a failure yet still returns a
// document, so the caller's own checks run on an empty or partial tree. The byte test reads the
// text directly, because parsing would hide details such as the kind of line ending.
pugi::xml_document loadWaves() {
  pugi::xml_document doc;
  auto text = gridvale::test::embeddedAsset("assets/data/waves.xml");
  EXPECT_TRUE(text.has_value()) << "waves.xml is not embedded";
  if (text) {
    auto res = doc.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_declaration |
                                                               pugi::parse_comments | pugi::parse_pi);
    EXPECT_TRUE(res) << res.description();
  }
  return doc;
}

// Counts matching elements at every depth below the node, but not the node itself. A count of
// "enemy" over a whole level therefore includes those under its casters.
std::size_t countElements(const pugi::xml_node& node, const char* name) {
  std::size_t n = 0;
  for (pugi::xml_node c : node.children()) {
    if (c.type() != pugi::node_element) continue;
    if (std::string(c.name()) == name) ++n;
    n += countElements(c, name);
  }
  return n;
}

// Keeps the order of the file, so comparing the result with a list checks order as well as
// presence.
std::vector<std::string> attributeNames(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (pugi::xml_attribute a : node.attributes()) names.emplace_back(a.name());
  return names;
}

TEST(WavesFile, IsPlainAsciiWithLineFeedsAndNoDeclarationOrComments) {
  auto text = gridvale::test::embeddedAsset("assets/data/waves.xml");
  ASSERT_TRUE(text.has_value());
  for (char c : *text) {
    // The cast prints a byte above 127 as its positive value even where char is signed: 195 and
    // not -61.
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(static_cast<unsigned char>(c));
  }
  EXPECT_EQ(text->find('\r'), std::string_view::npos);
  EXPECT_EQ(text->find('\t'), std::string_view::npos);
  EXPECT_EQ(text->find("<?"), std::string_view::npos);
  EXPECT_EQ(text->find("<!--"), std::string_view::npos);
  // Also rules out a byte order mark or blank space ahead of the root element.
  EXPECT_EQ(text->substr(0, 6), "<data>");
}

TEST(WavesFile, HoldsTheCountsOfTheShippedTable) {
  pugi::xml_document doc = loadWaves();
  pugi::xml_node data = doc.document_element();
  ASSERT_STREQ(data.name(), "data");
  EXPECT_EQ(countElements(doc, "lv"), 36u);
  EXPECT_EQ(countElements(doc, "casters"), 36u);
  EXPECT_EQ(countElements(doc, "wave"), 85u);
  // Includes the 24 enemies under casters that are summed below, which leaves 228 in the waves.
  EXPECT_EQ(countElements(doc, "enemy"), 252u);

  const std::vector<std::string> lvAttrs = {"id",   "stage", "sk1",  "sk2",  "sk3",  "vip1",  "vip2",  "vip3",
                                            "stmvs", "sttier", "stviph", "ib00", "ib01", "ib10", "ib11", "ib20",
                                            "ib21", "ib30",  "ib31", "ib40", "ib41", "eypt", "ap"};
  int expectedId = 0;
  std::size_t casters = 0;
  for (pugi::xml_node lv : data.children("lv")) {
    // A missing id reads as -1, which no expected id equals, since they count up from 0 without
    // gaps.
    EXPECT_EQ(lv.attribute("id").as_int(-1), expectedId++);
    EXPECT_EQ(attributeNames(lv), lvAttrs);
    EXPECT_EQ(lv.attribute("eypt").as_int(), 4);
    // A missing attribute would read as 0 here too; the name list compared above is what proves it
    // is present.
    EXPECT_EQ(lv.attribute("ap").as_int(), 0);
    ASSERT_TRUE(lv.first_child());
    EXPECT_STREQ(lv.first_child().name(), "casters");
    casters += countElements(lv.child("casters"), "enemy");
    int waveId = 0;
    for (pugi::xml_node wave : lv.children("wave")) {
      EXPECT_EQ(wave.attribute("id").as_int(-1), waveId++);
      EXPECT_LE(countElements(wave, "enemy"), 4u);
    }
    // After the loop waveId equals the number of waves, so ids run to 4 at the most.
    EXPECT_LE(waveId, 5);
  }
  EXPECT_EQ(casters, 24u);
}

TEST(WavesFile, EntryFourHoldsLevelFive) {
  pugi::xml_document doc = loadWaves();
  // Ids start at 0, so id 4 is the fifth level. A failed search returns a null node, which the
  // next check stops on.
  pugi::xml_node lv = doc.document_element().find_child_by_attribute("lv", "id", "4");
  ASSERT_TRUE(lv);
  const std::map<std::string, int> want = {
      {"stage", 2},  {"sk1", 1},    {"sk2", 4},    {"sk3", 4},    {"vip1", 1},   {"vip2", 0},
      {"vip3", 0},   {"stmvs", 240}, {"sttier", 4}, {"stviph", 80}, {"ib00", 1},   {"ib01", 2},
      {"ib10", 1},   {"ib11", 2},   {"ib20", 0},   {"ib21", 0},   {"ib30", 1},   {"ib31", 1},
      {"ib40", 0},   {"ib41", 0},   {"eypt", 4},   {"ap", 0}};
  // The default of -1 tells a missing attribute from a true 0, such as that of vip2.
  for (const auto& [name, value] : want) EXPECT_EQ(lv.attribute(name.c_str()).as_int(-1), value) << name;

  std::vector<std::vector<int>> casters;
  for (pugi::xml_node e : lv.child("casters").children()) {
    casters.push_back({e.attribute("kind").as_int(-1), e.attribute("showup0").as_int(-1),
                       e.attribute("showup1").as_int(-1), e.attribute("turnstocast").as_int(-1),
                       e.attribute("turnstohide").as_int(-1), e.attribute("reappear0").as_int(-1),
                       e.attribute("reappear1").as_int(-1), e.attribute("mhp").as_int(-1)});
  }
  const std::vector<std::vector<int>> wantCasters = {{4, 45, 45, 5, 5, 15, 20, 0}, {4, 80, 80, 5, 5, 15, 20, 0}};
  // Comparing whole lists also fails on an extra, absent or reordered caster.
  EXPECT_EQ(casters, wantCasters);

  std::vector<std::vector<int>> enemies;  // wave, kind, delay, mhp
  for (pugi::xml_node wave : lv.children("wave")) {
    for (pugi::xml_node e : wave.children()) {
      // Leading each row with the wave's id ties the enemy to its wave: {1, 13, 0, 0} is kind 13
      // in the second wave, with no delay.
      enemies.push_back({wave.attribute("id").as_int(-1), e.attribute("kind").as_int(-1),
                         e.attribute("delay").as_int(-1), e.attribute("mhp").as_int(-1)});
    }
  }
  const std::vector<std::vector<int>> wantEnemies = {{0, 3, 0, 0}, {0, 2, 0, 0}, {1, 13, 0, 0}};
  EXPECT_EQ(enemies, wantEnemies);
}

}  // namespace
