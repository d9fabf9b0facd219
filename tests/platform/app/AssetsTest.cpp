#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/app/Assets.h"

using platform::Assets;

TEST(Assets, TypesFollowThePathAndMissingAssetsFailClearly) {
    struct Case { const char* path; Assets::Type type; };
    const Case cases[] = {{"assets/atlases/a.png", Assets::Type::Image},
                          {"assets/bgm/3.ogg", Assets::Type::Music},
                          {"assets/sfx/common_placed.ogg", Assets::Type::Sound},
                          {"assets/data/waves.xml", Assets::Type::Text},
                          {"assets/x.bin", Assets::Type::Binary}};
    for (const auto& c : cases) EXPECT_EQ(Assets::typeOf(c.path), c.type) << c.path;
    EXPECT_FALSE(Assets::exists("assets/none.xml"));
    EXPECT_FALSE(Assets::getBytes("assets/none.xml"));
    EXPECT_THROW(Assets::getText("assets/none.xml"), std::runtime_error);
    EXPECT_THROW(Assets::getImage("assets/none.png"), std::runtime_error);
}

TEST(Assets, EveryEmbeddedImageDecodesOnceAndIsCached) {
    auto images = Assets::list(Assets::Type::Image);
    for (const auto& path : images) {
        auto a = Assets::getImage(path);
        auto b = Assets::getImage(path);
        ASSERT_EQ(a, b) << path;
        EXPECT_GT(a->width, 0) << path;
        EXPECT_EQ(a->rgba.size(), static_cast<std::size_t>(a->width) * a->height * 4) << path;
    }
    for (const auto& path : Assets::list(Assets::Type::Text)) EXPECT_FALSE(Assets::getText(path).empty()) << path;
}
