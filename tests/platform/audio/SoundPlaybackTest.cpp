// Real playback through SDL_mixer on SDL's silent "dummy" audio driver:
// positions, natural ends reaching their listeners on the main thread, the
// voice pool, music apart from effects, suspension, and a machine without
// an audio device or without the mixer library.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Callback.h"
#include "core/Log.h"
#include "platform/app/Assets.h"
#include "platform/app/HelperThread.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/AudioTestSupport.h"

namespace {

using platform::Assets;
using platform::audio::AudioDevice;
using platform::audio::AudioManager;
using platform::audio::SoundChannel;
using platform::audio::SoundMixer;
using platform::audio::SoundTransform;

class SoundPlayback : public gridvale::test::AudioDeviceTest {};

struct Completions {
    int count = 0;
    std::thread::id thread;
    core::Callback listener() {
        return core::Callback::fn([this]() {
            ++count;
            thread = std::this_thread::get_id();
        });
    }
};

TEST_F(SoundPlayback, MusicStartsWhereAskedAndHoldsItsPositionOnceStopped) {
    auto track = Assets::getSound("assets/bgm/0.ogg");
    ASSERT_TRUE(track);
    EXPECT_EQ(track, Assets::getSound("assets/bgm/0.ogg"));
    auto ch = track->play(30000);
    ASSERT_TRUE(ch);
    EXPECT_TRUE(ch->isMusic());
    waitMs(250, true);
    const double at = ch->position();
    EXPECT_GE(at, 30000);
    EXPECT_LT(at, 32000);
    Completions done;
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, done.listener());
    ch->stop();
    const double stopped = ch->position();
    EXPECT_FALSE(ch->isPlaying());
    waitMs(150, true);
    EXPECT_EQ(ch->position(), stopped);
    EXPECT_EQ(done.count, 0) << "a stopped sound does not report completion";
}

TEST_F(SoundPlayback, ANaturalEndReachesItsListenerOnTheMainThreadInTheFrameLoop) {
    struct Case { const char* path; double fromEndMs; };
    const Case cases[] = {{"assets/sfx/common_placed.ogg", -1}, {"assets/bgm/6.ogg", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto sound = Assets::getSound(c.path);
        ASSERT_TRUE(sound);
        ASSERT_GT(sound->length(), 0);
        const double start = c.fromEndMs < 0 ? 0 : sound->length() - c.fromEndMs;
        auto ch = sound->play(start);
        ASSERT_TRUE(ch);
        Completions done;
        ch->addEventListener(SoundChannel::SOUND_COMPLETE, done.listener());
        // Without the frame loop the end is only recorded.
        waitMs(static_cast<int>(sound->length() - start) + 400, false);
        EXPECT_EQ(done.count, 0);
        EXPECT_FALSE(ch->isPlaying());
        AudioManager::update();
        EXPECT_EQ(done.count, 1);
        EXPECT_EQ(done.thread, std::this_thread::get_id());
        EXPECT_EQ(ch->position(), sound->length());
        AudioManager::update();
        EXPECT_EQ(done.count, 1) << "delivered once";
    }
}

TEST_F(SoundPlayback, EffectsOverlapOnAFixedPoolAndTheOldestGivesWay) {
    auto effect = Assets::getSound("assets/sfx/common_hailstorm.ogg");
    ASSERT_TRUE(effect);
    std::vector<std::shared_ptr<SoundChannel>> chans;
    std::vector<Completions> done(AudioDevice::kVoices + 4);
    for (int i = 0; i < AudioDevice::kVoices + 4; ++i) {
        auto ch = effect->play();
        ASSERT_TRUE(ch) << i;
        ch->addEventListener(SoundChannel::SOUND_COMPLETE, done[i].listener());
        chans.push_back(ch);
    }
    EXPECT_EQ(AudioDevice::device()->busyVoices(), AudioDevice::kVoices);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(chans[i]->isPlaying()) << i;
    for (int i = 4; i < AudioDevice::kVoices + 4; ++i) EXPECT_TRUE(chans[i]->isPlaying()) << i;

    // The music starting, stopping and going silent leaves the effects alone.
    auto track = Assets::getSound("assets/bgm/1.ogg");
    ASSERT_TRUE(track->play());
    SoundMixer::setSoundTransform(SoundTransform(0));
    SoundMixer::stopAll();
    for (int i = 4; i < AudioDevice::kVoices + 4; ++i) EXPECT_TRUE(chans[i]->isPlaying()) << i;

    // Every voice still playing ends; their ends may reach the frame loop in
    // any order.
    waitMs(effect->length() + 500, true, [&] {
        for (int i = 4; i < AudioDevice::kVoices + 4; ++i)
            if (done[i].count == 0) return false;
        return true;
    });
    for (int i = 0; i < 4; ++i) EXPECT_EQ(done[i].count, 0) << i;
    for (int i = 4; i < AudioDevice::kVoices + 4; ++i) EXPECT_EQ(done[i].count, 1) << i;
    EXPECT_EQ(AudioDevice::device()->busyVoices(), 0);
}

TEST_F(SoundPlayback, OneMusicStreamAtATime) {
    auto a = Assets::getSound("assets/bgm/2.ogg")->play();
    auto b = Assets::getSound("assets/bgm/4.ogg")->play();
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(SoundPlayback, SuspensionHoldsEverySoundWhereItIs) {
    auto ch = Assets::getSound("assets/bgm/7.ogg")->play(1000);
    ASSERT_TRUE(ch);
    waitMs(150, true);
    AudioManager::suspend();
    const double held = ch->position();
    waitMs(300, true);
    EXPECT_NEAR(ch->position(), held, 60);
    AudioManager::resume();
    waitMs(300, true);
    EXPECT_GT(ch->position(), held + 150);
}

// Every call works and nothing sounds; `cause` sets up what is missing.
// One log line, holding `said`, tells why.
void expectSilentGame(const std::function<void()>& cause, const std::string& said) {
    std::vector<std::string> lines;
    core::Log::setSink([&](core::Log::Level, std::string_view m) { lines.emplace_back(m); });
    cause();
    auto effect = Assets::getSound("assets/sfx/common_placed.ogg");
    auto track = Assets::getSound("assets/bgm/0.ogg");
    ASSERT_TRUE(effect && track);
    EXPECT_GT(effect->length(), 0);
    EXPECT_GT(track->length(), 60000);
    EXPECT_FALSE(effect->play());
    EXPECT_FALSE(track->play(500));
    SoundMixer::setSoundTransform(SoundTransform(0.5));
    SoundMixer::stopAll();
    AudioManager::suspend();
    AudioManager::resume();
    AudioManager::update();
    EXPECT_FALSE(effect->play());
    core::Log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(said), std::string::npos) << lines[0];
    EXPECT_FALSE(Assets::getSound("assets/sfx/no_such_sound.ogg"));
    EXPECT_FALSE(Assets::getSound("assets/data/waves.xml"));
}

TEST_F(SoundPlayback, WithoutAnAudioDeviceEverythingWorksSilently) {
    expectSilentGame([this] { useDriver("no-such-driver"); }, "no sound device");
}

// The mixer library is loaded when the device first opens: without it the
// game runs silent as it does without a device, and once it is there again
// the device opens and plays.
TEST_F(SoundPlayback, WithoutTheMixerLibraryEverythingWorksSilently) {
    expectSilentGame([] { AudioDevice::useMixerLibraryForTests("libgridvale-no-such-mixer.so.0"); },
                     "cannot load the sound mixer (");
    AudioDevice::useMixerLibraryForTests("");
    auto effect = Assets::getSound("assets/sfx/common_placed.ogg");
    ASSERT_TRUE(effect);
    auto ch = effect->play();
    ASSERT_TRUE(ch) << "the mixer loads again";
    EXPECT_TRUE(AudioDevice::device()->isOpen());
    EXPECT_EQ(AudioDevice::device()->busyVoices(), 1);
}

}  // namespace

