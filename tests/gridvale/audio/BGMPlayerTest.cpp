// The music player on the virtual clock, against the recording sound back
// end (track lengths and channel positions scripted) and the real profile
// store: fades tick by tick, the change of track, ducking, pause, mute, and
// the level rotation kept across a restart.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Oper.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameEventClasses.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/StoreFixture.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundMixer.h"
#include "platform/events/EventDispatcher.h"
#include "platform/scene/Starling.h"

namespace {

using gridvale::audio::BGMPlayer;
using gridvale::data::LiveData;
using platform::Clock;
using platform::Timers;
using platform::audio::AudioBackEnd;
using platform::audio::RecordingAudio;
using platform::audio::SoundMixer;
using platform::audio::SoundTransform;

// The player, mixer, clock and timers keep their state in statics, so it is put back both before
// and after a test. The recorder stands in for the sound device and is what the tests read and
// script.
class BGMPlayerTest : public gridvale::test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Clock::setVirtual(true);
        Timers::reset();
        rec = std::make_shared<RecordingAudio>();
        // Each track lasts a minute unless a test says otherwise. The change of track begins 3500
        // ms before the end, which is 56500 ms in.
        for (int i = 0; i < 9; ++i) rec->lengths[BGMPlayer::trackPath(i)] = 60000;
        AudioBackEnd::install(rec);
        SoundMixer::setSoundTransform(SoundTransform());
        BGMPlayer::reset();
        LiveData::music_muted = false;
        // An ordinary level, so a follow-on track comes from the rotation and not from the menu
        // theme.
        LiveData::current_level = 5;
    }
    void TearDown() override {
        // Runs after each test, so whatever fades and ducking the test did, every gain it wrote is
        // checked for overshoot at both ends.
        for (double g : rec->musicGains) {
            EXPECT_GE(g, 0.0) << "no negative gain is ever written";
            EXPECT_LE(g, 1.0);
        }
        BGMPlayer::reset();
        AudioBackEnd::install(nullptr);
        SoundMixer::setSoundTransform(SoundTransform());
        Timers::reset();
        LiveData::music_muted = false;
        StoreTest::TearDown();
    }

    // One 10 ms frame: the timers that fell due, then the audio step.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, or the timers would be asked about the old time and each
            // count would be one tick off.
            Clock::advanceMs(BGMPlayer::TICK_MS);
            Timers::update(Clock::nowMs());
            platform::audio::AudioManager::update();
        }
    }
    // Ticks until `done` holds (at most `max`); how many it took.
    int ticksUntil(const std::function<bool()>& done, int max = 2000) {
        // Gives 0 if the condition already holds, and max if it never does, so a fade that hangs
        // shows up as a wrong count and not as an endless loop.
        int n = 0;
        while (!done() && n < max) {
            tick();
            ++n;
        }
        return n;
    }
    static double gain() { return SoundMixer::soundTransform().volume; }
    // The change of track starts exactly `ms` from now.
    static void expectChangeAfter(int ms) {
        // Stops 1 ms short to show that nothing starts early, then takes the last step. The flag
        // must be down on entry. The audio step is left out, as only the timer matters here.
        Clock::advanceMs(ms - 1);
        Timers::update(Clock::nowMs());
        EXPECT_FALSE(BGMPlayer::isCrossfading);
        Clock::advanceMs(1);
        Timers::update(Clock::nowMs());
        EXPECT_TRUE(BGMPlayer::isCrossfading);
    }
    std::string lastTrack() const { return rec->plays.empty() ? "" : rec->plays.back().path; }
    // An id of -1 means that no timer is running, for the fade as for the ducking and the trigger.
    static bool fading() { return BGMPlayer::fadeIntervalId != -1; }
    static bool ducking() { return BGMPlayer::toMIntervalId != -1; }

    std::shared_ptr<RecordingAudio> rec;
};

