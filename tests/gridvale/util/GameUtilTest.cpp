// The score texts' number formats, the tutorial's touch test and the assault
// wave's completion text.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GridVale.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/util/GameUtil.h"
#include "platform/scene/Sprite.h"
#include "platform/geometry/Rectangle.h"
#include "platform/input/Touch.h"

using gridvale::data::LiveData;
using gridvale::util::GameUtil;
using platform::Rectangle;

TEST(GameUtil, CommaCoderGroupsTheDigitsInThrees) {
    // The rows with three or six digits check that no comma stands in front of the first group,
    // also after a minus sign: -123 stays as it is. The last row is the largest 32-bit int.
    const std::pair<int, const char*> rows[] = {
        {0, "0"},           {7, "7"},         {999, "999"},           {1000, "1,000"},
        {100000, "100,000"}, {1234567, "1,234,567"}, {1000000, "1,000,000"}, {-123, "-123"},
        {-1234, "-1,234"},  {-1000000, "-1,000,000"}, {2147483647, "2,147,483,647"},
    };
    for (const auto& [n, text] : rows) EXPECT_EQ(GameUtil::commaCoder(n), text) << n;
}

TEST(GameUtil, TwoDecimalCoderPadsToTwoDecimalsAndCutsNothing) {
    // Two decimals are a minimum, not a precision: 12.5 is filled up to 12.50, while 12.345 keeps
    // its third decimal and is not rounded.
    const std::pair<double, const char*> rows[] = {
        {0, "0.00"},      {7, "7.00"},      {999, "999.00"},  {12, "12.00"},  {12.5, "12.50"},
        {12.1, "12.10"},  {12.25, "12.25"}, {12.345, "12.345"}, {-3.5, "-3.50"}, {0.07, "0.07"},
    };
    for (const auto& [x, text] : rows) EXPECT_EQ(GameUtil::twoDecimalCoder(x), text) << x;
}

TEST(GameUtil, TheTutorialDeniesTouchesOutsideItsAreasAtTheRootsOffset) {
    struct Row {
        const char* what;
        bool tutorial, full;
        // An absent list and an empty one are different states, but both deny the touch while the
        // tutorial runs without full interaction.
        std::optional<std::vector<Rectangle>> areas;
        int yOffset;
        double x, y;
        bool denied;
    };
    // The first area reaches from 4 to 4 + 312 = 316 across and from 106 to 106 + 312 = 418 down.
    // Its edges belong to it, so (316, 418) is allowed and x = 316.01 is denied. The second area
    // shows that lying in one of them is enough.
    const std::vector<Rectangle> board{Rectangle(4, 106, 312, 312), Rectangle(0, 0, 10, 10)};
    const Row rows[] = {
        {"no tutorial", false, false, std::vector<Rectangle>{}, 0, 500, 500, false},
        {"full interaction", true, true, std::vector<Rectangle>{}, 0, 500, 500, false},
        {"empty list", true, false, std::vector<Rectangle>{}, 0, 100, 200, true},
        {"no list", true, false, std::nullopt, 0, 100, 200, true},
        {"inside", true, false, board, 0, 100, 200, false},
        {"second area", true, false, board, 0, 5, 5, false},
        {"top edge", true, false, board, 0, 100, 106, false},
        {"bottom-right corner", true, false, board, 0, 316, 418, false},
        {"a hundredth outside", true, false, board, 0, 316.01, 200, true},
        {"offset root", true, false, board, 40, 100, 146, false},
        {"offset root, above", true, false, board, 40, 100, 145.9, true},
    };
    for (const Row& r : rows) {
        LiveData::tutorial_mode = r.tutorial;
        LiveData::tutorial_fullinteraction_enabled = r.full;
        LiveData::tutorial_allowed_touchareas = r.areas;
        // The areas are relative to the root, so the offset is taken off the touch before the
        // comparison: with 40, y = 146 becomes 106, the top edge, and 145.9 becomes 105.9, just
        // above it.
        GridVale::yOffset = r.yOffset;
        platform::Touch t(1);
        t.setPosition(r.x, r.y);
        EXPECT_EQ(GameUtil::touchIsDeniedByTutorial(t), r.denied) << r.what;
    }
    // These are static values and the test has no fixture to restore them; a tutorial left on
    // would deny touches in later tests.
    LiveData::tutorial_mode = false;
    LiveData::tutorial_fullinteraction_enabled = false;
    LiveData::tutorial_allowed_touchareas.reset();
    GridVale::yOffset = 0;
}

