// The tutorial's presentation on the display list, headless, on the virtual
// clock: the panels' slides, the prompt's arming and its one advance, the
// presenter's pool and prompt turns, the tap marker's and fader's time
// lines, and the cover's events, draws and teardown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Oper.h"
#include "core/Announced.h"
#include "core/CompilerAlarms.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/TutUncoverTypes.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/WidgetFixture.h"
#include "gridvale/uui/tutorial/TutAnimDisplay.h"
#include "gridvale/uui/tutorial/TutFaderItem.h"
#include "gridvale/uui/tutorial/TutPromptNext.h"
#include "gridvale/uui/tutorial/TutTapIndicator.h"
#include "gridvale/uui/tutorial/TutTextDisplay.h"
#include "gridvale/uui/tutorial/TutorialCover.h"
#include "gridvale/uui/tutorial/TutorialDisplay.h"

namespace tutorialtest {
namespace {

using core::makeList;
using core::makeRecord;
using gridvale::data::LiveData;
using gridvale::events::FleetingObjEvt;
using gridvale::events::UICmdEvt;
using namespace gridvale::uui::tutorial;

class TutorialPresentationTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        std::vector<std::string> names = {"pt1/1", "pt2/14", "tap", "blank"};
        for (int i = 0; i < 8; ++i) names.push_back("anims/ttc/" + std::to_string(i));
        for (int i = 1; i <= 8; ++i) names.push_back("pt6/anim_1/0" + std::to_string(i));
        for (int i = 1; i <= 3; ++i) names.push_back("pt6/anim_2/0" + std::to_string(i));
        for (const char* t : gridvale::data::TutUncoverTypes::all) names.push_back(std::string("u_") + t);
        addAtlas("tut", plainAtlas(names, 8, 8));
        Oper::evtAlways(watcher, UICmdEvt::TUT_BTN_ADVANCE,
                        core::Callback::fn([this] { ++advances; }));
        LiveData::tutorial_lv = 2;
        LiveData::tutorial_mode = true;
        LiveData::dismisserpop_shown = false;
    }
    void TearDown() override {
        LiveData::dismisserpop_shown = false;
        LiveData::tutorial_lv = 0;
        WidgetFixture::TearDown();
    }
    void touchEnd() { Oper::dis(UICmdEvt::INPUT_TOUCH_ENDED, makeList({core::Value(1)})); }
    void touchBegin() { Oper::dis(UICmdEvt::INPUT_TOUCH_BEGUN, makeList({core::Value(1)})); }

    int advances = 0;
    core::RecordPtr watcher = makeRecord({{"id", "watcher"}});
};

TEST_F(TutorialPresentationTest, ATextPanelSlidesInAndOut) {
    auto panel = std::make_shared<TutTextDisplay>();
    onStage(panel);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->x(), 320);
    panel->show(14, 230, 0, false);
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(panel->y(), 230);
    EXPECT_EQ(panel->txt->scaleX(), 2);
    wait(400);
    EXPECT_GT(panel->x(), 0);
    EXPECT_LT(panel->x(), 320);
    wait(401);
    EXPECT_EQ(panel->x(), 0);
    // Out with a callback after a delay: once, with the panel.
    std::vector<core::Object*> called;
    panel->hide(core::Callback::fn([&called](core::Value p) { called.push_back(p.asObject()); }), 120);
    wait(119);
    EXPECT_EQ(panel->x(), 0);
    wait(402);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->x(), -320);
    ASSERT_EQ(called.size(), 1u);
    EXPECT_EQ(called[0], panel.get());
    // Full-size pictures are one image at a time, and go on the next show.
    panel->show(5, 130, 250, true);
    panel->show(5, 130, 0, true);
    int images = 0;
    for (int i = 0; i < panel->numChildren(); ++i) images += panel->getChildAt(i) == panel->txtUnscaled.get();
    EXPECT_EQ(images, 1);
    EXPECT_FALSE(panel->txt->visible());
    panel->show(14, 130, 0, false);
    EXPECT_FALSE(panel->txtUnscaled);
    EXPECT_TRUE(panel->txt->visible());
    panel->Destroy();
}

TEST_F(TutorialPresentationTest, AnAnimationPanelLoopsItsFramesAndDestroysItself) {
    auto panel = std::make_shared<TutAnimDisplay>(true);
    onStage(panel);
    panel->show("pt6/anim_2", 230, 300);
    auto anim = panel->anim;
    EXPECT_EQ(anim->itr(), 0);
    wait(301);
    EXPECT_EQ(anim->itr(), 1);
    wait(600);
    EXPECT_EQ(anim->itr(), 0);  // three frames, wrapped
    panel->hide();
    wait(401);
    EXPECT_TRUE(panel->destroying());
    EXPECT_FALSE(panel->anim);
    EXPECT_EQ(anim->cbid(), -1);  // its frame timer stopped
}

