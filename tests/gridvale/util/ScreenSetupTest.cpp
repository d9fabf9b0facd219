// The screen set-up: density and asset scales, the stage size, the
// viewport in both aspect settings, the system description and the
// recalculation on resize.

#include <gtest/gtest.h>

#include "gridvale/util/ScreenSetup.h"
#include "gridvale/util/StoreFixture.h"

namespace {

using gridvale::util::DataStore;
using gridvale::util::ScreenSetup;
using platform::Rectangle;

// Compares exactly, with no tolerance, so it suits only results that land on whole numbers. All
// four fields are reported even if the first differs, and a failure points here, not at the
// caller.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

TEST(ScreenSetupRules, DensityScaleBySystemAndDpi) {
    struct Case {
        double dpi;
        const char* os;
        double scale;
    };
    // The Linux rows stand on both sides of a step: 199 gives 1 and 200 gives 1.5, 279 gives 1.5
    // and 280 gives 2. The system name counts too: 264 dpi gives 2 on "iPad OS", though 200 and
    // 279 both give 1.5 on Linux. Zero and negative densities fall back to 1.
    const Case cases[] = {{150, "Linux", 1},    {199, "Linux", 1},   {200, "Linux", 1.5}, {279, "Linux", 1.5},
                          {280, "Linux", 2},    {390, "Linux", 2},   {400, "Linux", 3},   {560, "Linux", 4},
                          {264, "iPad OS", 2},  {163, "iPad", 1.5},  {0, "Linux", 1},     {-5, "Linux", 1}};
    for (const Case& c : cases) EXPECT_EQ(ScreenSetup::densityScale(c.dpi, c.os), c.scale) << c.dpi << " " << c.os;
}

TEST(ScreenSetupRules, AssetScaleIsTheSmallestCandidateNotBelowTheScale) {
    const std::vector<double> candidates{4, 2, 1};
    // A scale of 1.5 skips 1 and takes 2. A scale of 5 lies above every candidate and gets the
    // largest, 4.
    const std::pair<double, double> rows[] = {{1, 1}, {1.5, 2}, {2, 2}, {3, 4}, {5, 4}};
    for (const auto& [scale, asset] : rows) EXPECT_EQ(ScreenSetup::pickAssetScale(candidates, scale), asset) << scale;
    EXPECT_EQ(ScreenSetup::pickAssetScale({}, 2), 0);
}

TEST(ScreenSetupRules, TheViewportKeepsTheStageShapeCentredOrFillsTheScreen) {
    struct Case {
        int w, h;
        bool keep;
        Rectangle want;
    };
    // The stage is 2 wide to 3 high. On 540x960 the width limits: 540 * 1.5 = 810 high, and (960 -
    // 810) / 2 = 75 above. On 1536x2048 the height limits: 2048 * 2 / 3 = 1365.33 becomes 1365,
    // and the margin of 85.5 becomes 85.
    const Case cases[] = {{540, 960, true, {0, 75, 540, 810}},       {720, 1280, true, {0, 100, 720, 1080}},
                          {1080, 2160, true, {0, 270, 1080, 1620}},  {480, 720, true, {0, 0, 480, 720}},
                          {1536, 2048, true, {85, 0, 1365, 2048}},   {540, 960, false, {0, 0, 540, 960}},
                          {0, 0, true, {0, 0, 0, 0}},                {960, 480, true, {320, 0, 320, 480}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Rectangle r = ScreenSetup::viewPortFor(c.w, c.h, c.keep);
        expectRect(r, c.want.x, c.want.y, c.want.width, c.want.height);
    }
}

TEST(ScreenSetupRules, OnlyWindowsOrMacIsADesktopDescription) {
    EXPECT_TRUE(ScreenSetup::isDesktopDescription("Windows"));
    EXPECT_TRUE(ScreenSetup::isDesktopDescription("MAC"));
    EXPECT_FALSE(ScreenSetup::isDesktopDescription("Linux"));
    EXPECT_FALSE(ScreenSetup::isDesktopDescription("Windows 10"));
    // The explicit length keeps the zero byte and the x in the string; built from the literal
    // alone it would end at "mac".
    EXPECT_FALSE(ScreenSetup::isDesktopDescription(std::string("mac\0x", 5)));
}

class ScreenSetupTest : public gridvale::test::StoreTest {
protected:
    // The instance holds a callback that reads this fixture's screen, and init is ignored while an
    // instance exists, so it must go before the next test.
    void TearDown() override {
        ScreenSetup::release();
        StoreTest::TearDown();
    }
    // Density, width and height. The callbacks capture the fixture, so a new value here is what
    // the next resize sees.
    ScreenSetup::Screen screen{160, 540, 960};
};

TEST_F(ScreenSetupTest, AFreshProfileKeepsTheShapeAndStoresTheSetting) {
    std::vector<double> scales{1, 2, 4};
    ScreenSetup::init([this] { return screen; }, &scales);
    EXPECT_EQ(scales, (std::vector<double>{4, 2, 1})) << "the caller's list is sorted";
    ScreenSetup* s = ScreenSetup::instance();
    ASSERT_TRUE(s);
    EXPECT_EQ(DataStore::peek("andr_sqr"), core::Value(true));
    expectRect(s->get_viewPort(), 0, 75, 540, 810);
    EXPECT_EQ(s->get_scale(), 1);
    EXPECT_EQ(s->get_assetScale(), 1);
    EXPECT_EQ(s->get_stageWidth(), 320);
    EXPECT_EQ(s->get_stageHeight(), 480);
    EXPECT_TRUE(s->get_isPortrait());
    expectRect(s->get_safeArea(), 0, 0, 320, 480);
    EXPECT_EQ(s->get_osDescription().rfind("Linux", 0), 0u);

    // If this call took effect, the 10x10 screen would replace the instance the test already
    // holds.
    ScreenSetup::init([] { return ScreenSetup::Screen{480, 10, 10}; }, nullptr);
    EXPECT_EQ(ScreenSetup::instance(), s) << "a second init is ignored";
}

TEST_F(ScreenSetupTest, AResizeRecomputesEverythingInTheSameObjectsAndTellsTheRenderer) {
    // Stored before init, which reads it: the viewport then fills all of 540x960.
    DataStore::Put("andr_sqr", false);
    ScreenSetup::init([this] { return screen; }, nullptr);
    ScreenSetup* s = ScreenSetup::instance();
    // Holders may keep these addresses, so a resize has to write into the same rectangles.
    const Rectangle* view = &s->get_viewPort();
    const Rectangle* safe = &s->get_safeArea();
    expectRect(*view, 0, 0, 540, 960);
    std::vector<Rectangle> told;
    s->setOnRecalculated([&told](const Rectangle& r) { told.push_back(r); });
    // 240 dpi gives scale 1.5; the changed setting is read again by resized(), hence 720x1080 with
    // (1280 - 1080) / 2 = 100 above.
    screen = {240, 720, 1280};
    DataStore::Put("andr_sqr", true);
    s->resized();
    EXPECT_EQ(&s->get_viewPort(), view);
    EXPECT_EQ(&s->get_safeArea(), safe);
    expectRect(*view, 0, 100, 720, 1080);
    EXPECT_EQ(s->get_scale(), 1.5);
    EXPECT_EQ(s->get_assetScale(), 1) << "no candidates stand for [1]";
    EXPECT_DOUBLE_EQ(s->get_stageWidth(), 320 / 1.5);
    EXPECT_DOUBLE_EQ(safe->height, 320);
    ASSERT_EQ(told.size(), 1u);
    expectRect(told[0], 0, 100, 720, 1080);
    // The callback refers to the local vector, while the instance lives on until TearDown.
    s->setOnRecalculated(nullptr);
}

}  // namespace
