// The weighted choice of the next speck: the bands of the first draw and
// their growth as the board fills, the spacing counters, the lineage
// repeats, the lineage lock, the tutorials and the capped re-draws of the
// issue. Every draw comes from a scripted random source.

#include <gtest/gtest.h>

#include <stdexcept>

#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LineageType.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/util/UnitUtil.h"

namespace entitytest {
namespace {

using gridvale::mstrmnds::MstMndMapper;
using gridvale::util::UnitUtil;

// The random value that makes `rnd` (0 to 1000) give n.
double roll(int n) { return (n + 0.5) / 1001.0; }
// The value that makes a percent draw (1 to 100) give p.
double percent(int p) { return (p - 0.5) / 100.0; }

enum class Out { Mega, Anti, Obstacle, Speck };

// The fall-through counts anything that is neither mega, anti nor obstacle as a speck, so callers
// that need more than this check the tier or lineage separately.
Out outcome(int kind) {
    if (kind == UnitsData::SK_MEGA) return Out::Mega;
    if (kind == UnitsData::SK_ANTI) return Out::Anti;
    if (UnitsData::isObstacle(kind)) return Out::Obstacle;
    return Out::Speck;
}

class NextSpeck : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        LiveData::current_level = 1;
        LiveData::perlv_reset();
        UnitUtil::perlv_reset();
        // 36 is the whole board of six by six tiles. The bands widen as this count drops, so the
        // tests start from the free board and change the count on purpose.
        MstMndMapper::freeTilesCount = 36;
    }
    void TearDown() override {
        UnitUtil::perlv_reset();
        LiveData::kindsActive.clear();
        MstMndMapper::freeTilesCount = 36;
        gridvale::data::LevelsData::rebuild();
        UnitTest::TearDown();
    }
    // The first draw is `first`; every later draw gives `rest`.
    static int choose(int first, double rest = 0.5) {
        std::vector<double> draws{roll(first)};
        // Fills the script up to 40 values, enough for the follow-up draws of one choice. The
        // script is emptied after the call so that unused values do not reach a later draw.
        draws.resize(40, rest);
        core::Random::game().script(draws);
        const int kind = UnitUtil::getNextKindByWeight();
        core::Random::game().script({});
        return kind;
    }
};

TEST_F(NextSpeck, TheFirstDrawFallsIntoTheBandsOfAFreeBoard) {
    struct Case {
        int obstacles, r;
        Out out;
    };
    // On a free board the mega band is 0 to 35, the anti band 36 to 70 and the obstacle band
    // starts at 71. Its end depends on the obstacles in play: 120 with none, 160 with one to four,
    // 130 with five. Rows sit on both sides of these limits.
    const Case cases[] = {{0, 0, Out::Mega},     {0, 35, Out::Mega},      {0, 36, Out::Anti},
                          {0, 70, Out::Anti},    {0, 71, Out::Obstacle},  {0, 120, Out::Obstacle},
                          {0, 121, Out::Speck},  {0, 1000, Out::Speck},   {1, 160, Out::Obstacle},
                          {4, 161, Out::Speck},  {5, 130, Out::Obstacle}, {5, 131, Out::Speck}};
    for (const Case& c : cases) {
        // A tier speck leaves the repeat flag set, so UnitUtil's state is started afresh before
        // each case to keep one draw from steering the next.
        UnitUtil::perlv_reset();
        LiveData::obstacles_active = c.obstacles;
        EXPECT_EQ(outcome(choose(c.r)), c.out) << "draw " << c.r << " with " << c.obstacles << " obstacles";
    }
}