TEST_F(TutorialPresentationTest, ThePromptArmsAt400AndAdvancesOnce) {
    auto prompt = std::make_shared<TutPromptNext>(0);
    onStage(prompt);
    EXPECT_EQ(prompt->x(), 448);
    prompt->show(300, 0);
    wait(399);
    touchEnd();
    EXPECT_EQ(advances, 0);
    wait(1);
    touchEnd();
    touchEnd();
    EXPECT_EQ(advances, 1);
    wait(500);
    EXPECT_EQ(prompt->x(), 160);
    prompt->hide(180);
    wait(401);
    EXPECT_FALSE(prompt->visible());
    EXPECT_EQ(prompt->x(), -128);
    prompt->Destroy();
}

TEST_F(TutorialPresentationTest, APopUpsTapDoesNotAdvanceAndOutsideTutorialsNothingIsSent) {
    auto prompt = std::make_shared<TutPromptNext>(1);
    onStage(prompt);
    prompt->show(300, 0);
    wait(400);
    // The pop-up's "no" clears its flag before the touch ends.
    LiveData::dismisserpop_shown = true;
    touchBegin();
    LiveData::dismisserpop_shown = false;
    touchEnd();
    EXPECT_EQ(advances, 0);
    touchBegin();
    touchEnd();
    EXPECT_EQ(advances, 1);
    // Outside tutorial mode: disarmed, nothing sent.
    prompt->show(300, 0);
    wait(400);
    LiveData::tutorial_mode = false;
    touchEnd();
    LiveData::tutorial_mode = true;
    touchEnd();
    EXPECT_EQ(advances, 1);
    // Destroyed while waiting: nothing reaches it.
    prompt->show(300, 100);
    prompt->Destroy();
    wait(600);
    touchEnd();
    EXPECT_EQ(advances, 1);
}

TEST_F(TutorialPresentationTest, ThePresenterPoolsTextsAlternatesPromptsAndClearsStaggered) {
    auto display = core::makeAnnounced<TutorialDisplay>();
    onStage(display);
    display->addText(1, 100, 0, false);
    display->addText(2, 200, 30, false);
    display->showBtn(300, 90);
    EXPECT_EQ(display->lastNextBtn, display->nextBtn_1.get());
    EXPECT_EQ(display->inUse.size(), 2u);
    wait(900);
    display->clearAll();
    auto first = display->inUse[0], second = display->inUse[1];
    // A new step before the slide-outs end takes a fresh panel.
    display->addText(3, 100, 0, false);
    EXPECT_EQ(display->inUse.size(), 3u);
    // The second text leaves 60 ms after the first.
    wait(410);
    EXPECT_FALSE(first->visible());
    EXPECT_TRUE(second->visible());
    wait(60);
    EXPECT_FALSE(second->visible());
    ASSERT_EQ(display->inUse.size(), 1u);
    EXPECT_EQ(display->textsPool.size(), 2u);
    display->showBtn(300, 60);
    EXPECT_EQ(display->lastNextBtn, display->nextBtn_0.get());
    // A second animation replaces the first; Destroy stops the one held.
    display->addAnim("pt6/anim_1", 200, 300);
    display->addAnim("pt6/anim_2", 200, 300);
    auto held = display->anim;
    display->Destroy();
    EXPECT_TRUE(held->destroying());
    EXPECT_FALSE(display->nextBtn_0);
    display->Destroy();  // a second time: nothing
}

TEST_F(TutorialPresentationTest, TheTapMarkerPulsesAndStopsWhereverItIs) {
    auto marker = std::make_shared<TutTapIndicator>("tile", 10, 20, 2500);
    onStage(marker);
    EXPECT_EQ(marker->x(), 38);
    EXPECT_EQ(marker->y(), 48);
    wait(2499);
    EXPECT_EQ(marker->alpha(), 0);
    wait(401);
    EXPECT_EQ(marker->alpha(), 1);
    EXPECT_EQ(marker->scaleX(), 1);
    wait(700 + 300);  // half-way through the shrink
    EXPECT_LT(marker->scaleX(), 1);
    const double scale = marker->scaleX();
    marker->blend(120);
    wait(121);
    EXPECT_EQ(marker->alpha(), 0);
    EXPECT_EQ(marker->scaleX(), scale);
    wait(3000);
    EXPECT_EQ(marker->alpha(), 0);  // no starter came back
    auto other = std::make_shared<TutTapIndicator>("wvs", 10, 20, 100);
    EXPECT_EQ(other->x(), 10);
    other->Destroy();
    other.reset();
    wait(200);  // its starter reaches nothing
    marker->Destroy();
}

