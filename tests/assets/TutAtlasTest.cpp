// The embedded atlas "tut": exactly the tutorial's frames at their sizes,
// read by our own atlas reader, and its animation sets in play order.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "gridvale/data/TutUncoverTypes.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace {

// Checks the atlas description alone: it is laid over a plain one-colour page, so names, sizes and
// order are tested and no drawn content is. expectedFrames builds the wanted table from id lists
// and loops; the first test compares it with the atlas in both directions, and the second asks the
// atlas for names by prefix and checks their order. Both tests use the one atlas that tutAtlas
// builds on first use.
const char* kXml = "assets/atlases/gridvale.consts.Kv_SPRSH_TUT_tut.xml";

// The statics are initialised once, in this order, because the atlas is built from the page. Later
// calls return the same atlas without parsing again.
std::shared_ptr<platform::TextureAtlas> tutAtlas() {
    static const std::shared_ptr<platform::Texture> page(platform::Texture::fromColor(1024, 1024, 0xFFFFFFFF));
    static auto atlas = std::make_shared<platform::TextureAtlas>(page, platform::Assets::getText(kXml));
    return atlas;
}

// Every frame the tutorial names, with its size.
std::map<std::string, std::pair<int, int>> expectedFrames() {
    // Maps a text group to its ids and to those ids whose frame is 304 by 54 instead of 152 by 27.
    // Groups with an empty id list get their ids from the loops further down and keep only the
    // large ones here.
    const std::map<int, std::pair<std::vector<int>, std::set<int>>> texts = {
        {1, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 30, 31,
              32, 33, 34, 35, 36, 39, 40, 41, 42, 43, 44, 45, 46},
             {0, 12, 30}}},
        {2, {{}, {49, 51, 96, 98}}},
        {3, {{}, {2, 5, 20, 79, 84}}},
        {4, {{}, {6, 10}}},
        {5, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}, {11, 13}}},
        {6, {{}, {13, 15, 17}}},
    };
    std::map<std::string, std::pair<int, int>> out;
    // Only ids in the first list create frames; the second merely picks the size. In group 1, id
    // 12 gives "pt1/12" at 304 by 54 and id 1 gives "pt1/1" at 152 by 27.
    auto addTexts = [&out](int t, const std::vector<int>& ids, const std::set<int>& full) {
        for (int id : ids)
            out["pt" + std::to_string(t) + "/" + std::to_string(id)] = full.count(id) ? std::pair(304, 54) : std::pair(152, 27);
    };
    // Completes groups 1 and 5. The other four have no ids yet, so this pass adds nothing for
    // them.
    for (const auto& [t, lists] : texts) addTexts(t, lists.first, lists.second);
    std::vector<int> ids2;
    for (int i = 0; i <= 59; ++i) ids2.push_back(i);
    for (int i : {96, 97, 98, 99}) ids2.push_back(i);
    addTexts(2, ids2, texts.at(2).second);
    std::vector<int> ids3;
    for (int i = 0; i <= 53; ++i) ids3.push_back(i);
    for (int i = 76; i <= 91; ++i) ids3.push_back(i);
    ids3.push_back(99);
    addTexts(3, ids3, texts.at(3).second);
    std::vector<int> ids4, ids6;
    for (int i = 0; i <= 12; ++i) ids4.push_back(i);
    for (int i = 0; i <= 23; ++i) ids6.push_back(i);
    addTexts(4, ids4, texts.at(4).second);
    addTexts(6, ids6, texts.at(6).second);
    // The fixed leading "0" gives two-digit names only while a set has at most 9 frames, as the
    // largest one here does: "pt6/anim_2/09".
    for (auto [set, n] : {std::pair(1, 8), std::pair(2, 9), std::pair(3, 7)})
        for (int i = 1; i <= n; ++i) out["pt6/anim_" + std::to_string(set) + "/0" + std::to_string(i)] = {304, 54};
    for (int i = 0; i < 8; ++i) out["anims/ttc/" + std::to_string(i)] = {109, 9};
    out["tap"] = {36, 22};
    out["blank"] = {8, 8};
    const std::map<std::string, std::pair<int, int>> holes = {
        {"tile", {28, 28}}, {"enemy", {27, 31}}, {"actbtn", {74, 25}}, {"place", {32, 32}}, {"actions", {70, 27}},
        {"protectee", {28, 28}}, {"protectee_hp", {42, 11}}, {"enemy_hp", {30, 11}}, {"enemy_turncount", {9, 9}},
        {"enemy_turncount2", {13, 9}}, {"actinfo", {150, 30}}, {"acts1", {5, 5}}, {"acts2", {7, 5}},
        {"acts3", {7, 7}}, {"acts4", {7, 7}}, {"menubtn", {27, 27}}, {"stockitem", {146, 32}},
        {"shopbtn", {96, 27}}, {"minibtn", {27, 27}}, {"wvs", {20, 19}}, {"status", {156, 30}},
        {"statusturns", {20, 9}}, {"activate", {49, 15}}, {"targs", {27, 15}}, {"eturns", {9, 9}},
    };
    for (const auto& [type, size] : holes) out["u_" + type] = size;
    return out;
}

TEST(TutAtlas, HoldsExactlyTheTutorialsFramesAtTheirSizes) {
    const auto expected = expectedFrames();
    // Guards the table itself, where a repeated key would silently merge: 227 texts, 24 animation
    // frames, 8 of the strip, tap and blank, and 25 stamps make 286.
    ASSERT_EQ(expected.size(), 286u);
    const auto names = tutAtlas()->getNames();
    EXPECT_EQ(names.size(), expected.size());
    for (const std::string& name : names) EXPECT_TRUE(expected.count(name)) << "unexpected frame " << name;
    for (const auto& [name, size] : expected) {
        auto tex = tutAtlas()->getTexture(name);
        ASSERT_TRUE(tex) << name;
        EXPECT_EQ(tex->frameWidth(), size.first) << name;
        EXPECT_EQ(tex->frameHeight(), size.second) << name;
    }
    // Every hole type the cover knows has its stamp.
    for (const char* type : gridvale::data::TutUncoverTypes::all) EXPECT_TRUE(expected.count(std::string("u_") + type));
}

TEST(TutAtlas, AnimationSetsAndTheCaptionSortInPlayOrder) {
    const std::pair<const char*, int> sets[] = {{"pt6/anim_1", 8}, {"pt6/anim_2", 9}, {"pt6/anim_3", 7}, {"anims/ttc/", 8}};
    for (const auto& [prefix, n] : sets) {
        const auto names = tutAtlas()->getNames(prefix);
        ASSERT_EQ(static_cast<int>(names.size()), n) << prefix;
        // The strict comparison rejects repeated names as well as wrong order. It is a text
        // comparison, so it matches play order only while the numbers in a set have equally many
        // digits.
        for (std::size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]) << prefix;
    }
    EXPECT_EQ(tutAtlas()->getNames("pt6/anim_2").front(), "pt6/anim_2/01");
    EXPECT_EQ(tutAtlas()->getNames("pt4/").size(), 13u);
    // The prefix takes in both kinds of frame: 24 texts, ids 0 to 23, and the 8 + 9 + 7 frames of
    // the three animation sets.
    EXPECT_EQ(tutAtlas()->getNames("pt6/").size(), 24u + 24u);
}

}  // namespace
