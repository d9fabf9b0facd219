// One enemy turn end to end on the virtual clock: the counter runs out, the
// enemy chooses its target, its striker flies and strikes, and the turn's
// flow count is back at 0 with one end of the activity.

#include <gtest/gtest.h>

#include "gridvale/entities/EnemyFixture.h"

namespace entitytest {
namespace {

class EnemyTurnFlow : public EnemyTest {};

TEST_F(EnemyTurnFlow, TheRavensSpellFliesToTheHighestSpeckAndTheTurnCloses) {
    UnitTest::make(UnitsData::WZD, 1, 1);
    Unit* high = UnitTest::make(UnitsData::BAR, 4, 2);
    Enemy* raven = enemy(EnemiesData::RAVEN, 2, {{"debugTurnCount", 1}});
    std::vector<core::Object*> aimedAt;
    record(EntityEvt::SKYOCCUPIER_CREATED, [&aimedAt](const core::List& a) {
        if (auto* s = a.at(0).as<AStriker>()) aimedAt.push_back(dynamic_cast<core::Object*>(s->get_target()));
    });
    drawsAll(0.5, 400);
    globalTurn();
    Oper::dis(GameFlowEvt::ACTIVITY_FLOW_ENDED);
    EXPECT_EQ(LiveData::flowactivity_count, 1);
    wait(5000);
    ASSERT_EQ(aimedAt.size(), 1u);
    EXPECT_EQ(aimedAt[0], high);
    EXPECT_EQ(strikersOut(), 0) << "the striker struck and went back to its pool";
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 1);
    EXPECT_EQ(raven->turnCount, raven->origTurnCount);
    EXPECT_TRUE(raven->get_anim()->badgeVisible());
}

TEST_F(EnemyTurnFlow, ABanditsStoneHurtsAProtecteeAndTheTurnCloses) {
    Protectee* p = protectee(1, 3, 3);
    const int hp = p->get_hp();
    enemy(EnemiesData::BANDIT, 0, {{"debugTurnCount", 1}});
    drawsAll(0.3, 400);  // the stone hits
    globalTurn();
    Oper::dis(GameFlowEvt::ACTIVITY_FLOW_ENDED);
    wait(5000);
    EXPECT_LT(p->get_hp(), hp);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 1);
}

}  // namespace
}  // namespace entitytest
