// The confirmation pop-up: both variants' trees, what showing and
// dismissing raise and send, the back key, the exit, and a fresh tree on
// every showing.

#include <gtest/gtest.h>

#include <memory>

#include "HudFixture.h"
#include "Main.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"

using gridvale::data::LiveData;
using gridvale::events::FleetingObjEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::controls::UISoundOpts;
using gridvale::uui::midgame::UIDismisserPop;

namespace {

// Shows and dismisses the one shared pop-up and checks its tree, the global flags it raises and
// the events it sends. The pop-up announces its tree by event instead of adding it to a parent, so
// SetUp installs a layer that adopts it; the same two events are recorded in `sent`. Those records
// keep the announced tree alive until they are cleared, which matters to the test that expects it
// to be freed. A showing must be dismissed before the next can begin, and the base TearDown
// cancels one that a failed test leaves open.
class UIDismisserPopTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        watch({FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING});
        adoptTopmostLayer();
    }
    UIDismisserPop& pop() { return UIDismisserPop::get_i(); }
};

}  // namespace

TEST_F(UIDismisserPopTest, BothVariantsLayOutTheirTrees) {
    struct Case {
        bool quit;
        const char* question;
        // Both variants keep the same spacing around the band: question 22 above it, buttons 40
        // below its top and note 86 below. The quit variant is the same layout moved down by 50,
        // from 110 to 160.
        double bandY, questionY, noteY, buttonsY;
        bool note, sound;
    };
    const Case cases[] = {
        {false, "ui/misc/exitmsg_1", 110, 88, 196, 150, true, true},
        {true, "ui/misc/exitmsg_3", 160, 138, 246, 200, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quit ? "quit" : "tutorial");
        UIDismisserPop::spawn(c.quit);
        auto& p = pop();
        ASSERT_TRUE(p.whole);
        EXPECT_EQ(p.whole->parent(), topLayer.get());
        // The cover spans x from -32 to 352 and y from -44 to 532, so it reaches 32 past each side
        // of the 320-wide band.
        EXPECT_EQ(p.cover->x(), -32);
        EXPECT_EQ(p.cover->y(), -44);
        EXPECT_EQ(p.cover->width(), 384);
        EXPECT_EQ(p.cover->height(), 576);
        EXPECT_DOUBLE_EQ(p.cover->alpha(), 0.9);
        EXPECT_EQ(p.msgBg->width(), 320);
        EXPECT_EQ(p.msgBg->height(), 78);
        EXPECT_EQ(p.msgBg->y(), c.bandY);
        EXPECT_EQ(p.msgTop->texture(), frame("all", c.question));
        EXPECT_EQ(p.msgTop->x(), 14);
        EXPECT_EQ(p.msgTop->y(), c.questionY);
        EXPECT_EQ(p.msgBtm->x(), 28);
        EXPECT_EQ(p.msgBtm->y(), c.noteY);
        EXPECT_EQ(p.msgBtm->visible(), c.note);
        EXPECT_EQ(p.no->x(), 124);
        EXPECT_EQ(p.yes->x(), 196);
        EXPECT_EQ(p.no->y(), c.buttonsY);
        EXPECT_EQ(p.yes->y(), c.buttonsY);
        // This flag lets the two buttons answer while the tutorial restricts touches; the last
        // test taps one under that condition.
        EXPECT_TRUE(p.no->tutExempt && p.yes->tutExempt);
        // The tutorial case runs first, so the quit case also proves that dismissing dropped the
        // earlier sound panel.
        EXPECT_EQ(UISoundOpts::isInitiated(), c.sound);
        // Six children are common to both variants, from the cover at the back (0) to "yes" (5).
        // The sound panel, when present, is added on top as child 6.
        const int children = c.sound ? 7 : 6;
        ASSERT_EQ(p.whole->numChildren(), children);
        EXPECT_EQ(p.whole->getChildAt(0), p.cover.get());
        EXPECT_EQ(p.whole->getChildAt(5), p.yes.get());
        if (c.sound) {
            EXPECT_EQ(p.whole->getChildAt(6), UISoundOpts::get_inst());
            EXPECT_EQ(UISoundOpts::get_i()->y(), 300);
        }
        EXPECT_TRUE(LiveData::dismisserpop_shown);
        EXPECT_TRUE(LiveData::total_game_interaction_disabled);
        EXPECT_TRUE(platform::Starling::gameIsPaused());
        // Without this the next `spawn` would be refused, and the quit case would be checked
        // against the tutorial tree.
        p.onCancel();
    }
}

