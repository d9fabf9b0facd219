// The entity display's shared behaviour, through protectee and enemy
// displays on the stage: facing layout, touch darkening and sounds through
// the real touch target, flashes and fades step by drawn frame on the game
// clock, the killed pose and the teardown.

#include <gtest/gtest.h>

#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/display/DisplayFixture.h"
#include "platform/geometry/Color.h"
#include "gridvale/display/core/EnemyDisplay.h"
#include "gridvale/display/core/ProtecteeDisplay.h"
#include "gridvale/display/indicative/HPDots.h"
#include "gridvale/display/indicative/StatusEffectsDisplay.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ntrfaces/IHPDisplay.h"
#include "gridvale/uui/btns/SimpleBtn.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"

namespace displaytest {
namespace {

using gridvale::data::LiveData;
using gridvale::display::core::EnemyDisplay;
using gridvale::display::core::ProtecteeDisplay;
using platform::TouchPhase;

class EntityDisplays : public DisplayTest {
protected:
    ProtecteeDisplay* shownProtectee(double x = 100, double y = 100) {
        prot = protectee("PRINCE");
        auto d = std::make_shared<ProtecteeDisplay>(prot.get(), x, y);
        d->pause("e/protectees/PRINCE/idle/", 0);
        return onStage(d);
    }
    // One drawn frame `ms` after the last.
    void drawAfter(int ms) {
        platform::Clock::advanceMs(ms);
        painter.renderStage(starling->stage(), 480, 720);
    }
    std::uint32_t shownColour(const ProtecteeDisplay* d) const { return d->currVisible()->color(); }

