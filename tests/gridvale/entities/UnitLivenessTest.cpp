#include <gtest/gtest.h>

#include <memory>

#include "core/Callback.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/DisplayUpdateEvt.h"

namespace entitytest {
namespace {

using gridvale::events::DisplayUpdateEvt;

// A pooled speck whose merge animation and a timed call are still pending
// when the level is torn down and the speck is taken again: nothing of the
// old life reaches the new one.
class UnitLiveness : public UnitTest {};

TEST_F(UnitLiveness, NothingOfATornDownLevelReachesTheSpecksNextLife) {
    listen({DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST});
    Unit* centre = make(UnitsData::SK_WISE, 2, 2);
    Unit* member = make(UnitsData::SK_WISE, 5, -1);
    Unit* held = make(UnitsData::SK_RANGED, 4, 4, {{"autoInit", false}});

    // The member glides into the centre and is destroyed when it arrives;
    // the stored speck, swapped out, is due to be raised 100 ms later.
    std::weak_ptr<platform::DisplayObject> oldDisplay = member->display()->sharedSelf();
    member->anim()->mergeAnim(centre, core::Callback::method(member, &Unit::Destroy));
    held->inStorage = true;
    held->moveToTile(5, -1);  // swaps with the stored member
    ASSERT_TRUE(member->isPlacing);
    frame(50);

    // The level goes: every speck back to its pool.
    Q::purgeCollection("u");
    EXPECT_TRUE(PLUnit::isFree(member));
    EXPECT_TRUE(oldDisplay.expired());

    // The same objects come back for the next level; the reused member
    // stands in the slot's row again, where the old raise would act.
    Unit* again = make(UnitsData::SK_WISE, 0, 0);
    ASSERT_EQ(again, centre);
    Unit* reused = make(UnitsData::SK_MAGICAL, 5, -1, {{"autoInit", false}});
    ASSERT_EQ(reused, member);
    const double x = reused->display()->x();
    frame(500);
    EXPECT_TRUE(reused->live());  // the old merge's Destroy never came
    EXPECT_EQ(reused->display()->x(), x);
    EXPECT_EQ(reused->display()->alpha(), 1);
    EXPECT_TRUE(reused->isPlacing);
    EXPECT_EQ(reused->kind, UnitsData::SK_MAGICAL);
    EXPECT_TRUE(heard.empty());  // nor the old raise
    EXPECT_EQ(Q::collectionLength("u"), 2);

    // What the new life schedules runs as usual.
    reused->anim()->mergeAnim(again, core::Callback::method(reused, &Unit::Destroy));
    frame(400);
    EXPECT_TRUE(PLUnit::isFree(reused));
    EXPECT_EQ(Q::collectionLength("u"), 1);
}

TEST_F(UnitLiveness, AMergeCompletesOnTheDisplayListWithoutARenderer) {
    lowgrnd->Destroy();  // nothing on stage at all
    Unit* centre = make(UnitsData::SK_WISE, 2, 2);
    Unit* member = make(UnitsData::SK_WISE, 3, 2);
    member->anim()->mergeAnim(centre, core::Callback::method(member, &Unit::Destroy));
    centre->anim()->mergedAnim(core::Callback::method(centre, &Unit::Destroy));
    member->decommision();
    centre->decommision();
    frame(150);
    EXPECT_TRUE(member->live());
    EXPECT_GT(member->display()->x(), centre->display()->x());
    frame(200);
    EXPECT_TRUE(PLUnit::isFree(member));
    EXPECT_TRUE(PLUnit::isFree(centre));
}

TEST_F(UnitLiveness, ThePoolStartsSmallAndGrowsByTwo) {
    for (Unit* u : PLUnit::inUse()) u->Destroy();
    PLUnit::Destroy();
    make(UnitsData::SK_WISE, 0, 0);
    EXPECT_EQ(PLUnit::size(), 3u);
    EXPECT_EQ(PLUnit::counter(), 2);
    for (int x = 1; x < 4; ++x) make(UnitsData::SK_WISE, x, 0);
    EXPECT_EQ(PLUnit::size(), 5u);
    EXPECT_EQ(PLUnit::counter(), 1);
}

}  // namespace
}  // namespace entitytest
