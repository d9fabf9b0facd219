// Nothing started on a display reaches it once it is destroyed or back in
// its pool: each running animation is cut short by a teardown (the pooled
// parts taken again at once for another owner), and time runs on under the
// sanitizers.

#include <gtest/gtest.h>

#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/display/DisplayFixture.h"
#include "gridvale/display/core/EnemyDisplay.h"
#include "gridvale/display/core/UnitDisplay.h"
#include "gridvale/display/indicative/HPNumAnim.h"
#include "gridvale/display/indicative/StatusAnim.h"
#include "gridvale/display/indicative/StatusEffectsDisplay.h"
#include "gridvale/display/indicative/TurnNumDisplay.h"
#include "gridvale/objpools/display/PLHPNumAnim.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"

namespace displaytest {
namespace {

using gridvale::data::StatusTypes;
using gridvale::data::UnitsData;
using gridvale::data::UnitTypes;
using gridvale::display::core::EnemyDisplay;
using gridvale::display::core::UnitDisplay;
using namespace gridvale::display::indicative;
using namespace gridvale::objpools::display;

class DisplayLiveness : public DisplayTest {};

TEST_F(DisplayLiveness, AMergeSlideEndsWithItsOwnerDestroyingTheDisplay) {
    auto centre = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
    centre->occupyingX = 4;
    centre->occupyingY = 4;
    auto u = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
    std::weak_ptr<UnitDisplay> gone;
    {
        auto d = std::make_shared<UnitDisplay>(u.get(), 100, 100);
        onStage(d);
        d->registerHomePosition();
        gone = d;
        // The slide's y and alpha tweens outlast the x tween by a frame here.
        d->toY(0, 400);
        d->mergeAnim(centre.get(), core::Callback::fn([&gone, this] {
            if (auto shown = gone.lock()) {
                shown->Destroy();
                starling->stage().removeChild(shown.get());
            }
        }));
    }
    wait(320);
    EXPECT_TRUE(gone.expired());
    wait(200);
}

TEST_F(DisplayLiveness, TeardownsInTheMiddleOfEveryAnimation) {
    auto u = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
    u->occupyingX = 2;
    u->occupyingY = 2;
    auto e = enemy("GOBLIN");
    e->turns = core::Value(2);
    for (int cut : {10, 60, 150, 250}) {
        // A fading-in merge product and a bumping speck.
        auto product = std::make_shared<UnitDisplay>(u.get(), 100, 100);
        product->animInFromMerged();
        auto bumper = std::make_shared<UnitDisplay>(u.get(), 100, 100);
        bumper->registerHomePosition();
        bumper->beginBumping(3, 2);
        // An enemy with an alerting badge and status icons fading in and out.
        auto foe = std::make_shared<EnemyDisplay>(e.get(), 200, 80);
        foe->turnCountCharging();
        foe->addStatusEffect(StatusTypes::FROZEN);
        foe->addStatusEffect(StatusTypes::TAR);
        foe->rmvStatusEffect(StatusTypes::FROZEN);
        // A damage number and a pop-up.
        HPNumAnim* n = PLHPNumAnim::Create(core::makeRecord({{"y", 10}, {"dmg", 3}}));
        StatusAnim* s = PLStatusAnim::Create(core::makeRecord({{"statusType", StatusTypes::MISS}, {"fx1", true}}));
        wait(cut);
        foe->clearStatusEffects();
        product->Destroy();
        bumper->Destroy();
        foe->Destroy();
        n->Destroy();
        s->Destroy();
        product.reset();
        bumper.reset();
        foe.reset();
        // Their pooled parts serve new owners at once.
        auto other = enemy("GOBLIN");
        other->turns = core::Value(9);
        TurnNumDisplay* badge =
            PLTurnNumDisplay::Create(core::makeRecord({{"unit", Value(static_cast<core::Object*>(other.get()))}}));
        HPNumAnim* n2 = PLHPNumAnim::Create(core::makeRecord({{"y", 50}, {"dmg", 4}}));
        StatusAnim* s2 = PLStatusAnim::Create(core::makeRecord({{"statusType", StatusTypes::TAR}}));
        wait(750);
        EXPECT_DOUBLE_EQ(badge->scaleY(), 1) << cut;  // no alert of the former owner
        EXPECT_EQ(badge->frameName(), "nums/tc/9");
        EXPECT_TRUE(n2->live());
        EXPECT_DOUBLE_EQ(n2->y(), 44) << cut;  // only its own tweens move it
        EXPECT_TRUE(s2->live());
        wait(2000);
        EXPECT_FALSE(n2->live());
        EXPECT_FALSE(s2->live());
        badge->Destroy();
    }
}

}  // namespace
}  // namespace displaytest