TEST_F(TutorialPresentationTest, TheFaderBreathesAndBlendsBackToOpaque) {
    GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
    auto fader = std::make_shared<TutFaderItem>("tile", 4, 6, 500);
    GRIDVALE_GCC_FALSE_ALARM_END
    onStage(fader);
    EXPECT_EQ(fader->scaleX(), 2);
    EXPECT_EQ(fader->alpha(), 1);
    wait(500 + 241);
    EXPECT_NEAR(fader->alpha(), 0, 0.002);  // 240 ms down, then up again
    wait(1200);
    EXPECT_NEAR(fader->alpha(), 0.4, 0.002);
    fader->blend(120);
    wait(121);
    EXPECT_EQ(fader->alpha(), 1);
    GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
    auto bar = std::make_shared<TutFaderItem>("enemy_hp", 0, 0, 100);
    GRIDVALE_GCC_FALSE_ALARM_END
    EXPECT_EQ(bar->scaleX(), 1);
    bar->blend(50);  // before begin: stays opaque
    wait(400);
    EXPECT_EQ(bar->alpha(), 1);
    bar->Destroy();
    fader->Destroy();
}

TEST_F(TutorialPresentationTest, TheCoverFollowsItsEventsAndDrawsOnlyWhenHolesChange) {
    std::vector<std::string> announced;
    for (const char* type : {FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING})
        Oper::evtAlways(watcher, type, core::Callback::fn([&announced, type] { announced.push_back(type); }));
    auto cover = std::make_shared<TutorialCover>();
    onStage(cover);
    cover->init();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(cover->tex->pendingDrawCount(), 1);  // painted black
    EXPECT_FALSE(cover->cover->visible());
    Oper::dis(UICmdEvt::TUTCOVER_SHOW);
    wait(501);
    EXPECT_NEAR(cover->cover->alpha(), 0.5, 1e-6);
    Oper::dis(UICmdEvt::TUTCOVER_SHOW, makeList({0.33, false}));
    wait(1);
    EXPECT_GT(cover->cover->alpha(), 0.33);
    wait(500);
    EXPECT_NEAR(cover->cover->alpha(), 0.33, 1e-6);
    // Holes: one repaint and one erase each, then nothing per frame.
    auto holes = makeList({makeRecord({{"type", "tile"}, {"tileX", 0}, {"tileY", 0}, {"tapIndicator", false}}),
                           makeRecord({{"type", "tile"}, {"tileX", 5}, {"tileY", -1}, {"noFading", false}})});
    const int before = cover->tex->pendingDrawCount();
    Oper::dis(UICmdEvt::TUTCOVER_UNCOVERERS, holes);
    EXPECT_EQ(cover->tex->pendingDrawCount(), before + 3);
    wait(100);
    EXPECT_EQ(cover->tex->pendingDrawCount(), before + 3);
    EXPECT_EQ(cover->activeFaders.size(), 1u);          // noFading counts by presence
    EXPECT_EQ(cover->activeTapIndicators.size(), 1u);   // tapIndicator too
    EXPECT_EQ(cover->uncovers[0]->x(), 262 + 32);       // the last stamp moved to (262, 52)
    EXPECT_EQ(cover->uncovers[0]->y(), 52 + 44);
    // A second set without a reset keeps the decorations.
    Oper::dis(UICmdEvt::TUTCOVER_UNCOVERERS);
    EXPECT_EQ(cover->activeFaders.size(), 1u);
    // Closing with a fade: decorations and repaint at 130 ms; veil off at 440.
    Oper::dis(UICmdEvt::TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE);
    wait(131);
    EXPECT_TRUE(cover->activeFaders.empty());
    EXPECT_TRUE(cover->activeTapIndicators.empty());
    wait(320);
    EXPECT_FALSE(cover->cover->visible());
    // A show before 140 ms cancels the fade-out.
    Oper::dis(UICmdEvt::TUTCOVER_SHOW);
    Oper::dis(UICmdEvt::TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE);
    wait(100);
    Oper::dis(UICmdEvt::TUTCOVER_SHOW);
    wait(700);
    EXPECT_TRUE(cover->cover->visible());
    EXPECT_NEAR(cover->cover->alpha(), 0.5, 1e-6);
    // Destroy announces first, releases at once, and only once.
    Oper::dis(UICmdEvt::TUTCOVER_UNCOVERERS, holes);
    Oper::dis(UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE);
    cover->Destroy();
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_FALSE(cover->tex);
    EXPECT_TRUE(cover->activeFaders.empty());
    cover->Destroy();
    EXPECT_EQ(announced.size(), 2u);
    wait(300);  // the pending repaint and removals find nothing
    Oper::dis(UICmdEvt::TUTCOVER_SHOW);
    EXPECT_FALSE(cover->cover);
    // An unknown type keeps its error.
    auto other = std::make_shared<TutorialCover>();
    other->init();
    EXPECT_THROW(other->setUncoverers(makeList({makeRecord({{"type", "nope"}})})), std::runtime_error);
    // A hole whose target is missing is skipped.
    other->setUncoverers(makeList({makeRecord({{"type", "place"}}), makeRecord({{"type", "protectee_hp"}})}));
    EXPECT_TRUE(other->activeFaders.empty());
    other->Destroy();
}

}  // namespace
}  // namespace tutorialtest
