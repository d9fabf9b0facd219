// The score texts' number formats, the tutorial's touch test and the assault
// wave's completion text.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GridVale.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/util/GameUtil.h"
#include "platform/geometry/Rectangle.h"
#include "platform/input/Touch.h"

using gridvale::data::LiveData;
using gridvale::util::GameUtil;
using platform::Rectangle;

TEST(GameUtil, CommaCoderGroupsTheDigitsInThrees) {
    const std::pair<int, const char*> rows[] = {
        {0, "0"},           {7, "7"},         {999, "999"},           {1000, "1,000"},
        {100000, "100,000"}, {1234567, "1,234,567"}, {1000000, "1,000,000"}, {-123, "-123"},
        {-1234, "-1,234"},  {-1000000, "-1,000,000"}, {2147483647, "2,147,483,647"},
    };
    for (const auto& [n, text] : rows) EXPECT_EQ(GameUtil::commaCoder(n), text) << n;
}

TEST(GameUtil, TwoDecimalCoderPadsToTwoDecimalsAndCutsNothing) {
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
        std::optional<std::vector<Rectangle>> areas;
        int yOffset;
        double x, y;
        bool denied;
    };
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
        GridVale::yOffset = r.yOffset;
        platform::Touch t(1);
        t.setPosition(r.x, r.y);
        EXPECT_EQ(GameUtil::touchIsDeniedByTutorial(t), r.denied) << r.what;
    }
    LiveData::tutorial_mode = false;
    LiveData::tutorial_fullinteraction_enabled = false;
    LiveData::tutorial_allowed_touchareas.reset();
    GridVale::yOffset = 0;
}

TEST(GameUtilAssaultWave, TheCompletionTextIsTheRoundedPercentTakenInTwoDigits) {
    struct Case {
        int curr, total;
        const char* text;
    };
    const Case cases[] = {{50, 100, "50"},   {93, 100, "07"}, {544, 1000, "46"}, {100, 100, "00"},
                          {0, 100, "00"},    {3, 1000, "00"}, {4, 1000, "00"},   {5, 0, "00"},
                          {56, 92, "39"},    {-20, 100, "20"}};
    for (const Case& c : cases) {
        LiveData::waveEnemies_currHp = c.curr;
        LiveData::waveEnemies_totalHp = c.total;
        GameUtil::recalcAMWaveCompleteFract();
        EXPECT_EQ(LiveData::waveEnemies_completedFract, c.text) << c.curr << "/" << c.total;
    }
    LiveData::waveEnemies_currHp = LiveData::waveEnemies_totalHp = 0;
    LiveData::waveEnemies_completedFract = "00";
}