TEST_F(NextSpeck, TheMegaAndAntiBandsGrowAsTheBoardFills) {
    struct Case {
        int free;
        bool megaOpen;
        int r;
        Out out;
    };
    // With 3 tiles free the mega band ends at 215, with 9 at 95 and with 10 it is back at 35. With
    // the mega band shut, anti ends at 270 for 2 free tiles, 220 for 3 to 5, 170 for 6 to 9, 120
    // for 10 to 14 and 70 for 15. Draw 271 is a plain speck because it also lies past the obstacle
    // band.
    const Case cases[] = {
        {3, true, 215, Out::Mega},   {3, true, 216, Out::Anti},   {9, true, 95, Out::Mega},
        {9, true, 96, Out::Anti},    {10, true, 35, Out::Mega},   {2, false, 270, Out::Anti},
        {2, false, 271, Out::Speck}, {5, false, 220, Out::Anti},  {3, false, 221, Out::Speck},
        {9, false, 170, Out::Anti},  {6, false, 171, Out::Speck}, {14, false, 120, Out::Anti},
        {10, false, 121, Out::Speck}, {15, false, 71, Out::Obstacle},
    };
    for (const Case& c : cases) {
        UnitUtil::perlv_reset();
        MstMndMapper::freeTilesCount = c.free;
        // 35 is the lowest counter value that shuts the mega band, so the rows marked false see
        // the anti band alone.
        LiveData::last_megaspeck_at = c.megaOpen ? 0 : 35;
        EXPECT_EQ(outcome(choose(c.r)), c.out) << c.free << " free, draw " << c.r;
    }
}

TEST_F(NextSpeck, SpacingCountersBlockTheirBandAndTheDrawFallsThrough) {
    LiveData::last_megaspeck_at = 35;
    // Only the upper limits of the bands count: draw 20 would be a mega speck, and with that band
    // shut it is still below the anti limit. With the anti counter at 18 as well, draw 10 goes on
    // to the obstacles.
    EXPECT_EQ(outcome(choose(20)), Out::Anti);
    LiveData::last_megaspeck_at = 34;
    EXPECT_EQ(outcome(choose(20)), Out::Mega);
    LiveData::last_megaspeck_at = 35;
    LiveData::last_antispeck_at = 18;
    EXPECT_EQ(outcome(choose(10)), Out::Obstacle);
    LiveData::last_antispeck_at = 17;
    EXPECT_EQ(outcome(choose(10)), Out::Anti);

    // A first mega speck blocks for one turn only; one while the counter runs, for 41.
    LiveData::last_megaspeck_at = 0;
    // The first call lifts the counter from 0 to 35, the lowest value that blocks. The second
    // finds it blocking and adds 40, which gives 75; the band opens again at 34, 41 turns later.
    UnitUtil::spawnedMegaspeck();
    EXPECT_EQ(LiveData::last_megaspeck_at, 35);
    UnitUtil::spawnedMegaspeck();
    EXPECT_EQ(LiveData::last_megaspeck_at, 75);
    // The anti counter works alike with its own numbers: from -3 it is lifted to 18, the lowest
    // value that blocks, and a second anti speck adds 17 to make 35.
    LiveData::last_antispeck_at = -3;
    UnitUtil::spawnedAntispeck();
    EXPECT_EQ(LiveData::last_antispeck_at, 18);
    UnitUtil::spawnedAntispeck();
    EXPECT_EQ(LiveData::last_antispeck_at, 35);
}

TEST_F(NextSpeck, OverAllDrawsTheFrequenciesAreThoseOfTheWeights) {
    int mega = 0, anti = 0, obstacle = 0, speck = 0;
    // Runs through all 1001 results of the first draw once instead of sampling, so the counts are
    // exact and can be compared with ==. They add up: 36 + 35 + 50 + 880 = 1001.
    for (int r = 0; r <= 1000; ++r) {
        UnitUtil::perlv_reset();
        switch (outcome(choose(r))) {
            case Out::Mega: ++mega; break;
            case Out::Anti: ++anti; break;
            case Out::Obstacle: ++obstacle; break;
            case Out::Speck: ++speck; break;
        }
    }
    EXPECT_EQ(mega, 36);
    EXPECT_EQ(anti, 35);
    EXPECT_EQ(obstacle, 50);
    EXPECT_EQ(speck, 880);

    // The tier of the second draw, with kinds of tiers 3 and 4 in play.
    LiveData::kindsActive[UnitsData::SOR] = 1;
    LiveData::kindsActive[UnitsData::WRL] = 1;
    int tiers[5] = {};
    for (int r1 = 0; r1 <= 1000; ++r1) {
        UnitUtil::perlv_reset();
        // The first draw, 999, lies past the special bands and leads to the tier draw r1; the
        // values of 0.5 serve the choices after it.
        core::Random::game().script({roll(999), roll(r1), 0.5, 0.5, 0.5, 0.5});
        const int kind = UnitUtil::getNextKindByWeight();
        const int tier = UnitsData::getLvOf(kind);
        ASSERT_GE(tier, 1) << kind;
        ++tiers[tier];
    }
    // The four counts again make 1001. Tiers 2 to 4 together take 88 + 10 + 1 = 99 draws, and the
    // rest go to tier 1.
    EXPECT_EQ(tiers[1], 902);
    EXPECT_EQ(tiers[2], 88);
    EXPECT_EQ(tiers[3], 10);
    EXPECT_EQ(tiers[4], 1);
}

