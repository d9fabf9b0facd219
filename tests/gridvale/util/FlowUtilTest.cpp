// The star rules: the full- and half-star targets of each measure, the
// protectees' mean health, and the awards of normal and shadow levels.

#include <gtest/gtest.h>

#include <cmath>

#include "gridvale/data/LevelsData.h"
#include "gridvale/entities/CombatFixture.h"
#include "gridvale/util/FlowUtil.h"

namespace entitytest {
namespace {

using gridvale::data::LevelsData;
using gridvale::util::FlowUtil;

// Star targets live in the level's own record, so the tests below edit that record in place and
// then ask FlowUtil for the targets or the awards. Both LiveData and LevelsData are static, which
// is why the fixture sets the level on the way in and puts both back on the way out.
class StarRules : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        LiveData::current_level = 1;
    }
    void TearDown() override {
        // The rebuild drops the targets that thresholds() wrote into the shared record; without it
        // they would carry over into later tests that use the same level.
        LevelsData::rebuild();
        LiveData::current_level = 1;
        CombatTest::TearDown();
    }
    // Writes to the record of the level that is current at the time of the call, so a test that
    // changes current_level has to do so first. Fields not named keep the value they had.
    static void thresholds(std::initializer_list<core::Record::Field> fields) {
        core::RecordPtr r = LevelsData::requireRecord(LiveData::current_level);
        for (const auto& [k, v] : fields) r->set(k, v);
    }
};

TEST_F(StarRules, HealthTargetsRoundTheFusedPercent) {
    // The half target is 62 times the threshold, rounded: 62 * 0.8 = 49.6 gives 50, 62 * 0.75 =
    // 46.5 goes up to 47 and 62 * 0.6 = 37.2 gives 37.
    const std::pair<double, std::pair<double, double>> rows[] = {
        {1, {100, 62}}, {0.8, {80, 50}}, {0.75, {75, 47}}, {0.6, {60, 37}}, {0, {0, 0}}};
    for (const auto& [t, want] : rows) {
        thresholds({{"star3thresh_protsHealth", t}});
        EXPECT_EQ(FlowUtil::getVIPsHealth_fullStar(), want.first) << t;
        EXPECT_EQ(FlowUtil::getVIPsHealth_halfStar(), want.second) << t;
    }
}

TEST_F(StarRules, TurnTargetsAddSixtyTwoPercentAndCutTheFraction) {
    // 279 tells cutting from rounding: 1.62 * 279 = 451.98 has to give 451, not 452.
    const std::pair<int, int> rows[] = {{200, 324}, {220, 356}, {279, 451}, {333, 539}, {444, 719}, {0, 0}};
    for (const auto& [m, half] : rows) {
        thresholds({{"star3thresh_movesTaken", m}});
        EXPECT_EQ(FlowUtil::getMovesTaken_fullStar(), m);
        EXPECT_EQ(FlowUtil::getMovesTaken_halfStar(), half) << m;
    }
    // The sweep compares against the very same double product. Where it is a whole number, as with
    // 1.62 * 50 = 81, a formula with its terms in another order could land just below and lose a
    // turn.
    for (int m = 0; m <= 5000; ++m) {
        thresholds({{"star3thresh_movesTaken", m}});
        ASSERT_EQ(FlowUtil::getMovesTaken_halfStar(), static_cast<int>(std::floor(1.62 * m))) << m;
    }
}

TEST_F(StarRules, LineActMergeValueAndPerfectClearTargets) {
    thresholds({{"star3thresh_lineActs", 15},
                {"star3thresh_unitsValue", 5},
                {"star3thresh_perfectClears_fullStar", 3},
                {"star3thresh_perfectClears_noStar", 1}});
    EXPECT_EQ(FlowUtil::getLineActs_fullStar(), 15);
    // For line acts fewer is better, so the half target of 25 lies above the full one of 15; for
    // the merge value below it is the other way round, 4 under 5.
    EXPECT_EQ(FlowUtil::getLineActs_halfStar(), 25);
    EXPECT_EQ(FlowUtil::getUnitsVal_fullStar(), 5);
    EXPECT_EQ(FlowUtil::getUnitsVal_halfStar(), 4);
    EXPECT_EQ(FlowUtil::getPerfectClears_fullStar(), 3);
    EXPECT_EQ(FlowUtil::getPerfectClears_halfStar(), 2);
    EXPECT_EQ(FlowUtil::getPerfectClears_noStar(), 1);
    // With full and none both at 1 there is no count between them that could earn a half star, and
    // the half target becomes 0.
    thresholds({{"star3thresh_perfectClears_fullStar", 1}, {"star3thresh_perfectClears_noStar", 1}});
    EXPECT_EQ(FlowUtil::getPerfectClears_halfStar(), 0);
}

TEST_F(StarRules, MeanHealthCountsAKilledProtecteeAsOnePercent) {
    EXPECT_EQ(FlowUtil::calcAllProtsAvgHPRemainingPct(), 0) << "no protectee";
    Protectee* full = protectee(3, 1, 1);
    Protectee* dying = protectee(3, 4, 4);
    ASSERT_TRUE(full && dying);
    EXPECT_EQ(FlowUtil::get_currVIPsHealth(), 100);
    // The killed protectee stays in the mean with a share of 0.01. Leaving it out would give 100,
    // and a share of nothing would give exactly 50.
    dying->kill();
    EXPECT_EQ(FlowUtil::calcAllProtsAvgHPRemainingPct(), 51) << "(0.01 + 1) / 2 rounds up";
}

