// A tutorial with its real cover and presenter, torn down in each state it
// can be in: nothing of it stays alive or listening, and nothing it
// scheduled reaches a freed object afterwards (the sanitizers watch).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Oper.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/TutScript.h"
#include "gridvale/data/TutUncoverTypes.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/WidgetFixture.h"
#include "gridvale/uui/tutorial/TutorialCover.h"
#include "gridvale/uui/tutorial/TutorialDisplay.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"

namespace tutorialtest {
namespace {

using core::makeList;
using core::makeRecord;
using gridvale::conductors::TutorialConductor;
using gridvale::data::LiveData;
using gridvale::data::TutScript;
using gridvale::events::UICmdEvt;

// The conductor keeps its state in statics, so the fixture swaps in its own atlas loader, scripts
// and level before each test and puts the loader and scripts back afterwards. Without that, one
// test's tutorial would leak into the next.
class TutorialTeardownTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        std::vector<std::string> names = {"pt1/1", "pt1/2", "tap"};
        for (int i = 0; i < 8; ++i) names.push_back("anims/ttc/" + std::to_string(i));
        // Yields pt6/anim_1/01 to pt6/anim_1/08, the frames under the prefix that the test's steps
        // name as their animation id.
        for (int i = 1; i <= 8; ++i) names.push_back("pt6/anim_1/0" + std::to_string(i));
        for (const char* t : gridvale::data::TutUncoverTypes::all) names.push_back(std::string("u_") + t);
        atlas = plainAtlas(names, 8, 8);
        // Calls ready before returning, so loading adds no wait of its own to the timings below.
        // The lambda holds this, which is why TearDown must clear it before the fixture goes away.
        TutorialConductor::loadAtlas = [this](const std::string&, const core::Callback& ready) {
            addAtlas("tut", atlas);
            ready();
        };
        // Copies the list of pointers, not the scripts. That is enough because the test replaces
        // the pointer in slot 0 and leaves the script behind it alone.
        saved = TutorialConductor::get_tutorials();
        LiveData::current_level = 98;
    }
    void TearDown() override {
        TutorialConductor::reset();
        TutorialConductor::loadAtlas = nullptr;
        TutorialConductor::get_tutorials() = saved;
        LiveData::tutorial_settings_reset();
        WidgetFixture::TearDown();
    }
    std::shared_ptr<platform::TextureAtlas> atlas;
    std::vector<std::shared_ptr<TutScript>> saved;
};

TEST_F(TutorialTeardownTest, NothingOfATutorialOutlivesItsTeardown) {
    auto holes = makeList({makeRecord({{"type", "tile"}, {"tileX", 1}, {"tileY", 1}, {"tapIndicator", true}}),
                           makeRecord({{"type", "menubtn"}, {"tapIndicator", true}})});
    // Builds one step that has every kind of part at once: cover holes, texts, an animation, a
    // next button and a cursor. Only the delay before it starts varies, and all steps share the
    // one holes list.
    auto step = [&](int delay) {
        return makeRecord({{"procDelay", delay}, {"exitCoverType", UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE},
                           {"coverShowType", 0}, {"nextEvt", UICmdEvt::TUT_BTN_ADVANCE}, {"uncovers", holes},
                           {"texts", makeList({makeRecord({{"id", 1}, {"y", 100}}), makeRecord({{"id", 2}, {"y", 200}})})},
                           {"anims", makeList({makeRecord({{"id", "pt6/anim_1"}, {"y", 300}, {"fps", 300}})})},
                           {"btnNext", makeRecord({{"y", 400}})}, {"cursorStatusInMs", 1}, {"cursorStatus", 2}});
    };
    struct Case { const char* state; int firstDelay; int waitMs; bool advance; };
    // The wait chooses the state at teardown. In the first case 500 ms is half of the 1000 ms
    // procDelay, so the step has not begun; the others start at 0 and are caught progressively
    // later.
    const Case cases[] = {
        {"waiting its procDelay", 1000, 500, false},
        {"holes and cursor pending", 0, 50, false},
        {"panels sliding in", 0, 300, false},
        {"an animation running, tap markers mid-cycle", 0, 3600, false},
        {"panels sliding out, the next step waiting", 0, 3000, true},
    };
    for (const Case& c : cases) {
        TutorialConductor::get_tutorials()[0] = std::make_shared<TutScript>("t", [&] {
            return TutScript::StepMap{{0, step(c.firstDelay)}, {1, step(800)}};
        });
        TutorialConductor::initTutorial();
        TutorialConductor::beginTutorial();
        // Weak pointers watch the two objects without keeping them alive; a shared copy here would
        // make the expiry checks below fail.
        std::weak_ptr<gridvale::uui::tutorial::TutorialCover> cover = TutorialConductor::cover;
        std::weak_ptr<gridvale::uui::tutorial::TutorialDisplay> display = TutorialConductor::display;
        onStage(TutorialConductor::cover);
        onStage(TutorialConductor::display);
        wait(c.waitMs);
        if (c.advance) {
            Oper::dis(UICmdEvt::INPUT_TOUCH_BEGUN, makeList({1}));
            Oper::dis(UICmdEvt::INPUT_TOUCH_ENDED, makeList({1}));
            // Much shorter than the second step's 800 ms delay, so teardown comes while that step
            // is still pending.
            wait(100);
        }
        TutorialConductor::tutorialCompleted();
        // The layer would release them on their announcement; the test's stage does it here.
        starling->stage().removeChildren(0, -1, true);
        // Checked before the reset at the end of the loop, so completing the tutorial and emptying
        // the stage must be enough to free both.
        EXPECT_TRUE(cover.expired()) << c.state;
        EXPECT_TRUE(display.expired()) << c.state;
        auto hub = kv::ol::vor::core::KvEvtKingpin::get_evtObj();
        for (const char* type : {UICmdEvt::TUT_BTN_ADVANCE, UICmdEvt::TUTCOVER_SHOW, UICmdEvt::TUTCOVER_UNCOVERERS,
                                 UICmdEvt::INPUT_TOUCH_ENDED, UICmdEvt::INPUT_TOUCH_BEGUN,
                                 gridvale::events::GameFlowEvt::LEVEL_BEGIN})
            EXPECT_EQ(hub->listenerCount(type), 0u) << c.state << " " << type;
        const int index = TutorialConductor::currNodeIndex;
        // Outlasts the longest step delay, 1000 ms, so a timer left behind would fire now, after
        // the objects are gone. The advance event that follows must then leave the node index
        // unchanged.
        wait(4000);
        Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
        EXPECT_EQ(TutorialConductor::currNodeIndex, index) << c.state;
        TutorialConductor::reset();
    }
}

}  // namespace
}  // namespace tutorialtest