TEST_F(NextSpeck, WithoutHigherTiersInPlayTheLowDrawsGiveTierTwo) {
    // With no kinds of tier 3 or 4 active, the draws that would have given them fall to tier 2,
    // which then covers 0 to 98. Tier 1 still starts at 99, so its share does not change.
    const std::pair<int, int> rows[] = {{0, 2}, {10, 2}, {98, 2}, {99, 1}};
    for (const auto& [r1, tier] : rows) {
        UnitUtil::perlv_reset();
        core::Random::game().script({roll(999), roll(r1), 0.5, 0.5, 0.5});
        EXPECT_EQ(UnitsData::getLvOf(UnitUtil::getNextKindByWeight()), tier) << r1;
    }
}

TEST_F(NextSpeck, ATierSpeckIsFollowedByARepeatOfItsLineage) {
    using gridvale::data::LineageType;
    UnitUtil::cloneLastLineage = true;
    LiveData::last_lineage = LineageType::ROGUE;
    // Draw 700 repeats; the tier draw 99 gives tier 1.
    core::Random::game().script({roll(700), roll(99)});
    // The repeat takes its lineage from last_lineage and draws just the tier, so two scripted
    // values are enough. It uses up the first flag and, on this level, raises the second.
    EXPECT_EQ(UnitUtil::getNextKindByWeight(), UnitsData::getUnitFromLineage(LineageType::ROGUE, 1));
    EXPECT_FALSE(UnitUtil::cloneLastLineage);
    EXPECT_TRUE(UnitUtil::cloneLastLineageAgain) << "level 1 allows a second repeat";
    // The second repeat comes after the mega, anti and obstacle bands.
    core::Random::game().script({roll(500), roll(50)});
    // Draw 500 passes the special bands and reaches the second repeat; tier draw 50 lies below 99
    // and gives tier 2.
    EXPECT_EQ(UnitUtil::getNextKindByWeight(), UnitsData::getUnitFromLineage(LineageType::ROGUE, 2));
    EXPECT_FALSE(UnitUtil::cloneLastLineageAgain);

    // A mega speck clears both flags.
    UnitUtil::cloneLastLineage = false;
    UnitUtil::cloneLastLineageAgain = true;
    // Draw 0 is in the mega band, which is tested before the second repeat, so the mega speck wins
    // although that flag is set.
    core::Random::game().script({roll(0)});
    EXPECT_EQ(UnitUtil::getNextKindByWeight(), UnitsData::SK_MEGA);
    EXPECT_FALSE(UnitUtil::cloneLastLineage);
    EXPECT_FALSE(UnitUtil::cloneLastLineageAgain);
}

