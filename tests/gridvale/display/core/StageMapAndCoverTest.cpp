// The stage map under the board and the gameplay cover over it: the map's
// frame per stage, the cover's fades, flags, events, taps, music ducking
// and the races between its show and hide requests.

#include <gtest/gtest.h>

#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/display/BoardFixture.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "platform/input/TouchPhase.h"

namespace boardtest {
namespace {

using gridvale::audio::BGMPlayer;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using platform::TouchPhase;

// The map lies at the bottom of the game base with the grid directly above it. The event carries
// no stage number, so LiveData::current_stage has to be set before LEVEL_SETSTAGEMAP is sent. The
// bounds are checked again for each stage, since a new frame must not move or resize the map.
TEST_F(BoardTest, TheMapShowsTheFrameOfTheStageAtOnePlaceAndSize) {
    EXPECT_EQ(gmBase->getChildAt(0), map.get());
    EXPECT_EQ(gmBase->getChildAt(1), grid.get());
    EXPECT_TRUE(map->visible());
    EXPECT_FALSE(map->touchable());
    EXPECT_EQ(map->blendModeName(), "none");
    EXPECT_EQ(map->texture(), frameOf("e/maps/1"));
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        LiveData::current_stage = stage;
        Oper::dis(GameFlowEvt::LEVEL_SETSTAGEMAP);
        EXPECT_EQ(map->texture(), frameOf("e/maps/" + std::to_string(stage)));
        const platform::Rectangle b = map->getBounds(gmBase.get());
        EXPECT_EQ(b.x, -32);
        EXPECT_EQ(b.y, -68);
        EXPECT_EQ(b.width, 384);
        EXPECT_EQ(b.height, 592);
    }
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE);
    EXPECT_FALSE(map->visible());
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    EXPECT_TRUE(map->visible());
}

// The cover is driven through LiveData flags and BGMPlayer's static volume, which outlive a single
// test. SetUp therefore sets those the tests depend on, and starts recording the three cover
// events whose order the tests compare.
class CoverTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        LiveData::music_muted = false;
        BGMPlayer::isPlaying = true;
        BGMPlayer::to_universal_m = 1;
        LiveData::covergameplay_touchallowed = true;
        LiveData::covergameplay_tempDeny = false;
        LiveData::unit_actioning = false;
        listen({UICmdEvt::COVER_OVRGAME_SHOWN, UICmdEvt::COVER_OVRGAME_HIDE, UICmdEvt::COVER_OVRGAME_HIDDEN});
    }
    void TearDown() override {
        LiveData::covergameplay_touchallowed = false;
        LiveData::music_muted = false;
        BoardTest::TearDown();
    }
    // Joins the last letters of the recorded event types into one string, so that an order of
    // events can be compared at a glance: e for shown, f for hide, g for hidden. A type must not
    // be empty, or size() - 1 would wrap around and substr would throw.
    std::string events() const {
        std::string out;
        for (const auto& t : heardTypes()) out += t.substr(t.size() - 1);
        return out;
    }
    // Queues one phase of the same finger and has it processed with zero time passing, so a touch
    // by itself does not move a fade forward.
    void touch(TouchPhase phase, double x = 100, double y = 200) {
        starling->touchProcessor().enqueue(1, phase, x, y);
        starling->touchProcessor().advanceTime(0);
    }
};

TEST_F(CoverTest, LiesOverTheBoardInvisibleUntilAsked) {
    EXPECT_FALSE(cover->visible());
    EXPECT_EQ(cover->texture(), frameOf("ui/misc/coverwh"));
    const platform::Rectangle b = cover->getBounds(root.get());
    EXPECT_EQ(b.x, -32);
    EXPECT_EQ(b.y, -44);
    EXPECT_EQ(b.width, 384);
    EXPECT_EQ(b.height, 576);
}

TEST_F(CoverTest, FadesInAndOutWithItsFlagsEventsAndMusic) {
    // Switched on first, so that the false expected after the show must come from the cover.
    LiveData::placement_interaction_enabled = true;
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    EXPECT_TRUE(cover->visible());
    EXPECT_DOUBLE_EQ(cover->alpha(), 0);
    EXPECT_TRUE(LiveData::cover_ovrgame_shown);
    EXPECT_FALSE(LiveData::placement_interaction_enabled);
    // The music ducks as soon as the show is asked for, not along with the fade.
    EXPECT_DOUBLE_EQ(BGMPlayer::to_universal_m, 0.6);
    // Half of the 300 ms fade. A linear fade to 0.7 would stand at exactly 0.35 here.
    wait(150);
    EXPECT_GT(cover->alpha(), 0.35);  // "easeOut": past half way at half time
    EXPECT_LT(cover->alpha(), 0.7);
    EXPECT_EQ(events(), "");
    wait(150);
    EXPECT_NEAR(cover->alpha(), 0.7, 1e-9);
    EXPECT_EQ(events(), "e");

    // A tap on the shown cover asks for the hide, which fades it out.
    touch(TouchPhase::BEGAN);
    // The press alone sends the hide and brings the music back; the release that follows adds no
    // event.
    EXPECT_EQ(events(), "ef");
    EXPECT_DOUBLE_EQ(BGMPlayer::to_universal_m, 1);
    touch(TouchPhase::ENDED);
    // The fade-out also takes 300 ms, counted from the press, so one millisecond before its end
    // the cover must still be visible and the hidden event unsent.
    wait(299);
    EXPECT_TRUE(cover->visible());
    EXPECT_EQ(events(), "ef");
    wait(1);
    EXPECT_EQ(events(), "efg");
    EXPECT_FALSE(cover->visible());
    EXPECT_FALSE(LiveData::cover_ovrgame_shown);
    EXPECT_TRUE(LiveData::placement_interaction_enabled);
}