    std::shared_ptr<gridvale::entities::Protectee> prot;
    platform::RecordingBackend backend;
    platform::Painter painter{backend};
};

TEST_F(EntityDisplays, FacingKeepsBarAndStatusRowOnTheirScreenSides) {
    struct Case {
        bool boss;
        bool left;
        double barX, barScale, rowX, rowScale;
    };
    // Bar at -24 + offset on screen, never mirrored; the row at -15 + offset,
    // always drawn mirrored (its scale is the opposite of the display's).
    const Case cases[] = {{false, false, -24, 1, -15, -1},
                          {false, true, 24, -1, 15, 1},
                          {true, false, -76, 1, -48, -1},
                          {true, true, 76, -1, 48, 1}};
    for (const Case& c : cases) {
        auto e = enemy("GOBLIN");
        e->boss = c.boss;
        EnemyDisplay d(e.get(), 100, 100);
        if (c.left) {
            d.faceLeft();
        } else {
            d.faceRight();
        }
        EXPECT_EQ(d.get_facingRight(), c.left);
        EXPECT_DOUBLE_EQ(d.hpDisplay()->get_x(), c.barX) << c.boss << c.left;
        EXPECT_DOUBLE_EQ(d.hpDisplay()->get_scaleX(), c.barScale);
        EXPECT_DOUBLE_EQ(d.statusDisplay()->x(), c.rowX) << c.boss << c.left;
        EXPECT_DOUBLE_EQ(d.statusDisplay()->scaleX(), c.rowScale);
        EXPECT_DOUBLE_EQ(d.statusDisplay()->y(), c.boss ? 21 : 15);
        d.Destroy();
    }
}

TEST_F(EntityDisplays, TouchDarkensAndSoundsUnlessTheFlagsSayNo) {
    struct Case {
        bool disabled, anti;
        double releaseX;  // the target's right edge is 122
        bool tap;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {false, false, 100, true, {"common_entitytouch_down", "common_entitytouch_up"}},
        {false, false, 162, true, {"common_entitytouch_down", "common_entitytouch_up"}},  // 40 outside
        {false, false, 173, false, {"common_entitytouch_down", "common_entitytouch_up"}},  // 51: cancelled
        {true, false, 100, true, {}},
        {false, true, 100, true, {}},
    };
    for (const Case& c : cases) {
        ProtecteeDisplay* d = shownProtectee();
        d->setPermaColour(0x123456);
        LiveData::total_game_interaction_disabled = c.disabled;
        LiveData::placing_antiunit = c.anti;
        int taps = 0;
        const core::Callback count = core::Callback::fn([&taps] { ++taps; });
        Oper::evtAlways(d, gridvale::events::UICmdEvt::PROTECTEE_TOUCHED, count);
        sounds.clear();
        touch(TouchPhase::BEGAN, 100, 100);
        EXPECT_EQ(shownColour(d), (c.disabled || c.anti) ? 0x123456u : 0x888888u);
        touch(TouchPhase::MOVED, c.releaseX, 100);
        touch(TouchPhase::ENDED, c.releaseX, 100);
        EXPECT_EQ(taps, c.tap ? 1 : 0) << c.releaseX;
        EXPECT_EQ(sounds, c.sounds) << c.releaseX << c.disabled << c.anti;
        EXPECT_EQ(shownColour(d), 0x123456u);  // the release always restores
        LiveData::total_game_interaction_disabled = false;
        LiveData::placing_antiunit = false;
        Oper::evtRemove(d, gridvale::events::UICmdEvt::PROTECTEE_TOUCHED, count);
        d->Destroy();
        starling->stage().removeChildren();
    }
}

TEST_F(EntityDisplays, AFlashAlternatesOnDrawnFramesAndEndsOnThePermanentColour) {
    ProtecteeDisplay* d = shownProtectee();
    d->flashEvery = 40;
    d->lastFlashAt = -1000;
    d->doFlash(14, 0xFF0000);
    std::vector<std::uint32_t> steps;
    for (int i = 0; i < 14; ++i) {
        if (i == 6) d->setPermaColour(0x00FF00);  // the restoring steps use the new colour
        drawAfter(40);
        steps.push_back(shownColour(d));
        drawAfter(10);  // too soon: no step
        EXPECT_EQ(shownColour(d), steps.back());
    }
    for (int i = 0; i < 14; ++i) {
        const std::uint32_t perma = i < 6 ? 0xFFFFFF : 0x00FF00;
        EXPECT_EQ(steps[i], i % 2 == 0 ? 0xFF0000u : perma) << i;
    }
    EXPECT_EQ(d->numFlashesLeft, 0);
    EXPECT_FALSE(d->currVisible()->modCall());
    // A clip that is not drawn holds its flash.
    d->doFlash(2, 0x0000FF);
    d->setVisible(false);
    drawAfter(100);
    EXPECT_EQ(d->numFlashesLeft, 2);
    d->Destroy();
}

TEST_F(EntityDisplays, AStrikerKindWithoutFlashStillSoundsAndInstallsNothing) {
    ProtecteeDisplay* d = shownProtectee();
    d->affected(gridvale::data::StrikerTypes::POISON_DAMAGE);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_poison"});
    const int every = gridvale::data::StrikerTypes::grab(7, "flashEveryMs", 40).asInt();
    EXPECT_EQ(d->flashEvery, every);
    EXPECT_EQ(static_cast<bool>(d->currVisible()->modCall()), every != 0);
    // A kind the table lacks flashes every 40 ms, zero steps.
    d->affected(999);
    EXPECT_EQ(d->flashEvery, 40);
    EXPECT_EQ(d->numFlashesLeft, 0);
    d->Destroy();
}

TEST_F(EntityDisplays, AFadeSwingsBetweenItsColoursUntilCeased) {
    ProtecteeDisplay* d = shownProtectee();
    d->flashEvery = 10;
    d->lastFlashAt = -1000;
    d->doFade(2, 0x000000, 0xFF0000);
    drawAfter(10);
    EXPECT_EQ(shownColour(d), platform::Color::interpolate(0x000000, 0xFF0000, 0.5));
    drawAfter(10);
    EXPECT_EQ(shownColour(d), 0x000000u);  // the leg ends on its first colour, and the colours swap
    EXPECT_EQ(d->flashCol, 0xFF0000);
    EXPECT_EQ(d->fadeToCol, 0x000000);
    drawAfter(10);
    EXPECT_EQ(shownColour(d), platform::Color::interpolate(0xFF0000, 0x000000, 0.5));
    d->setPermaColour(0x00FF00);
    d->ceaseFade(false);
    EXPECT_EQ(shownColour(d), 0x00FF00u);
    d->doFade(2, 0x000000, 0xFF0000);
    d->ceaseFade();
    EXPECT_EQ(shownColour(d), 0xFFFFFFu);  // white, not the permanent colour
    drawAfter(10);
    EXPECT_EQ(shownColour(d), 0xFFFFFFu);
    d->Destroy();
}

TEST_F(EntityDisplays, TheKilledPose) {
    struct Case {
        bool boss, withPose;
        double rotation, clipX, clipY, alpha, barAlpha;
    };
    const double down = -3.141592653589793 / 2;  // 270 degrees, as the display list keeps angles
    const Case cases[] = {{false, true, down, 0, 8, 0.4, 0.8},
                          {false, false, 0, 0, 0, 1, 1},
                          {true, true, down, -28, -8, 0.4, 0.8}};
    for (const Case& c : cases) {
        auto e = enemy("GOBLIN");
        e->boss = c.boss;
        EnemyDisplay d(e.get(), 100, 100);
        d.loop("e/enemies/GOBLIN/idle/");
        d.setPermaColour(0x445566);
        d.doFlash(4, 0xFF0000);
        d.killedPose(c.withPose);
        auto* clip = d.currVisible();
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_EQ(clip->currentFrame(), 0);
        EXPECT_EQ(clip->color(), 0x445566u);
        EXPECT_FALSE(clip->modCall());
        EXPECT_DOUBLE_EQ(clip->rotation(), c.rotation);
        EXPECT_DOUBLE_EQ(clip->x(), c.clipX) << c.boss;
        EXPECT_DOUBLE_EQ(clip->y(), c.clipY + (c.boss && !c.withPose ? -8 : 0)) << c.boss;
        EXPECT_DOUBLE_EQ(clip->alpha(), c.alpha);
        EXPECT_DOUBLE_EQ(d.hpDisplay()->get_alpha(), c.barAlpha);
        d.Destroy();
    }
    // A protectee is never laid down; with no clip on show nothing happens.
    ProtecteeDisplay* p = shownProtectee();
    p->killedPose(true);
    EXPECT_DOUBLE_EQ(p->currVisible()->rotation(), 0);
    EXPECT_DOUBLE_EQ(p->currVisible()->alpha(), 1);
    auto e = enemy("GOBLIN");
    EnemyDisplay bare(e.get());
    bare.killedPose();
    bare.Destroy();
    p->Destroy();
}

TEST_F(EntityDisplays, TeardownTakesEverythingDownOnce) {
    ProtecteeDisplay* d = shownProtectee();
    d->addStatusEffect(gridvale::data::StatusTypes::FROZEN);
    std::weak_ptr<core::Object> btn = d->hitBtn()->weak_from_this();
    std::weak_ptr<core::Object> row = d->statusDisplay()->weak_from_this();
    d->Destroy();
    EXPECT_EQ(d->numChildren(), 0);
    EXPECT_FALSE(d->hitBtn());
    EXPECT_FALSE(d->hpDisplay());
    EXPECT_FALSE(d->statusDisplay());
    EXPECT_TRUE(btn.expired());
    EXPECT_TRUE(row.expired());
    d->Destroy();  // a second call does nothing
    // A touch where the target was reaches nothing.
    sounds.clear();
    tap(100, 100);
    EXPECT_TRUE(sounds.empty());
}

// The touch target and the status row go with the sprite's own teardown,
// still children until then: also when the teardown starts from inside the
// target's own tap, or while the display is off the stage, nothing of them is
// left behind or reached afterwards.
TEST_F(EntityDisplays, TeardownDropsTargetAndRowWhereverItStarts) {
    enum class From { Outside, InsideTheTap, OffTheStage };
    for (From from : {From::Outside, From::InsideTheTap, From::OffTheStage}) {
        SCOPED_TRACE(static_cast<int>(from));
        ProtecteeDisplay* d = shownProtectee();
        std::shared_ptr<core::Object> held = d->shared_from_this();
        d->addStatusEffect(gridvale::data::StatusTypes::FROZEN);
        std::weak_ptr<core::Object> btn = d->hitBtn()->weak_from_this();
        std::weak_ptr<core::Object> row = d->statusDisplay()->weak_from_this();
        std::weak_ptr<core::Object> icon = d->statusDisplay()->getChildAt(0)->weak_from_this();
        int destroyedInTap = 0;
        switch (from) {
            case From::Outside: d->Destroy(); break;
            case From::InsideTheTap:
                d->hitBtn()->onTouched = core::Callback::fn([&] {
                    ++destroyedInTap;
                    d->Destroy();
                });
                tap(100, 100);
                EXPECT_EQ(destroyedInTap, 1);
                break;
            case From::OffTheStage:
                starling->stage().removeChild(d);
                d->Destroy();
                break;
        }
        EXPECT_EQ(d->numChildren(), 0);
        EXPECT_FALSE(d->hitBtn());
        EXPECT_FALSE(d->statusDisplay());
        EXPECT_TRUE(btn.expired());
        EXPECT_TRUE(row.expired());
        EXPECT_TRUE(icon.expired());
        sounds.clear();
        tap(100, 100);
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(destroyedInTap, from == From::InsideTheTap ? 1 : 0);
        if (d->parent()) starling->stage().removeChild(d);
    }
}

}  // namespace
}  // namespace displaytest
