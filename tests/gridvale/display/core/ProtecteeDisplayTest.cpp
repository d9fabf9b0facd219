// The protectee display: its five clips, bar and target, the invisible look
// carried across clips, the killed step and its tap.

#include <gtest/gtest.h>

#include "gridvale/display/DisplayFixture.h"
#include "gridvale/display/core/ProtecteeDisplay.h"
#include "gridvale/display/indicative/HPDots.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ntrfaces/IHPDisplay.h"
#include "gridvale/uui/btns/SimpleBtn.h"

namespace displaytest {
namespace {

using gridvale::display::core::ProtecteeDisplay;

// The fixture adds nothing of its own. Each test asks it for a protectee, hands the display the
// raw pointer, and so has to keep the owning pointer alive until the display has been destroyed.
// Destroy is called by hand at the end of each test. The tap test makes its display with
// make_shared because it is put on stage; the other two work on a display held as a local.
class ProtecteeDisplays : public DisplayTest {};

TEST_F(ProtecteeDisplays, FiveClipsABarAndATarget) {
    auto p = protectee("PRINCE", 8);
    ProtecteeDisplay d(p.get(), 100, 100);
    // The order of this list counts too, because the whole vector is compared with animIds().
    const std::vector<std::string> ids = {"e/protectees/PRINCE/idle/", "e/protectees/PRINCE/walk/",
                                          "e/protectees/PRINCE/fume/", "e/protectees/PRINCE/death/",
                                          "e/protectees/PRINCE/dead/"};
    EXPECT_EQ(d.animIds(), ids);
    for (const std::string& id : ids) {
        EXPECT_DOUBLE_EQ(d.getAnimFPS(id), 8) << id;
        EXPECT_TRUE(d.clip(id)->getFrameTexture(0)) << id;
        EXPECT_DOUBLE_EQ(d.clip(id)->scaleX(), 2);
    }
    EXPECT_DOUBLE_EQ(d.hpDisplay()->get_y(), -29);
    EXPECT_DOUBLE_EQ(d.hpDisplay()->get_x(), -24);
    EXPECT_DOUBLE_EQ(d.hpDisplay()->get_pivotX(), 25);
    EXPECT_DOUBLE_EQ(d.hitBtn()->x(), 4);
    EXPECT_DOUBLE_EQ(d.hitBtn()->width(), 44);
    // Alpha 0 hides the target without switching it off: the tap test below still hits it.
    EXPECT_DOUBLE_EQ(d.hitBtn()->alpha(), 0);
    d.Destroy();
}

TEST_F(ProtecteeDisplays, TheInvisibleLookFollowsItAcrossClips) {
    auto p = protectee("PRINCE");
    ProtecteeDisplay d(p.get(), 100, 100);
    d.loop("e/protectees/PRINCE/idle/");
    d.setAsInvisible();
    EXPECT_DOUBLE_EQ(d.figureAlpha(), 0.5);
    // Changing clips makes another clip the visible one, so the 0.5 has to be applied again to the
    // clip that takes over.
    d.loop("e/protectees/PRINCE/walk/");
    EXPECT_DOUBLE_EQ(d.currVisible()->alpha(), 0.5);
    d.setAsVisible();
    EXPECT_DOUBLE_EQ(d.currVisible()->alpha(), 1);
    d.killedPose(true);  // never laid down nor dimmed
    EXPECT_DOUBLE_EQ(d.currVisible()->rotation(), 0);
    EXPECT_DOUBLE_EQ(d.hpDisplay()->get_alpha(), 1);
    EXPECT_FALSE(d.currVisible()->isPlaying());
    d.Destroy();
}

TEST_F(ProtecteeDisplays, ATapSendsTheProtecteeOnce) {
    auto p = protectee("PRINCE");
    auto d = std::make_shared<ProtecteeDisplay>(p.get(), 100, 100);
    onStage(d);
    auto taps = std::make_shared<int>(0);
    // The callback compares the event's value with the protectee by identity, so an event carrying
    // another object would leave the count at 0.
    Oper::evtArb(d.get(), gridvale::events::UICmdEvt::PROTECTEE_TOUCHED,
                 core::Callback::fn([taps, who0 = p.get()](const core::Value& who) {
                     if (who.asObject() == who0) ++*taps;
                 }));
    tap(100, 100);
    tap(130, 100);  // outside the 44 x 44 target
    EXPECT_EQ(*taps, 1);
    d->Destroy();
}

}  // namespace
}  // namespace displaytest