TEST_F(NextSpeck, ThePendingRepeatWithoutALineageStaysPending) {
    UnitUtil::cloneLastLineage = true;
    // Lineage 0 stands for none, so there is nothing to repeat and the draw goes on to the bands
    // despite the flag. Draw 100 then falls into the obstacle band of 71 to 120.
    LiveData::last_lineage = 0;
    LiveData::last_megaspeck_at = 35;
    LiveData::last_antispeck_at = 18;
    core::Random::game().script({roll(100), 0.5});  // an obstacle
    EXPECT_EQ(outcome(UnitUtil::getNextKindByWeight()), Out::Obstacle);
    EXPECT_FALSE(UnitUtil::cloneLastLineage) << "the obstacle clears it";
    UnitUtil::cloneLastLineage = true;
    core::Random::game().script({roll(500), roll(500), 0.5, 0.5});
    UnitUtil::getNextKindByWeight();
    EXPECT_TRUE(UnitUtil::cloneLastLineage) << "skipped, then set again by the tier speck";
}

TEST_F(NextSpeck, TheSecondRepeatDependsOnTheLevelAndMode) {
    struct Case {
        int level;
        bool endless;
        bool again;
    };
    // Levels 1 to 24 allow the second repeat, 25 and 36 do not; of the higher blocks the 200s do
    // not and the 300s do. Endless mode allows it on level 77.
    const Case cases[] = {{1, false, true},    {24, false, true},  {25, false, false}, {36, false, false},
                          {201, false, false}, {220, false, false}, {301, false, true}, {320, false, true},
                          {77, true, true}};
    for (const Case& c : cases) {
        LiveData::current_level = c.level;
        LiveData::endless_mode = c.endless;
        // Lineage 3 has to be in the shuffle list for the endless row: in that mode a repeat of a
        // lineage outside the list is dropped, as the next test shows.
        LiveData::shuffle_lineages = core::makeList({3});
        UnitUtil::cloneLastLineage = true;
        // Starts at the opposite of the expected value, so the check passes only if the choice
        // really writes the flag.
        UnitUtil::cloneLastLineageAgain = !c.again;
        LiveData::last_lineage = 3;
        // Draw 0 would be a mega speck on its own, but the first repeat is tested before the bands
        // and takes it.
        core::Random::game().script({roll(0), roll(500)});
        EXPECT_EQ(UnitsData::getLineageFromUnit(UnitUtil::getNextKindByWeight()), 3) << c.level;
        EXPECT_EQ(UnitUtil::cloneLastLineageAgain, c.again) << c.level;
    }
    LiveData::endless_mode = false;
    LiveData::shuffle_lineages.reset();
}

TEST_F(NextSpeck, InTheModesARepeatOfALineageThatLeftTheShuffleIsDropped) {
    LiveData::endless_mode = true;
    LiveData::shuffle_lineages = core::makeList({1, 2});
    // Both flags are raised so that neither repeat can bring back lineage 4, which is not in the
    // list of 1 and 2.
    UnitUtil::cloneLastLineage = UnitUtil::cloneLastLineageAgain = true;
    LiveData::last_lineage = 4;
    LiveData::last_megaspeck_at = 35;
    LiveData::last_antispeck_at = 18;
    core::Random::game().script({roll(300), roll(500), 0.5, 0.5});
    const int kind = UnitUtil::getNextKindByWeight();
    EXPECT_NE(UnitsData::getLineageFromUnit(kind), 4);
    EXPECT_FALSE(UnitUtil::cloneLastLineageAgain);
    LiveData::endless_mode = false;
    LiveData::shuffle_lineages.reset();
}

