// The tutorial's test of a touch on a board entity: the entity's own
// position in the game root, with no root offset taken off, against the
// allowed rectangles (edges included).

#include <gtest/gtest.h>

#include "GridVale.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/util/GameUtil.h"
#include "platform/input/Touch.h"

namespace entitytest {
namespace {

using gridvale::util::GameUtil;
using platform::Rectangle;

class TutorialTouch : public UnitTest {
protected:
    void TearDown() override {
        LiveData::tutorial_mode = false;
        LiveData::tutorial_fullinteraction_enabled = false;
        LiveData::tutorial_allowed_touchareas.reset();
        GridVale::yOffset = 0;
        UnitTest::TearDown();
    }
};

TEST_F(TutorialTouch, AnEntityIsTestedWhereItStandsAndATouchLessTheRootOffset) {
    Unit* u = make(UnitsData::WZD, 1, 0);  // centre (82, 132)
    ASSERT_EQ(u->get_currPixelX(), 82);
    ASSERT_EQ(u->get_currPixelY(), 132);
    struct Case {
        const char* what;
        bool tutorial, full;
        std::vector<Rectangle> areas;
        bool denied;
    };
    const Case cases[] = {
        {"no tutorial", false, false, {}, false},
        {"full interaction", true, true, {}, false},
        {"no areas", true, false, {}, true},
        {"inside", true, false, {Rectangle(4, 106, 312, 312)}, false},
        {"on the corner", true, false, {Rectangle(82, 132, 10, 10)}, false},
        {"a hundredth beside", true, false, {Rectangle(82.01, 132, 10, 10)}, true},
        {"the second area", true, false, {Rectangle(0, 0, 1, 1), Rectangle(80, 130, 2, 2)}, false},
    };
    GridVale::yOffset = 40;
    for (const Case& c : cases) {
        LiveData::tutorial_mode = c.tutorial;
        LiveData::tutorial_fullinteraction_enabled = c.full;
        LiveData::tutorial_allowed_touchareas = c.areas;
        EXPECT_EQ(GameUtil::visEntityTouchIsDeniedByTutorial(*u), c.denied) << c.what;
    }
    // The same rectangle allows a touch at stage (82, 172) with the root 40 lower.
    LiveData::tutorial_mode = true;
    LiveData::tutorial_fullinteraction_enabled = false;
    LiveData::tutorial_allowed_touchareas = std::vector<Rectangle>{Rectangle(82, 132, 10, 10)};
    platform::Touch t(1);
    t.setPosition(82, 172);
    EXPECT_FALSE(GameUtil::touchIsDeniedByTutorial(t));
    t.setPosition(82, 171.9);
    EXPECT_TRUE(GameUtil::touchIsDeniedByTutorial(t));
}

}  // namespace
}  // namespace entitytest
