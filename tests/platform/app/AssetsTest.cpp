/*
 * Checks the assets embedded in the program through the lookup, listing and decoding calls of
 * Assets. One test uses fixed paths for type detection and for missing files; the other two walk
 * whatever Assets::list returns, so newly embedded assets are covered without editing the tests.
 * An image may be present only as a packed ".page": its ".png" path then exists but has no bytes
 * of its own, and both walks allow for that.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

using platform::Assets;

TEST(Assets, TypesFollowThePathAndMissingAssetsFailClearly) {
    struct Case { const char* path; Assets::Type type; };
    // The two .ogg rows differ in type by their folder, so the extension alone does not decide.
    const Case cases[] = {{"assets/atlases/a.png", Assets::Type::Image},
                          {"assets/bgm/3.ogg", Assets::Type::Music},
                          {"assets/sfx/common_placed.ogg", Assets::Type::Sound},
                          {"assets/data/waves.xml", Assets::Type::Text},
                          {"assets/x.bin", Assets::Type::Binary}};
    for (const auto& c : cases) EXPECT_EQ(Assets::typeOf(c.path), c.type) << c.path;
    EXPECT_FALSE(Assets::exists("assets/none.xml"));
    // Asking for bytes reports a missing asset by an empty result, whereas the text and image
    // calls throw.
    EXPECT_FALSE(Assets::getBytes("assets/none.xml"));
    EXPECT_THROW(Assets::getText("assets/none.xml"), std::runtime_error);
    EXPECT_THROW(Assets::getImage("assets/none.png"), std::runtime_error);
}

TEST(Assets, EveryEmbeddedImageDecodesOnceAndIsCached) {
    auto images = Assets::list(Assets::Type::Image);
    for (const auto& path : images) {
        if (!Assets::getBytes(path)) {
            // A page embedded in its packed form only: a texture reads it.
            EXPECT_TRUE(Assets::exists(path)) << path;
            EXPECT_THROW(Assets::getImage(path), std::runtime_error) << path;
            EXPECT_GT(platform::Texture::fromAsset(path)->pixelWidth(), 0) << path;
            continue;
        }
        auto a = Assets::getImage(path);
        auto b = Assets::getImage(path);
        // Equality here means the same decoded image, not merely equal pixels: the second call
        // must return what the first one cached.
        ASSERT_EQ(a, b) << path;
        EXPECT_GT(a->width, 0) << path;
        // Four bytes a pixel: a 2 x 3 image holds 24. The cast comes first so the product is
        // computed as size_t.
        EXPECT_EQ(a->rgba.size(), static_cast<std::size_t>(a->width) * a->height * 4) << path;
    }
    for (const auto& path : Assets::list(Assets::Type::Text)) EXPECT_FALSE(Assets::getText(path).empty()) << path;
}

// Each asset is embedded once: no two embedded files hold the same bytes, a
// page packed for the GPU does not bring its PNG along, and everything the
// game embeds stays well under the executable's budget.
TEST(Assets, EachAssetIsEmbeddedOnce) {
    std::vector<std::string> paths;
    for (auto type : {Assets::Type::Image, Assets::Type::Music, Assets::Type::Sound, Assets::Type::Text,
                      Assets::Type::Binary})
        for (auto& p : Assets::list(type)) paths.push_back(std::move(p));
    // The keys are views compared by content, so duplicates are found without copying the assets.
    // When emplace fails it returns the earlier entry, whose path goes into the message.
    std::map<std::string_view, std::string> byBytes;
    std::size_t total = 0;
    int pages = 0;
    for (const auto& path : paths) {
        const auto bytes = Assets::getBytes(path);
        if (!bytes) continue;
        total += bytes->size();
        const auto [at, added] = byBytes.emplace(*bytes, path);
        EXPECT_TRUE(added) << path << " holds the same bytes as " << at->second;
        // The length test comes first, since size() - 5 would wrap round for a shorter path.
        // "a.page" leads to "a.png" below.
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".page") == 0) {
            ++pages;
            const std::string png = path.substr(0, path.size() - 5) + ".png";
            EXPECT_FALSE(Assets::getBytes(png)) << png << " is embedded beside its packed form";
            EXPECT_TRUE(Assets::exists(png)) << png;
        }
    }
    // Without a minimum, the page checks above would pass even if no page were embedded.
    EXPECT_GE(pages, 7);
    // 20 << 20 is 20,971,520 bytes, compared with the sum over assets that have bytes of their
    // own.
    EXPECT_LT(total, std::size_t{20} << 20) << "the embedded assets take " << total << " bytes";
}