TEST_F(NextSpeck, TheLineageLockGivesItsLineageAtTiersByWeight) {
    using gridvale::data::LineageType;
    LiveData::kindsActive[UnitsData::SOR] = 1;
    LiveData::kindsActive[UnitsData::WRL] = 1;
    struct Case {
        int lineage, r, tier;
    };
    // For RANGED, tier 4 takes the draws 0 and 1, tier 3 takes 2 to 18, tier 2 takes 19 to 138 and
    // tier 1 the rest. These limits do not hold for each lineage: WISE gives tier 1 even at draw
    // 0.
    const Case cases[] = {{LineageType::RANGED, 0, 4},   {LineageType::RANGED, 1, 4},
                          {LineageType::RANGED, 2, 3},   {LineageType::RANGED, 18, 3},
                          {LineageType::RANGED, 19, 2},  {LineageType::RANGED, 138, 2},
                          {LineageType::RANGED, 139, 1}, {LineageType::WISE, 0, 1},
                          {LineageType::WISE, 100, 1}};
    for (const Case& c : cases) {
        LiveData::forced_lineage = c.lineage;
        // Each locked choice spends one turn, so the count is set back to 3 for every row and read
        // as 2 afterwards.
        LiveData::forced_lineage_turns = 3;
        core::Random::game().script({roll(c.r)});
        EXPECT_EQ(UnitUtil::getNextSetLineageByWeight(), UnitsData::getUnitFromLineage(c.lineage, c.tier))
            << c.lineage << " draw " << c.r;
        EXPECT_EQ(LiveData::forced_lineage_turns, 2);
        EXPECT_EQ(LiveData::forced_lineage, c.lineage) << "the lock's lineage stays set";
    }
    // Without tier-4 kinds in play a draw of 0 gives tier 3.
    LiveData::kindsActive.erase(UnitsData::WRL);
    LiveData::forced_lineage = LineageType::RANGED;
    core::Random::game().script({roll(0)});
    EXPECT_EQ(UnitUtil::getNextSetLineageByWeight(), UnitsData::getUnitFromLineage(LineageType::RANGED, 3));
}

TEST_F(NextSpeck, TheFirstFreeChoiceAfterALockAvoidsTheLockedLineage) {
    using gridvale::data::LineageType;
    LiveData::forced_lineage = LineageType::MAGICAL;
    // A lineage that is still set with no turns left marks a lock that has just run out; the next
    // free choice has to avoid that lineage once.
    LiveData::forced_lineage_turns = 0;
    const int magicalTier1 = UnitsData::getUnitFromLineage(LineageType::MAGICAL, 1);
    LiveData::kindsActive[magicalTier1] = 1;  // the only tier-1 kind on the board
    // The later draws run from 0 to 0.95 in steps of 0.05, so the lineage choice is tried across
    // its range and not at one lucky value. The lineage is set again in each round because the
    // choice clears it to 0.
    for (int i = 0; i < 20; ++i) {
        LiveData::forced_lineage = LineageType::MAGICAL;
        UnitUtil::perlv_reset();
        core::Random::game().script({roll(999), roll(999), 0.05 * i, 0.05 * i, 0.05 * i});
        const int kind = UnitUtil::getNextKindByWeight();
        EXPECT_NE(UnitsData::getLineageFromUnit(kind), LineageType::MAGICAL) << kind;
        EXPECT_EQ(LiveData::forced_lineage, 0);
    }
}

TEST_F(NextSpeck, TutorialsDrawTheirOwnBandsAndNeverTheLastLineageOfALongerList) {
    LiveData::current_level = 98;  // tutorial 1, lineages [1, 4]
    LiveData::perlv_reset();
    struct Case {
        int level, a;
        Out out;
        int tier;
    };
    // Each tutorial level has its own limits. Level 98 has mega up to 50 and tier 2 up to 150;
    // level 97 has mega up to 60, tier 2 up to 120 and obstacles up to 180; level 96 has no mega
    // band, so draw 0 is already a tier 2 speck. Beyond these limits comes tier 1.
    const Case cases[] = {{98, 50, Out::Mega, 0},  {98, 51, Out::Speck, 2},    {98, 150, Out::Speck, 2},
                          {98, 151, Out::Speck, 1}, {97, 60, Out::Mega, 0},     {97, 120, Out::Speck, 2},
                          {97, 180, Out::Obstacle, 0}, {97, 181, Out::Speck, 1}, {96, 0, Out::Speck, 2},
                          {96, 121, Out::Obstacle, 0}, {96, 181, Out::Speck, 1}};
    for (const Case& c : cases) {
        LiveData::current_level = c.level;
        UnitUtil::perlv_reset();
        // The values serve the band, the lineage and the repeat chance, in that order.
        // percent(100) is the highest draw and turns the repeat down.
        core::Random::game().script({roll(c.a), 0.0, percent(100), 0.0});
        const int kind = UnitUtil::getNextKindByWeight();
        EXPECT_EQ(outcome(kind), c.out) << c.level << " draw " << c.a;
        if (c.tier) {
            EXPECT_EQ(UnitsData::getLvOf(kind), c.tier) << c.level << " draw " << c.a;
        }
    }

    // The last lineage of the list is left out of the draw: [1, 4] gives 1,
    // [1, 2, 4] gives 1 or 2.
    const struct {
        int level;
        double draw;
        int lineage;
    } lineageCases[] = {{98, 0.99, 1}, {98, 0.0, 1}, {97, 0.0, 1}, {97, 0.99, 2}};
    for (const auto& c : lineageCases) {
        LiveData::current_level = c.level;
        UnitUtil::perlv_reset();
        core::Random::game().script({roll(999), c.draw, percent(100)});
        EXPECT_EQ(UnitsData::getLineageFromUnit(UnitUtil::getNextKindByWeight()), c.lineage) << c.level << " " << c.draw;
    }

    // A tutorial number without bands of its own ends in an exception, not in a default kind.
    EXPECT_THROW(UnitUtil::getNextTutorialKind(4), std::runtime_error);
}

