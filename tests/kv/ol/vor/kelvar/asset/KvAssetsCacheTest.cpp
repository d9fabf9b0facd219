/*
 * Exercises the static asset cache: its store of textures and bitmaps, the asset manager behind
 * it, and the font registration that goes through that manager. Atlases and fonts need
 * initStarlingAssetManager to have run first, while textures and bitmaps can be stored without it.
 * Cache state is static and would carry over from one test to the next, so the fixture destroys it
 * after each one. The tests keep their own pointers to what they store, which lets them ask
 * afterwards whether the cache disposed an object or merely dropped it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "../KelvarFixture.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/fonts/KvFontRegsiter.h"
#include "platform/textures/AssetManager.h"
#include "platform/textures/Bitmap.h"
#include "platform/textures/BitmapData.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/TextField.h"

using kv::ol::vor::kelvar::asset::KvAssetsCache;
using kv::ol::vor::kelvar::fonts::KvFontRegsiter;

namespace {

constexpr const char* kKro65 = "assets/fonts/100_gridvale.consts.KvIMPORTS_fntxml_kro65.xml";

class KvAssetsCacheTest : public ::testing::Test {
protected:
    // Runs even when a fatal assertion ends the body early, so no manager or entry reaches the
    // next test.
    void TearDown() override { KvAssetsCache::Destroy(); }
    // Adds straight to the manager, which is null until initStarlingAssetManager has run, so that
    // call must come first.
    static void addAtlas(const std::string& name, std::shared_ptr<platform::TextureAtlas> atlas) {
        KvAssetsCache::starlingAssetManager()->addAsset(name, atlas, platform::AssetManager::AssetType::TextureAtlas);
    }
};

}  // namespace

TEST_F(KvAssetsCacheTest, OneCacheWhoseManagerMustBeSetUpFirst) {
    // Makes the single instance, so the direct construction below is the second one and must
    // throw.
    KvAssetsCache::i();
    try {
        KvAssetsCache second;
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "KvAssetsCache should be a Singleton.");
    }
    // The instance alone brings no manager. Until one is set up, atlas lookups and font removal
    // throw; afterwards an unknown atlas name simply gives null.
    EXPECT_EQ(KvAssetsCache::starlingAssetManager(), nullptr);
    EXPECT_THROW(KvAssetsCache::getAtlasTexture("all"), std::logic_error);
    EXPECT_THROW(KvFontRegsiter::unregisterNewStyle("kro65"), std::logic_error);
    KvAssetsCache::initStarlingAssetManager(1, false);
    EXPECT_EQ(KvAssetsCache::getAtlasTexture("all"), nullptr);
    auto atlas = kelvar_test::atlas({"a"}, 4, 4);
    addAtlas("all", atlas);
    EXPECT_EQ(KvAssetsCache::getAtlasTexture("all"), atlas);
    EXPECT_EQ(KvAssetsCache::getAtlasTexture("intro"), nullptr);
}

TEST_F(KvAssetsCacheTest, ReplacingAManagerOrAnEntryDisposesTheOldOne) {
    KvAssetsCache::initStarlingAssetManager();
    auto atlas = kelvar_test::atlas({"a"}, 4, 4);
    addAtlas("all", atlas);
    // The second call replaces the manager and disposes what the old one held, even though this
    // test still shares ownership of the atlas.
    KvAssetsCache::initStarlingAssetManager();
    EXPECT_FALSE(atlas->texture()->alive());
    EXPECT_EQ(KvAssetsCache::getAtlasTexture("all"), nullptr);

    auto first = kelvar_test::texture(2, 2), second = kelvar_test::texture(2, 2);
    KvAssetsCache::putTexture("t", first);
    // Storing under a name already in use disposes the earlier texture before the test lets go of
    // it.
    KvAssetsCache::putTexture("t", second);
    EXPECT_EQ(KvAssetsCache::getTexture("t"), second);
    EXPECT_FALSE(first->alive());
    EXPECT_TRUE(KvAssetsCache::exists("t"));
    KvAssetsCache::disposeTexture("missing");  // nothing happens
    KvAssetsCache::disposeTexture("t");
    EXPECT_FALSE(KvAssetsCache::exists("t"));
    EXPECT_FALSE(second->alive());
}

TEST_F(KvAssetsCacheTest, AtlasesCanBeSwapped) {
    KvAssetsCache::initStarlingAssetManager();
    auto atlas = kelvar_test::atlas({"a"}, 4, 4);
    addAtlas("intro", atlas);
    KvAssetsCache::disposeAtlasTexture("intro");
    EXPECT_EQ(KvAssetsCache::getAtlasTexture("intro"), nullptr);
    EXPECT_FALSE(atlas->texture()->alive());
    KvAssetsCache::disposeAtlasTexture("intro");  // gone already: nothing happens
}

TEST_F(KvAssetsCacheTest, FontStylesRegisterAndUnregisterInBothPlaces) {
    KvAssetsCache::initStarlingAssetManager();
    auto page = kelvar_test::texture(256, 82);
    KvFontRegsiter::registerNewStyle("kro65", kKro65, page);
    auto byFont = platform::TextField::getCompositor("kro65");
    ASSERT_NE(byFont, nullptr);
    EXPECT_EQ(KvAssetsCache::starlingAssetManager()->getBitmapFont("kro65"), byFont);
    // Registering again replaces the compositor instead of keeping the one already there.
    KvFontRegsiter::registerNewStyle("kro65", kKro65, page, "");  // the same style again
    EXPECT_NE(platform::TextField::getCompositor("kro65"), byFont);

    // A name of its own adds a second compositor beside the style's.
    KvFontRegsiter::registerNewStyle("kro65", kKro65, page, "kroScore");
    EXPECT_NE(platform::TextField::getCompositor("kroScore"), nullptr);
    EXPECT_NE(platform::TextField::getCompositor("kro65"), nullptr);  // left as it was

    KvFontRegsiter::unregisterNewStyle("kro65");
    EXPECT_EQ(platform::TextField::getCompositor("kro65"), nullptr);
    EXPECT_EQ(KvAssetsCache::starlingAssetManager()->getBitmapFont("kro65"), nullptr);
    // Takes the same pair of names as the registration; the call above, with the style alone, does
    // not cover this entry.
    KvFontRegsiter::unregisterNewStyle("kro65", "kroScore");
    EXPECT_EQ(platform::TextField::getCompositor("kroScore"), nullptr);
}

TEST_F(KvAssetsCacheTest, BitmapsInTheStoreAndTheTeardown) {
    auto data = std::make_shared<platform::BitmapData>(4, 4);
    auto bmp = std::make_shared<platform::Bitmap>(data);
    auto texture = kelvar_test::texture(2, 2);
    KvAssetsCache::putBmp("b", bmp);
    KvAssetsCache::putTexture("t", texture);
    EXPECT_TRUE(KvAssetsCache::exists("b"));
    EXPECT_EQ(KvAssetsCache::getTexture("b"), nullptr);  // not a texture
    EXPECT_EQ(KvAssetsCache::getBmp("b"), bmp);
    // The store was filled before any manager existed, and Destroy now has both to clear.
    KvAssetsCache::initStarlingAssetManager();
    // Bitmap data is disposed here, but textures only lose their entry, unlike with
    // disposeTexture.
    KvAssetsCache::Destroy();
    EXPECT_TRUE(data->disposed());
    EXPECT_TRUE(texture->alive());  // textures are left as they are
    EXPECT_FALSE(KvAssetsCache::exists("b"));
    EXPECT_FALSE(KvAssetsCache::exists("t"));
    EXPECT_EQ(KvAssetsCache::starlingAssetManager(), nullptr);

    // The store can be used again after Destroy, with no new manager.
    auto again = std::make_shared<platform::BitmapData>(4, 4);
    KvAssetsCache::putBmp("b", std::make_shared<platform::Bitmap>(again));
    KvAssetsCache::disposeBmp("missing");
    KvAssetsCache::disposeBmp("b");
    EXPECT_TRUE(again->disposed());
    EXPECT_FALSE(KvAssetsCache::exists("b"));
    // An image that cannot be loaded raises an error; it does not come back as null.
    EXPECT_THROW(KvAssetsCache::bmpFromImport("assets/none.png"), std::runtime_error);
}
