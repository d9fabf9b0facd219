/*
 * Checks the lookups that turn a short name into one texture, or a name prefix into an ordered
 * list of frames, against two atlases put in the asset cache. One atlas is read from the embedded
 * frame list and shared by the suite; the other is a tiny sheet rebuilt for each test. The lookups
 * return textures without names, so the list tests map them back to atlas names before comparing
 * order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/ClassForKvaE.h"
#include "gridvale/util/kvas/ClassForKvmE.h"
#include "gridvale/util/kvas/ClassForKvmTut.h"
#include "gridvale/util/kvas/ClassForKvmUI.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/textures/AssetManager.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

using namespace gridvale::util::kvas;
using kv::ol::vor::kelvar::asset::KvAssetsCache;

namespace {

class KvasShortcutsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        all = std::make_shared<platform::TextureAtlas>(
            platform::Texture::fromColor(2048, 2024, 0xFFFFFFFF),
            platform::Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml"));
    }
    static void TearDownTestSuite() { all.reset(); }
    void SetUp() override {
        // The manager has to exist before add(), which registers each atlas through it.
        KvAssetsCache::initStarlingAssetManager(1, false);
        add("all", all);
        std::string xml = "<TextureAtlas imagePath=\"tut.png\">";
        auto region = [&](const std::string& n) { xml += "<SubTexture name=\"" + n + "\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>"; };
        // Counts down, and anim_2 is declared before anim_1 below, so a list in the order of the
        // XML would fail the sorting test.
        for (int i = 12; i >= 0; --i) region("pt4/" + std::to_string(i));
        for (int i = 0; i < 24; ++i) region("pt6/" + std::to_string(i));
        for (const char* a : {"pt6/anim_2/0", "pt6/anim_1/0", "pt6/anim_3/0"}) region(a);
        xml += "</TextureAtlas>";
        add("tut", std::make_shared<platform::TextureAtlas>(platform::Texture::fromColor(2, 2, 0xFFFFFFFF), xml));
    }
    void TearDown() override { KvAssetsCache::Destroy(); }
    static void add(const std::string& name, std::shared_ptr<platform::TextureAtlas> atlas) {
        KvAssetsCache::starlingAssetManager()->addAsset(name, atlas, platform::AssetManager::AssetType::TextureAtlas);
    }
    // Matches by pointer, so it relies on getTexture() handing back the same object for a name
    // each time. A texture the atlas does not hold adds no name, which leaves the result shorter
    // than the list.
    static std::vector<std::string> namesOf(const std::string& atlas, const std::vector<std::shared_ptr<platform::Texture>>& list) {
        auto a = KvAssetsCache::getAtlasTexture(atlas);
        std::vector<std::string> out;
        for (const auto& t : list)
            for (const auto& n : a->getNames())
                if (a->getTexture(n) == t) out.push_back(n);
        return out;
    }
    // Keeps the parsed atlas alive from test to test, though TearDown destroys the cache it was
    // added to.
    static inline std::shared_ptr<platform::TextureAtlas> all;
};

}  // namespace

TEST_F(KvasShortcutsTest, SingleTexturesByName) {
    auto cover = KvasUtil::kvaUI("misc/cover");
    ASSERT_NE(cover, nullptr);
    // With false the name is taken as complete; by default the lookup puts "ui/" in front itself.
    EXPECT_EQ(KvasUtil::kvaUI("ui/misc/cover", false), cover);
    EXPECT_EQ(KvasUtil::kvaUI("misc/nothing"), nullptr);
    EXPECT_EQ(ClassForKvaE::kvaE("e/strikers/BNT/anim/01", false), ClassForKvaE::kvaE("strikers/BNT/anim/01"));
    // Null because the atlas name starts with "e/" and false keeps that from being added.
    EXPECT_EQ(ClassForKvaE::kvaE("strikers/BNT/anim/01", false), nullptr);
}

TEST_F(KvasShortcutsTest, FrameListsInNameOrder) {
    auto bnt = ClassForKvmE::kvmE("strikers/BNT/anim/");
    std::vector<std::string> want;
    for (int i = 1; i <= 9; ++i) want.push_back("e/strikers/BNT/anim/0" + std::to_string(i));
    EXPECT_EQ(namesOf("all", bnt), want);
    EXPECT_EQ(ClassForKvmE::kvmE("e/strikers/BNT/anim/", false), bnt);
    auto again = ClassForKvmE::kvmE("strikers/BNT/anim/");
    EXPECT_NE(&again, &bnt);
    EXPECT_EQ(again, bnt);  // distinct lists of the same textures
    EXPECT_TRUE(ClassForKvmE::kvmE("nothing/here/").empty());
    // The prefix is plain text, not a folder, so "misc/cover" also picks up "coverwh".
    EXPECT_EQ(namesOf("all", ClassForKvmUI::kvmUI("misc/cover")), (std::vector<std::string>{"ui/misc/cover", "ui/misc/coverwh"}));
    EXPECT_EQ(ClassForKvmUI::kvmUI("indicator_confirm/").size(), 6u);
}

TEST_F(KvasShortcutsTest, NumbersWithoutLeadingZerosSortAsText) {
    std::vector<std::string> pt4;
    // Names compare character by character: "10" comes before "2" because '1' is less than '2'.
    for (const char* n : {"0", "1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}) pt4.push_back(std::string("pt4/") + n);
    EXPECT_EQ(namesOf("tut", ClassForKvmTut::kvmTut("pt4/")), pt4);
    auto pt6 = namesOf("tut", ClassForKvmTut::kvmTut("pt6/"));
    // 24 numbered frames and 3 anim frames.
    ASSERT_EQ(pt6.size(), 27u);
    EXPECT_EQ(pt6[0], "pt6/0");
    EXPECT_EQ(pt6[1], "pt6/1");
    EXPECT_EQ(pt6[2], "pt6/10");
    // Digits sort before letters, so the anim frames follow "pt6/9".
    EXPECT_EQ(std::vector<std::string>(pt6.end() - 3, pt6.end()),
              (std::vector<std::string>{"pt6/anim_1/0", "pt6/anim_2/0", "pt6/anim_3/0"}));
    auto a = KvAssetsCache::getAtlasTexture("tut");
    EXPECT_EQ(a->getGroupedTextureNames("pt4/"), a->getNames("pt4/"));
}

TEST_F(KvasShortcutsTest, AnAtlasThatIsNotLoadedGivesNothing) {
    // Affects this test alone, as SetUp builds "tut" anew.
    KvAssetsCache::disposeAtlasTexture("tut");
    EXPECT_TRUE(ClassForKvmTut::kvmTut("pt4/").empty());
}