// The step is the change of volume per 10 ms tick, so a full fade takes about 1 / step ticks; 500
// ticks are five seconds. The same step must give the same count up and down.
TEST_F(BGMPlayerTest, EachFadeStepTakesItsNumberOfTicksBothWays) {
    struct Case { double step; int ticks; };
    const Case cases[] = {{BGMPlayer::FADECREEP_VERYSLOW, 500}, {BGMPlayer::FADECREEP_SLOW, 250},
                          {BGMPlayer::FADECREEP_QUICK, 50},     {BGMPlayer::FADECREEP_SEMIQUICK, 31},
                          {BGMPlayer::FADECREEP_VERYQUICK, 20}, {BGMPlayer::FADECREEP_CRAZYQUICK, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        BGMPlayer::play(BGMPlayer::TRACK_BGM_1, c.step);
        // A faded start is silent at once, before the first tick, so no burst of full volume is
        // heard.
        EXPECT_EQ(gain(), 0.0);
        EXPECT_EQ(ticksUntil([] { return !fading(); }), c.ticks);
        EXPECT_EQ(gain(), 1.0);
        BGMPlayer::fadeOut(c.step);
        EXPECT_EQ(ticksUntil([] { return !fading(); }), c.ticks);
        EXPECT_EQ(gain(), 0.0) << "the last tick writes exactly 0";
        EXPECT_TRUE(BGMPlayer::sChan->isPlaying()) << "a fade-out keeps the track running";
    }
}

// Alone, the rate is a step: 0.02 takes 50 ticks, and 3500 overshoots to silence in one. With a
// completion it is a time in ms: 3500 / 10 is 350 ticks, and 5 ms still needs one. A missing rate
// or 0 falls back to 20 ticks.
TEST_F(BGMPlayerTest, FadeOutReadsItsRateAsAStepOrWithACompletionAsADuration) {
    int calls = 0;
    bool sawSilenceAndNoTimer = false;
    auto f = core::Callback::fn([&] {
        ++calls;
        // Read inside the call, because the order matters: a completion that starts a new track
        // must find the old fade finished.
        sawSilenceAndNoTimer = gain() == 0.0 && !fading();
    });
    struct Case { std::optional<double> rate; bool withCompletion; int ticks; };
    const Case cases[] = {{std::nullopt, false, 20}, {0.02, false, 50}, {3500, false, 1}, {3500, true, 350},
                          {0.0, false, 20}, {5, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate.value_or(-1) << (c.withCompletion ? " with completion" : ""));
        BGMPlayer::play(BGMPlayer::TRACK_BGM_2);
        calls = 0;
        sawSilenceAndNoTimer = false;
        BGMPlayer::fadeOut(c.rate, c.withCompletion ? f : core::Callback());
        EXPECT_EQ(ticksUntil([] { return !fading(); }), c.ticks);
        EXPECT_EQ(gain(), 0.0);
        // Runs on past the end, so a second call of the completion would be counted.
        tick(20);
        EXPECT_EQ(calls, c.withCompletion ? 1 : 0) << "called once";
        if (c.withCompletion) {
            EXPECT_TRUE(sawSilenceAndNoTimer) << "after a gain of 0 and the timer stopped";
        }
    }
}

// Ten of twenty ticks leave the gain at 0.5. The time given covers just the half that remains:
// 1000 ms is 100 ticks, not 50.
TEST_F(BGMPlayerTest, FadeInFromTheVolumeReachedOverTheGivenTime) {
    BGMPlayer::play(BGMPlayer::TRACK_BGM_1);
    BGMPlayer::fadeOut(BGMPlayer::FADECREEP_VERYQUICK);
    tick(10);
    EXPECT_NEAR(gain(), 0.5, 1e-9);
    BGMPlayer::fadeIn(1000);
    EXPECT_EQ(ticksUntil([] { return !fading(); }), 100);
    EXPECT_EQ(gain(), 1.0);
}

// The wait is length - position - 3500, and nothing is armed unless that is above 0. A length of
// 3501 leaves 1 ms and 3500 leaves none; 60000 at 20000 leaves 36500.
TEST_F(BGMPlayerTest, TheChangeOfTrackIsArmedFromTheLengthAndThePosition) {
    struct Case { int lengthMs; double positionMs; int armedFor; };  // -1: nothing armed
    const Case cases[] = {{60000, 0, 56500}, {3501, 0, 1}, {3500, 0, -1}, {2000, 0, -1}, {60000, 56500, -1},
                          {60000, 20000, 36500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lengthMs << " at " << c.positionMs);
        rec->lengths[BGMPlayer::trackPath(BGMPlayer::TRACK_PUZZLELV)] = c.lengthMs;
        // The length has just changed, and a cached sound could still carry that of the case
        // before.
        platform::Assets::clearSoundCache();
        BGMPlayer::play(BGMPlayer::TRACK_PUZZLELV);
        rec->setPosition(*BGMPlayer::sChan, c.positionMs);
        // Armed again because the position was moved after play; the wait has to be counted from
        // the new one.
        BGMPlayer::startCrossfadeTimer();
        if (c.armedFor < 0) {
            EXPECT_EQ(BGMPlayer::crossfadeTriggerTimer, -1);
            continue;
        }
        // Leaves a change under way. The next case must begin with the flag down again, or its
        // first check fails.
        expectChangeAfter(c.armedFor);
    }
}

// Levels 0, 100, 101 and 401 count as menus and get track 4. They do not use up a turn of the
// rotation, so level 7 still gets track 0 and level 36 the one after it; the order of the rows
// matters.
TEST_F(BGMPlayerTest, TheFollowOnTrackIsTheMenuThemeAtAMenuElseTheRotation) {
    struct Case { int level; std::string next; };
    const Case cases[] = {{0, "assets/bgm/4.ogg"},   {100, "assets/bgm/4.ogg"}, {101, "assets/bgm/4.ogg"},
                          {401, "assets/bgm/4.ogg"}, {7, "assets/bgm/0.ogg"},   {36, "assets/bgm/1.ogg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LiveData::current_level = c.level;
        BGMPlayer::play(BGMPlayer::TRACK_BOSSLV);
        // Counted after play, so the next entry can only be the follow-on track.
        const std::size_t before = rec->plays.size();
        BGMPlayer::startCrossfade();
        EXPECT_EQ(ticksUntil([&] { return rec->plays.size() > before; }), 350) << "a 3500 ms fade-out first";
        EXPECT_EQ(lastTrack(), c.next);
        EXPECT_EQ(BGMPlayer::fadeCreep, BGMPlayer::FADECREEP_VERYSLOW);
        EXPECT_FALSE(BGMPlayer::isCrossfading);
        // The new track comes in with the very slow step, five seconds, and has to be at full
        // volume before the next case starts.
        EXPECT_EQ(ticksUntil([] { return !fading(); }), 500);
    }
}

TEST_F(BGMPlayerTest, ANaturalEndStartsTheChangeOnceAndASecondEndIsIgnored) {
    rec->lengths[BGMPlayer::trackPath(BGMPlayer::TRACK_BGM_3)] = 3000;  // too short to be armed
    BGMPlayer::play(BGMPlayer::TRACK_BGM_3);
    EXPECT_EQ(BGMPlayer::crossfadeTriggerTimer, -1);
    auto first = BGMPlayer::sChan;
    // With no trigger armed, the end of the sound is the only thing that can start the change.
    rec->finish(*first);
    tick();
    EXPECT_TRUE(BGMPlayer::isCrossfading);
    tick(100);
    BGMPlayer::onTrackComplete();  // a "soundComplete" during the change
    // 100 ticks have run and 250 remain of the 350 that 3500 ms take. A restarted fade would need
    // 350 from here.
    EXPECT_EQ(ticksUntil([&] { return BGMPlayer::sChan != first; }), 250) << "the fade was not restarted";
    EXPECT_EQ(rec->plays.size(), 2u);
}

// The factor moves 0.02 per tick: from 1 to 0.3 is 0.7, or 35 ticks, and from 1 to 0.6 is 20. The
// gain is the track's own volume times this factor, so at full volume the two are equal.
TEST_F(BGMPlayerTest, DuckingRampsTheFactorAndReversesFromWhereItIs) {
    BGMPlayer::backgroundMode();
    EXPECT_FALSE(ducking()) << "nothing is playing";
    BGMPlayer::play(BGMPlayer::TRACK_BGM_1);
    struct Case { std::function<void()> call; int ticks; double factor; };
    const Case cases[] = {{[] { BGMPlayer::backgroundMode(); }, 35, 0.3},
                          {[] { BGMPlayer::foregroundMode(); }, 35, 1.0},
                          {[] { BGMPlayer::backgroundMode(0.6); }, 20, 0.6},
                          {[] { BGMPlayer::foregroundMode(); }, 20, 1.0}};
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(ticksUntil([] { return !ducking(); }), c.ticks);
        // Compared exactly: the last tick must land on the target itself, without leftover
        // rounding error.
        EXPECT_EQ(BGMPlayer::universal_m, c.factor);
        EXPECT_EQ(gain(), c.factor);
    }
    BGMPlayer::backgroundMode();
    // Ten ticks take the factor down by 0.2 only, so the way back takes ten as well, not the 35 of
    // a full ramp.
    tick(10);
    EXPECT_NEAR(BGMPlayer::universal_m, 0.8, 1e-9);
    BGMPlayer::foregroundMode();
    EXPECT_EQ(ticksUntil([] { return !ducking(); }), 10);
    EXPECT_EQ(gain(), 1.0);
}

TEST_F(BGMPlayerTest, PlayingWithoutAFadeWhileDuckedIsFullVolumeUntilTheNextTick) {
    BGMPlayer::play(BGMPlayer::TRACK_BGM_1);
    BGMPlayer::backgroundMode();
    // More than the 35 ticks the ramp needs, so the factor has settled at 0.3.
    tick(40);
    BGMPlayer::play(BGMPlayer::TRACK_BGM_2);
    // The new track writes its volume without the factor, which is kept and comes back with the
    // next fade tick: one default step gives 0.95, times 0.3 is 0.285.
    EXPECT_EQ(gain(), 1.0);
    EXPECT_EQ(BGMPlayer::universal_m, 0.3);
    BGMPlayer::fadeOut();
    tick();
    EXPECT_NEAR(gain(), 0.95 * 0.3, 1e-12);
}

// Pausing ends the channel, so the position is saved and a new channel starts from it. The trigger
// is dropped meanwhile, or the change would start in the silence. Afterwards 60000 - 20000 - 3500
// leaves 36500 ms.
TEST_F(BGMPlayerTest, PauseRemembersThePositionAndUnpauseResumesThereWithTheTriggerRearmed) {
    BGMPlayer::play(BGMPlayer::TRACK_BGM_1);
    rec->setPosition(*BGMPlayer::sChan, 20000);
    BGMPlayer::pause();
    EXPECT_FALSE(BGMPlayer::isPlaying);
    EXPECT_EQ(BGMPlayer::pausePos, 20000);
    EXPECT_FALSE(BGMPlayer::sChan->isPlaying());
    EXPECT_EQ(BGMPlayer::crossfadeTriggerTimer, -1);
    BGMPlayer::unpause();
    EXPECT_TRUE(BGMPlayer::isPlaying);
    EXPECT_EQ(rec->plays.back().startMs, 20000);
    expectChangeAfter(36500);  // counted from the new position
}

// Unpausing starts a channel of its own, although the change has already started one. The earlier
// one must be stopped and lose its listener, or two tracks would sound and its end would set off
// another change.
TEST_F(BGMPlayerTest, AChangeOfTrackCompletingWhilePausedLeavesOneStream) {
    BGMPlayer::play(BGMPlayer::TRACK_BOSSLV);
    BGMPlayer::startCrossfade();
    BGMPlayer::pause();
    tick(350);  // the fade goes on while paused, and the next track starts
    EXPECT_EQ(lastTrack(), "assets/bgm/0.ogg");
    // Kept here because unpause replaces sChan, and the old channel is examined afterwards.
    auto followOn = BGMPlayer::sChan;
    BGMPlayer::unpause();
    EXPECT_EQ(rec->sounding(), 1);
    EXPECT_FALSE(followOn->isPlaying());
    EXPECT_FALSE(followOn->hasEventListener(platform::audio::SoundChannel::SOUND_COMPLETE));
    EXPECT_EQ(rec->music(), BGMPlayer::sChan);
    EXPECT_TRUE(BGMPlayer::sChan->hasEventListener(platform::audio::SoundChannel::SOUND_COMPLETE));
}

TEST_F(BGMPlayerTest, WithTheMusicMutedNothingPlaysAndFadeOutCompletesAtOnce) {
    BGMPlayer::play(BGMPlayer::TRACK_INTRO);
    // Paused before muting, so isPlaying starts out false and a muted unpause that did anything
    // would show.
    BGMPlayer::pause();
    LiveData::music_muted = true;
    int completions = 0;
    const std::vector<std::function<void()>> calls = {
        [] { BGMPlayer::play(BGMPlayer::TRACK_VICTORY); },
        [] { BGMPlayer::play(-1, BGMPlayer::FADECREEP_SLOW); },
        [&] { BGMPlayer::fadeOut(3500, core::Callback::fn([&] { ++completions; })); },
        [] { BGMPlayer::backgroundMode(); },
        [] { BGMPlayer::foregroundMode(); },
        [] { BGMPlayer::unpause(); },
        [] { BGMPlayer::pause(); }};
    const std::size_t plays = rec->plays.size();
    for (const auto& call : calls) call();
    // Gives any timer that a call wrongly started the chance to play something.
    tick(5);
    EXPECT_EQ(rec->plays.size(), plays);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(BGMPlayer::lastPlayedId, BGMPlayer::TRACK_INTRO);
    EXPECT_FALSE(ducking());
    EXPECT_FALSE(BGMPlayer::isPlaying);
}

TEST_F(BGMPlayerTest, StopPutsEveryVolumeBackToOneAndKeepsTheLastTrack) {
    BGMPlayer::play(BGMPlayer::TRACK_BGM_2);
    BGMPlayer::backgroundMode();
    BGMPlayer::fadeOut();
    // Both ramps are still on their way, at 8 of 35 and 8 of 20 ticks, so stop has to undo
    // half-finished values and not just end states.
    tick(8);
    BGMPlayer::stop();
    EXPECT_EQ(BGMPlayer::setVolume, 1.0);
    EXPECT_EQ(BGMPlayer::universal_m, 1.0);
    EXPECT_EQ(BGMPlayer::to_universal_m, 1.0);
    EXPECT_EQ(gain(), 1.0);
    EXPECT_FALSE(BGMPlayer::currPlaying);
    EXPECT_EQ(rec->sounding(), 0);
    EXPECT_EQ(BGMPlayer::lastPlayedId, BGMPlayer::TRACK_BGM_2);
    // Forgetting the last track is a separate step; stop alone keeps it.
    BGMPlayer::blankLastPlayed();
    EXPECT_EQ(BGMPlayer::lastPlayedId, -1);
}

// Without a channel there is no position to count from and no end to hear, so no trigger is armed.
// The player still counts as playing, and pause and unpause must cope with the empty sChan.
TEST_F(BGMPlayerTest, ASoundWithoutAChannelPlaysOnWithoutAChangeOfTrack) {
    rec->refuseChannels = true;
    BGMPlayer::play(BGMPlayer::TRACK_BGM_1);
    EXPECT_TRUE(BGMPlayer::isPlaying);
    EXPECT_FALSE(BGMPlayer::sChan);
    EXPECT_EQ(BGMPlayer::crossfadeTriggerTimer, -1);
    BGMPlayer::pause();
    BGMPlayer::unpause();
    EXPECT_EQ(BGMPlayer::crossfadeTriggerTimer, -1);
}

// Track -1 asks for the next of three in turn. The fourth play has wrapped round to track 0, so
// the one due after the restart is track 1.
TEST_F(BGMPlayerTest, TheRotationCyclesAndCarriesOnAfterARestart) {
    for (const char* expected : {"assets/bgm/0.ogg", "assets/bgm/1.ogg", "assets/bgm/2.ogg", "assets/bgm/0.ogg"}) {
        BGMPlayer::play(-1);
        EXPECT_EQ(lastTrack(), expected);
    }
    // Clears the player's own state; together with the release below, only the saved profile can
    // tell which track is next.
    BGMPlayer::reset();
    gridvale::util::DataStore::release();  // a fresh start reads the profile from disk
    BGMPlayer::play(-1);
    EXPECT_EQ(lastTrack(), "assets/bgm/1.ogg");
}

TEST_F(BGMPlayerTest, PlayCanBeHandedToADelayedHubCallWithItsArguments) {
    // The event hub is shared by the whole process, so anything an earlier test left there is
    // cleared before it is set up.
    kv::ol::vor::core::KvEvtKingpin::reset();
    Oper::Destroy();
    auto starling = std::make_unique<platform::Starling>();
    Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
    Oper::initKvEvtKingpin();
    gridvale::events::GameEventClasses::registerAll();
    // The delay is in ms while advanceTime takes seconds: 0.19 is just short of 200 ms, and 0.02
    // more passes it. The list holds the track alone, so play runs without a fade and the gain is
    // 1 at once.
    Oper::evtOnceTimed(nullptr, BGMPlayer::playFn(), 200,
                       std::make_shared<core::List>(core::List{core::Value(BGMPlayer::TRACK_VICTORY)}));
    starling->advanceTime(0.19);
    EXPECT_TRUE(rec->plays.empty());
    starling->advanceTime(0.02);
    EXPECT_EQ(lastTrack(), "assets/bgm/6.ogg");
    EXPECT_EQ(gain(), 1.0);
    kv::ol::vor::core::KvEvtKingpin::reset();
    Oper::Destroy();
}

}  // namespace