TEST(GameUtilAssaultWave, TheCompletionTextIsTheLastTwoDigitsOfTheRoundedPercentTaken) {
    // The share taken is 100 * (total - curr) / total, rounded, without its sign and cut to two
    // digits. 56 of 92 left is 36 / 92 = 39.1, shown as 39; 6 of 1000 left is 99.4, shown as 99,
    // while 4 left is 99.6, rounds to 100 and shows 00. At -20 of 100 the share is 120 and shows
    // 20.
    struct Case {
        int curr, total;
        const char* text;
    };
    // A wave fully taken, or so nearly that it rounds to 100, shows 00; a
    // share beyond the wave (or below nothing) shows the digits of its size;
    // a wave without hit points shows 00.
    const Case cases[] = {{50, 100, "50"},   {93, 100, "07"},  {544, 1000, "46"},  {100, 100, "00"},
                          {0, 100, "00"},    {3, 1000, "00"},  {4, 1000, "00"},    {6, 1000, "99"},
                          {5, 0, "00"},      {56, 92, "39"},   {-20, 100, "20"},   {150, 300, "50"},
                          {1, 300, "00"},    {120, 100, "20"}, {996, 1000, "00"},  {995, 1000, "01"}};
    for (const Case& c : cases) {
        LiveData::waveEnemies_currHp = c.curr;
        LiveData::waveEnemies_totalHp = c.total;
        // Reads both hit point fields and leaves its result in waveEnemies_completedFract, so the
        // two have to be set before the call.
        GameUtil::recalcAMWaveCompleteFract();
        EXPECT_EQ(LiveData::waveEnemies_completedFract, c.text) << c.curr << "/" << c.total;
    }
    LiveData::waveEnemies_currHp = LiveData::waveEnemies_totalHp = 0;
    LiveData::waveEnemies_completedFract = "00";
}

TEST(GameUtil, TilePositionsAreTheCentresOfTheBoardAndEnemyTiles) {
    // Board tiles are 52 pixels apart: (290 - 30) / 5 across and (392 - 80) / 6 down. Row -1 is a
    // valid argument and gives the centre one tile above row 0.
    EXPECT_EQ(GameUtil::calcUnitPixelX(0), 30);
    EXPECT_EQ(GameUtil::calcUnitPixelX(5), 290);
    EXPECT_EQ(GameUtil::calcUnitPixelY(5), 392);
    EXPECT_EQ(GameUtil::calcUnitPixelY(-1), 80);
    EXPECT_EQ(GameUtil::calcEnemyPixelX(0), 50);
    EXPECT_EQ(GameUtil::calcEnemyPixelY(1), 114);
}

TEST(GameUtil, AnglesAreDegreesFromUpClockwiseWithTheOffset) {
    struct Case {
        double x2, y2, offset, angle;
    };
    // Screen y grows downwards, so the point (0, -10) is straight up and gives 0. The offset is
    // added before wrapping: 0 - 90 becomes 270, and 720, two full turns, changes nothing.
    const Case cases[] = {{0, -10, 0, 0},   {10, 0, 0, 90},   {0, 10, 0, 180}, {-10, 0, 0, 270},
                          {0, -10, -90, 270}, {10, 0, -90, 0}, {0, 10, -90, 90}, {-10, 0, -90, 180},
                          {10, -10, 0, 45},   {0, -10, 720, 0}};
    for (const Case& c : cases) {
        const double a = GameUtil::angleBetween(0, 0, c.x2, c.y2, c.offset);
        EXPECT_NEAR(a, c.angle, 1e-9) << c.x2 << "," << c.y2 << " offset " << c.offset;
        // The tolerance above would let a tiny negative angle through; these two lines hold the
        // result to 0 inclusive up to 360 exclusive.
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
    }
    EXPECT_DOUBLE_EQ(GameUtil::distBetween(1, 2, 4, 6), 5);
}