// A press made while tempDeny is set stays refused for its whole life: lifting the flag with the
// finger still down does not turn the later moves or the release into a dismissal. With
// touchallowed off a fresh press is refused as well, and the last press, with both flags
// favourable, gives the single "f".
TEST_F(CoverTest, OnlyABeganTapWhileAllowedDismisses) {
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    wait(300);
    // Drops the "e" of the show, leaving just what the touches cause.
    heard.clear();
    LiveData::covergameplay_tempDeny = true;
    touch(TouchPhase::BEGAN);
    touch(TouchPhase::MOVED, 110, 210);
    LiveData::covergameplay_tempDeny = false;
    touch(TouchPhase::MOVED, 120, 220);
    touch(TouchPhase::ENDED, 120, 220);
    LiveData::covergameplay_touchallowed = false;
    touch(TouchPhase::BEGAN);
    touch(TouchPhase::ENDED);
    EXPECT_EQ(events(), "");
    LiveData::covergameplay_touchallowed = true;
    touch(TouchPhase::BEGAN);
    touch(TouchPhase::ENDED);
    EXPECT_EQ(events(), "f");
}

// The hide runs its full course here, with all its events. What differs is that placement, blocked
// by the show, is not given back while unit_actioning is set.
TEST_F(CoverTest, AHideDuringASpeckActionLeavesPlacementBlocked) {
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    wait(300);
    LiveData::unit_actioning = true;
    Oper::dis(UICmdEvt::COVER_OVRGAME_HIDE);
    wait(300);
    EXPECT_EQ(events(), "efg");
    EXPECT_FALSE(LiveData::placement_interaction_enabled);
    EXPECT_FALSE(LiveData::cover_ovrgame_shown);
    LiveData::unit_actioning = false;
}

TEST_F(CoverTest, WithTheMusicMutedNothingDucks) {
    LiveData::music_muted = true;
    BGMPlayer::to_universal_m = 1;
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    EXPECT_DOUBLE_EQ(BGMPlayer::to_universal_m, 1);
    wait(300);
    // Set to the ducked value by hand, so that a hide which wrongly restored the volume to 1 would
    // be noticed.
    BGMPlayer::to_universal_m = 0.6;
    Oper::dis(UICmdEvt::COVER_OVRGAME_HIDE);
    EXPECT_DOUBLE_EQ(BGMPlayer::to_universal_m, 0.6);
}

// Other parts of the game wait on "UICmdEvt-e" and "UICmdEvt-g"; the races
// stay as the cover has always run them.
TEST_F(CoverTest, TheRacesBetweenShowAndHide) {
    struct Case {
        const char* name;
        const char* steps;  // d: show, f: hide, digits: ms waited (x100)
        const char* events;
        bool visible;
        bool placement;
    };
    // In "d3f1d4" the show completes at 300 ms (e), the hide is asked for (f) and has run 100 ms
    // when the second show replaces it, and that one completes within the last 400 ms (e). In
    // "d1f4" the show is replaced after 100 ms, so its e is missing and the hide gives f and g.
    const Case cases[] = {
        {"a hide while hidden runs the whole fade-out again", "f3", "fg", false, true},
        {"a show cancelled by a hide never reports shown", "d1f4", "fg", false, true},
        {"a hide cancelled by a show never reports hidden", "d3f1d4", "efe", true, false},
        {"a show while shown fades in again from 0", "d3d3", "ee", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the f and g left by the hide that closes the previous case.
        heard.clear();
        // Starting from false means that a true at the end was set by a completed fade-out.
        LiveData::placement_interaction_enabled = false;
        // Steps run one character at a time; '3' waits 3 x 100 = 300 ms, exactly one fade.
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'd') Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
            else if (*s == 'f') Oper::dis(UICmdEvt::COVER_OVRGAME_HIDE);
            else wait((*s - '0') * 100);
        }
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(cover->visible(), c.visible);
        EXPECT_EQ(LiveData::placement_interaction_enabled, c.placement);
        // Back to hidden for the next case.
        Oper::dis(UICmdEvt::COVER_OVRGAME_HIDE);
        // A full fade-out has to pass here, or its end would fall into the next case.
        wait(300);
    }
}

}  // namespace
}  // namespace boardtest
