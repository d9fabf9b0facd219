#include <gtest/gtest.h>

#include <string>

#include "gridvale/data/LiveData.h"
#include "gridvale/util/GameUtil.h"

namespace {

using gridvale::data::LiveData;
using gridvale::util::GameUtil;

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

}  // namespace