TEST(GameUtil, MoveAndScarePricesFollowTheirOwnUseCountsClampedToTheList) {
    struct Case {
        int moves, scares, move, scare;
    };
    // The uses 0 to 5 cost 10, 20, 40, 60, 80 and 100. An index past the end, such as 6 or
    // 1000000, stays at 100, and -1 counts as 0. After the first row the two counts differ, so
    // mixing them up would show.
    const Case cases[] = {{0, 0, 10, 10}, {1, 2, 20, 40}, {4, 3, 80, 60}, {5, 0, 100, 10},
                          {6, 99, 100, 100}, {-1, 1000000, 10, 100}};
    for (const Case& c : cases) {
        LiveData::move_usesindex = c.moves;
        LiveData::scare_usesindex = c.scares;
        EXPECT_EQ(GameUtil::getMoveScareTurnAtomsVal(true), c.move) << c.moves;
        EXPECT_EQ(GameUtil::getMoveScareTurnAtomsVal(false), c.scare) << c.scares;
    }
    LiveData::move_usesindex = LiveData::scare_usesindex = 0;
}

TEST(GameUtil, SecondCampaignNumbersTranslateBothWays) {
    // The flag picks the block: true adds 200 to the shown number, false adds 300.
    EXPECT_EQ(GameUtil::translate_untranslatedExpLvNum(true, 1), 201);
    EXPECT_EQ(GameUtil::translate_untranslatedExpLvNum(false, 20), 320);
    // The upper block starts at 301, so 300 still belongs to the lower one and shows as 100.
    // Numbers up to 200 come back unchanged.
    const std::pair<int, int> back[] = {{320, 20}, {301, 1}, {300, 100}, {201, 1}, {200, 200}, {36, 36}};
    for (const auto& [id, shown] : back) EXPECT_EQ(GameUtil::untranslate_translatedExpLvNum(id), shown) << id;
}

TEST(GameUtil, ZSortOrdersByBottomEdgeThenChildOrderWithNoNumberLast) {
    auto layer = std::make_shared<platform::Sprite>();
    // addChild takes a plain pointer, so this vector holds the owners that keep the sprites alive
    // through the sorting.
    std::vector<std::shared_ptr<platform::Sprite>> kids;
    // NaN compares false with any number and would look equal to 10 and 40 alike, which breaks the
    // ordering std::stable_sort relies on; zSort therefore has to place it on purpose. The two
    // tens check the tie rule.
    const double ys[] = {40, 10, std::nan(""), 10, 25};
    for (double y : ys) {
        auto k = std::make_shared<platform::Sprite>();
        k->setY(y);
        layer->addChild(k.get());
        kids.push_back(k);
    }
    std::vector<platform::DisplayObject*> order;
    for (auto& k : kids) order.push_back(k.get());
    std::stable_sort(order.begin(), order.end(),
                     [](platform::DisplayObject* a, platform::DisplayObject* b) { return GameUtil::zSort(a, b) < 0; });
    const std::vector<platform::DisplayObject*> want{kids[1].get(), kids[3].get(), kids[4].get(), kids[0].get(),
                                                     kids[2].get()};
    EXPECT_EQ(order, want);
    EXPECT_EQ(GameUtil::zSort(kids[1].get(), kids[1].get()), 0);
    EXPECT_EQ(GameUtil::zSort(kids[1].get(), kids[3].get()), -1) << "ties keep the child order";
    EXPECT_EQ(GameUtil::zSort(kids[3].get(), kids[1].get()), 1);
    // A strict weak order: never both a < b and b < a.
    for (auto* a : order)
        for (auto* b : order) EXPECT_FALSE(GameUtil::zSort(a, b) < 0 && GameUtil::zSort(b, a) < 0);
}