// Opened ahead (the game does it once its first frame is on screen), the
// device comes up on a thread of its own: the first sound takes it over as
// it stands, whatever was asked of the mixer before it applies, a device
// that cannot be had says so once on the main thread, and one closed while
// still opening closes whole. Where no thread can be made for the opening,
// the first sound opens the device on the main thread.
TEST_F(SoundPlayback, ADeviceOpenedAheadIsTheOneTheFirstSoundFinds) {
    struct Case {
        const char* what;
        std::function<void()> before;  // between opening ahead and the first sound
        bool sounds;
        const char* said;  // the one log line, if any
        bool noThread = false;
    };
    const std::vector<Case> cases = {
        {"played", [] {}, true, nullptr},
        {"suspended first", [] { AudioManager::suspend(); }, true, nullptr},
        {"closed while opening", [] { AudioManager::shutdown(); }, true, nullptr},
        {"without the mixer library",
         [] {}, false, "cannot load the sound mixer ("},
        {"without a thread to open it", [] {}, true,
         "Cannot start the thread that opens the sound device (Resource temporarily unavailable); it is opened on "
         "the main thread at the first sound",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<platform::HelperThread::ForTests::NoThreads> noThreads;
        if (c.noThread) noThreads.emplace();
        const bool noMixer = !c.sounds;
        if (noMixer) AudioDevice::useMixerLibraryForTests("libgridvale-no-such-mixer.so.0");
        std::vector<std::string> lines;
        std::vector<std::thread::id> threads;
        core::Log::setSink([&](core::Log::Level, std::string_view m) {
            lines.emplace_back(m);
            threads.push_back(std::this_thread::get_id());
        });
        AudioManager::prepare();
        c.before();
        auto track = Assets::getSound("assets/bgm/3.ogg");
        ASSERT_TRUE(track);
        auto ch = track->play(2000);
        core::Log::setSink(nullptr);
        EXPECT_EQ(static_cast<bool>(ch), c.sounds);
        EXPECT_EQ(AudioDevice::device()->isOpen(), c.sounds);
        if (c.said) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
        for (const auto& t : threads) EXPECT_EQ(t, std::this_thread::get_id()) << "logged off the main thread";
        if (ch && AudioManager::isSuspended()) {
            // The device came up paused: the play holds until resumed.
            waitMs(200, true);
            EXPECT_NEAR(ch->position(), 2000, 60);
            AudioManager::resume();
        }
        if (ch) {
            waitMs(250, true);
            EXPECT_GT(ch->position(), 2100) << "it plays";
        }
        if (noMixer) AudioDevice::useMixerLibraryForTests("");
        AudioManager::shutdown();
    }
}