TEST_F(StarRules, NormalAwardsRateHealthTurnsAndMergeValue) {
    thresholds({{"star3thresh_protsHealth", 0.8}, {"star3thresh_movesTaken", 200}, {"star3thresh_unitsValue", 5}});
    protectee(3, 1, 1);
    // The pair stands at 5/5 and 3/5, so the mean meets the 0.8 target exactly and health adds a
    // constant 2 to the totals below.
    protectee(3, 4, 4, {{"hp", 3}, {"hpOrig", 5}});  // mean 80 %
    struct Case {
        int turns, value;
        int mvs, val;
    };
    // Turns are full up to 200 and half up to 324, the merge value is full from 5 and half at 4.
    // The rows 324 and 325 stand on either side of the last half-star turn.
    const Case cases[] = {{250, 4, 1, 1}, {200, 5, 2, 2}, {324, 3, 1, 0}, {325, 9, 0, 2}, {0, 0, 2, 0}};
    for (const Case& c : cases) {
        LiveData::total_turns_taken = c.turns;
        LiveData::highest_createdunit_value = c.value;
        EXPECT_EQ(FlowUtil::calcStarsToAward(), 2 + c.mvs + c.val) << c.turns << "/" << c.value;
        EXPECT_EQ(LiveData::currlv_staraward_protshp, 2);
        EXPECT_EQ(LiveData::currlv_staraward_mvs, c.mvs) << c.turns;
        EXPECT_EQ(LiveData::currlv_staraward_unitsval, c.val) << c.value;
    }
}

TEST_F(StarRules, HealthAtTheBoundsEarnsFullHalfAndNone) {
    thresholds({{"star3thresh_protsHealth", 0.8}, {"star3thresh_movesTaken", 10}});
    Protectee* p = protectee(3, 2, 2, {{"hp", 80}, {"hpOrig", 100}});
    // With hpOrig at 100 the hit points read as percent. The 0.8 threshold sets the bounds at 80
    // and 50, and one point below either bound costs one step.
    const std::pair<int, int> rows[] = {{80, 2}, {79, 1}, {50, 1}, {49, 0}};
    for (const auto& [hp, rating] : rows) {
        p->setHp(hp);
        // The total also holds the other awards, so the check reads the stored health award
        // instead of the return value.
        FlowUtil::calcStarsToAward();
        EXPECT_EQ(LiveData::currlv_staraward_protshp, rating) << hp;
    }
}

TEST_F(StarRules, ShadowAwardsStoreHealthPerfectClearsThenTurns) {
    // Has to come before thresholds(), which writes to the current level's record.
    LiveData::current_level = 305;
    thresholds({{"star3thresh_protsHealth", 1},
                {"star3thresh_movesTaken", 100},
                {"star3thresh_perfectClears_fullStar", 3},
                {"star3thresh_perfectClears_noStar", 1}});
    protectee(3, 1, 1);
    struct Case {
        int clears, turns;
        int mvs, third;
    };
    // Perfect clears rate 3 as full, 2 as half and 1 as none; turns rate up to 100 as full and up
    // to 162 as half. The last row goes past both full targets and still earns no more than 2 for
    // either.
    const Case cases[] = {{3, 100, 2, 2}, {2, 162, 1, 1}, {1, 163, 0, 0}, {9, 50, 2, 2}};
    for (const Case& c : cases) {
        LiveData::currPerfectClears = c.clears;
        LiveData::total_turns_taken = c.turns;
        LiveData::highest_createdunit_value = 0;
        EXPECT_EQ(FlowUtil::calcStarsToAward(), 2 + c.mvs + c.third) << c.clears;
        EXPECT_EQ(LiveData::currlv_staraward_mvs, c.mvs) << "perfect clears second: " << c.clears;
        EXPECT_EQ(LiveData::currlv_staraward_unitsval, c.third) << "turns third: " << c.turns;
    }
    // The count comes back as the last case left it, not cut to the full target of 3.
    EXPECT_EQ(FlowUtil::get_currPerfectClears(), 9);
}

TEST(StarRounding, NoNumberAndHugeValuesGiveZero) {
    // Halves go up towards positive infinity, as floor(x + 0.5) does, so -1.5 gives -1 and not -2.
    // NaN and 1e300 need their own answer because casting a double outside the range of int is
    // undefined in C++.
    EXPECT_EQ(FlowUtil::roundToInt(std::nan("")), 0);
    EXPECT_EQ(FlowUtil::roundToInt(1e300), 0);
    EXPECT_EQ(FlowUtil::roundToInt(50.5), 51);
    EXPECT_EQ(FlowUtil::roundToInt(-0.5), 0);
    EXPECT_EQ(FlowUtil::roundToInt(-1.5), -1);
}

}  // namespace
}  // namespace entitytest