TEST_F(NextSpeck, TheTutorialRepeatChanceHalvesWithEachRepeat) {
    LiveData::current_level = 98;
    UnitUtil::perlv_reset();
    std::vector<int> chances;
    for (int i = 0; i < 9; ++i) {
        // A tier-1 speck every time; the percent draw 1 always repeats.
        core::Random::game().script({roll(999), 0.0, percent(1)});
        // The test stores the lineage itself, so that the next round has one to repeat.
        LiveData::last_lineage = UnitsData::getLineageFromUnit(UnitUtil::getNextKindByWeight());
        chances.push_back(UnitUtil::cloneLastLineageP);
    }
    // The chance is halved and rounded up: 25 gives 12.5 and so 13, 13 gives 6.5 and so 7.
    // Rounding up also keeps it at 1, since half of 1 goes back up to 1, and it does not reach 0.
    EXPECT_EQ(chances, (std::vector<int>{50, 25, 13, 7, 4, 2, 1, 1, 1}));
}

TEST_F(NextSpeck, TheIssueDrawAsksAgainButNeverForever) {
    // No repeat of a mega speck: after 100 draws of one, a tier-1 kind.
    LiveData::last_megaspeck_at = 0;
    // Draw 0 gives a mega speck each time, and after one just issued each of them is refused. The
    // last value, 0.0, picks the tier 1 kind that ends the loop.
    std::vector<double> megas(UnitUtil::maxIssueDraws, roll(0));
    megas.push_back(0.0);
    core::Random::game().script(megas);
    const int kind = UnitUtil::drawIssueKind(UnitsData::SK_MEGA);
    EXPECT_EQ(UnitsData::getLvOf(kind), 1) << kind;
    // An empty script shows that the loop used its full number of draws and then exactly one more
    // for the fallback.
    EXPECT_EQ(core::Random::game().scriptLeft(), 0u);

    // A mega speck after anything else is taken at once.
    core::Random::game().script({roll(0)});
    EXPECT_EQ(UnitUtil::drawIssueKind(UnitsData::WZD), UnitsData::SK_MEGA);

    // An anti speck with no speck to land on is drawn again.
    LiveData::last_megaspeck_at = 35;
    // With the mega band shut, draw 50 gives an anti speck, which the empty board refuses. The
    // draw after it, 999, is a plain speck, and the second 999 makes it tier 1.
    core::Random::game().script({roll(50), roll(999), roll(999), 0.5, 0.5, 0.5});
    EXPECT_NE(UnitUtil::drawIssueKind(0), UnitsData::SK_ANTI);
    // One speck on the board is enough: the same draw of 50 is now accepted at once.
    make(UnitsData::WZD, 2, 2);
    core::Random::game().script({roll(50)});
    EXPECT_EQ(UnitUtil::drawIssueKind(0), UnitsData::SK_ANTI);
}

}  // namespace
}  // namespace entitytest