TEST_F(UIDismisserPopTest, NoAndTheBackKeyDismissAndFreeTheTree) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "no");
        sent.clear();
        UIDismisserPop::spawn();
        // Weak pointers watch the tree without keeping it alive, so they can show later that
        // nothing else holds it.
        std::weak_ptr<platform::DisplayObject> cover = pop().cover;
        std::weak_ptr<platform::DisplayObject> whole = pop().whole;
        if (byBackKey) {
            Oper::dis(UICmdEvt::REQ_ANDR_BACK);
        } else {
            // Hits "no" at its place in the tutorial variant. A tap is given a little time to take
            // effect, whereas the back key must dismiss within its own dispatch.
            tap(124, 150);
            wait(25);
        }
        EXPECT_FALSE(pop().shown());
        EXPECT_FALSE(pop().cover || pop().msgTop || pop().msgBtm || pop().msgBg || pop().yes || pop().no);
        EXPECT_FALSE(LiveData::dismisserpop_shown);
        EXPECT_FALSE(LiveData::total_game_interaction_disabled);
        EXPECT_FALSE(platform::Starling::gameIsPaused());
        EXPECT_FALSE(UISoundOpts::isInitiated());
        // The exact list also rules out a second announcement or a second release.
        EXPECT_EQ(types(), (std::vector<std::string>{FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED,
                                                     FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING}));
        sent.clear();  // the recorded payloads held the tree
        EXPECT_TRUE(cover.expired());
        EXPECT_TRUE(whole.expired());
        // The back key no longer reaches it.
        Oper::dis(UICmdEvt::REQ_ANDR_BACK);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(UIDismisserPopTest, YesInTheQuitVariantAsksTheProgramToExit) {
    // The counter is static and may already be above zero, so only its increase is compared.
    const int before = Main::exitRequests;
    UIDismisserPop::spawn(true);
    tap(196, 200);
    wait(25);
    EXPECT_EQ(Main::exitRequests, before + 1);
    EXPECT_FALSE(pop().shown());
    EXPECT_FALSE(platform::Starling::gameIsPaused());
}

TEST_F(UIDismisserPopTest, EachShowingBuildsAFreshTreeAndASecondShowingIsRefused) {
    UIDismisserPop::spawn();
    // Holding the old button keeps its address from being reused, so the later inequality really
    // means a new object.
    auto firstYes = pop().yes;
    auto firstSound = UISoundOpts::get_i();
    UIDismisserPop::spawn(true);
    // The refused call asked for the other variant, yet the first tree stays in place and nothing
    // is announced again.
    EXPECT_EQ(pop().yes, firstYes);
    EXPECT_EQ(count(FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED), 1);
    pop().onCancel();
    UIDismisserPop::spawn();
    EXPECT_NE(pop().yes, firstYes);
    EXPECT_NE(UISoundOpts::get_i(), firstSound);
    // Buttons work even where the tutorial blocks every other touch.
    LiveData::tutorial_mode = true;
    // The list is set but holds no rectangle, so no area is open to touch and the tap gets through
    // only by the buttons' exemption.
    LiveData::tutorial_allowed_touchareas = std::vector<platform::Rectangle>{};
    tap(124, 150);
    wait(25);
    EXPECT_FALSE(pop().shown());
}
