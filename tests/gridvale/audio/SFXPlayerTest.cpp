// The sound effects: what each source and variant plays (against the
// recording sound back end, so the file names are checked against what the
// game embeds), the missing-sound trace, the mute setting, effects that
// overlap, the voice pool on the real mixer, and effects untouched by the
// music.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Oper.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/audio/SFXProcessorMP3.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/SFXTypes.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/display/indicative/StatusAnim.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Unit.h"
#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/events/EventDispatcher.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

namespace {

using gridvale::audio::BGMPlayer;
using gridvale::audio::SFXPlayer;
using gridvale::data::LiveData;
using gridvale::data::SFXTypes;
using gridvale::data::StatusTypes;
using platform::audio::AudioBackEnd;
using platform::audio::RecordingAudio;

// Routes SFXPlayer to a RecordingAudio back end, so that a call ends up as entries in rec->plays
// and as trace lines in traces instead of as sound. A test calls the player, then reads the
// outcome through played() and tracedMissing(). The back end and the trace output are shared by
// the whole process, so TearDown has to take them out again before the next test.
class SFXPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<RecordingAudio>();
        AudioBackEnd::install(rec);
        LiveData::sfx_muted = false;
        LiveData::music_muted = false;
        savedNoTrace_ = Oper::noTrace;
        // Tracing must be on, since a missing sound is seen here only as a trace line. The earlier
        // setting is kept so that TearDown can put it back.
        Oper::noTrace = false;
        // The callback holds a pointer to this fixture, so it must not stay registered once the
        // fixture is gone; TearDown clears it first.
        Oper::registerOutput([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        Oper::registerOutput(nullptr);
        Oper::noTrace = savedNoTrace_;
        // The music is reset while the recording back end is still in place, because a test may
        // leave a track playing on it.
        BGMPlayer::reset();
        AudioBackEnd::install(nullptr);
        platform::Timers::reset();
        LiveData::sfx_muted = false;
    }
    // Leaves out music entries, so a test that also runs BGMPlayer can compare the effects alone,
    // in the order they were started.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& p : rec->plays)
            if (!p.music) out.push_back(p.path);
        return out;
    }
    // The name has to follow the marker directly: "_pre_action" does not match a trace about
    // "units_THF_pre_action". A longer name that merely begins with the given one does match.
    bool tracedMissing(const std::string& name) const {
        for (const auto& t : traces)
            if (t.find("-----------------------------------------------------> MISSING SOUND!! " + name) !=
                std::string::npos)
                return true;
        return false;
    }

    std::shared_ptr<RecordingAudio> rec;
    std::vector<std::string> traces;

private:
    bool savedNoTrace_ = true;
};

TEST_F(SFXPlayerTest, EachSourceAndVariantPlaysItsSoundOrNothing) {
    auto striker = std::make_shared<gridvale::entities::AStriker>();
    striker->abbr = "WZD";
    auto variantEnemy = std::make_shared<gridvale::entities::Enemy>();
    variantEnemy->abbr = "GOBLIN_BLUE";
    // With both names set, the expected file is enemies_GOBLIN_pre_action, so altAbbr takes the
    // place of abbr for an enemy.
    variantEnemy->altAbbr = "GOBLIN";
    auto enemy = std::make_shared<gridvale::entities::Enemy>();
    enemy->abbr = "ORC";
    auto speck = std::make_shared<gridvale::entities::Unit>();
    speck->abbr = "THF";
    auto popUp = std::make_shared<gridvale::display::indicative::StatusAnim>();
    // An object that is none of the known sources has no name to offer, so the name looked up is
    // the bare suffix "_pre_action", which is traced as missing.
    auto other = std::make_shared<platform::EventDispatcher>();

    struct Case {
        const char* what;
        core::Value source;
        // An empty variant is not an error: a plain name is then looked up as it stands, as with
        // variant 0, and an enemy falls back to its pre_action sound.
        std::optional<int> variant;
        const char* plays;    // nullptr: nothing
        const char* missing;  // the name traced as missing, if any
    };
    const Case cases[] = {
        {"common name", core::Value("placed"), SFXPlayer::TYPE_COMMON, "common_placed", nullptr},
        {"plain name", core::Value("placed"), std::nullopt, nullptr, "placed"},
        {"plain name, variant 0", core::Value("placed"), 0, nullptr, "placed"},
        {"full name", core::Value("common_merged_3"), std::nullopt, "common_merged_3", nullptr},
        {"none as common", core::Value("none"), SFXPlayer::TYPE_COMMON, nullptr, nullptr},
        {"none", core::Value("none"), std::nullopt, nullptr, nullptr},
        {"status as text", core::Value("StatusAnim"), StatusTypes::FROZEN, "statuses_FROZEN", nullptr},
        {"status pop-up", core::Value(popUp), StatusTypes::TURNCOUNT_PLUS_1, "statuses_TURNCOUNT_PLUS_1", nullptr},
        {"striker launch", core::Value(striker), SFXTypes::STRIKER_CREATED, "strikers_WZD_created", nullptr},
        {"striker hit", core::Value(striker), SFXTypes::STRIKER_STRUCK, "strikers_WZD_hit", nullptr},
        {"enemy variant", core::Value(variantEnemy), SFXTypes::PRE_ACTION, "enemies_GOBLIN_pre_action", nullptr},
        {"enemy", core::Value(enemy), std::nullopt, "enemies_ORC_pre_action", nullptr},
        {"speck", core::Value(speck), SFXTypes::PRE_ACTION, "units_THF_pre_action", nullptr},
        {"speck, no such kind of sound", core::Value(speck), SFXTypes::STRIKER_STRUCK, nullptr, "units_THF_hit"},
        {"another object", core::Value(other), SFXTypes::PRE_ACTION, nullptr, "_pre_action"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are emptied for each case, so the expectations below see the outcome of a
        // single call.
        rec->plays.clear();
        traces.clear();
        SFXPlayer::play(c.source, c.variant);
        if (c.plays) {
            // Being fatal, this check also guards the plays[0] read below, which would be out of
            // range if nothing had played.
            ASSERT_EQ(played(), std::vector<std::string>{std::string("assets/sfx/") + c.plays + ".ogg"});
            EXPECT_EQ(rec->plays[0].transform.volume, 0.5) << "effects play at half volume";
        } else {
            EXPECT_TRUE(played().empty());
        }
        // A case with no missing name must leave no trace at all, so "none" has to be silent in
        // both ways: no sound and no complaint.
        if (c.missing)
            EXPECT_TRUE(tracedMissing(c.missing)) << c.missing;
        else
            EXPECT_TRUE(traces.empty());
    }

    // The second call would trace a missing sound if effects were on, as the "plain name" case
    // shows. Muting therefore has to stop the lookup's trace as well as the sound.
    LiveData::sfx_muted = true;
    rec->plays.clear();
    traces.clear();
    SFXPlayer::play(core::Value("placed"), SFXPlayer::TYPE_COMMON);
    SFXPlayer::play(core::Value("placed"));
    SFXPlayer::play(core::Value(speck));
    EXPECT_TRUE(played().empty()) << "muted";
    EXPECT_TRUE(traces.empty()) << "muted";
}

TEST_F(SFXPlayerTest, TheProfileAndDelayedCallsPlayThroughTheFrontEnd) {
    SFXPlayer::hookIntoProfile();
    gridvale::data::StoredData::sfxPlayerPlay("statuses_PLUSHP");
    // The argument list stands for play's two parameters in order, source then variant, so
    // "star_2" with TYPE_COMMON gives common_star_2.
    SFXPlayer::playFn().call({core::Value("star_2"), core::Value(SFXPlayer::TYPE_COMMON)});
    EXPECT_EQ(played(), (std::vector<std::string>{"assets/sfx/statuses_PLUSHP.ogg", "assets/sfx/common_star_2.ogg"}));
    // The hook is a static that TearDown does not touch, so it is cleared here to keep later tests
    // from playing through it.
    gridvale::data::StoredData::sfxPlayerPlay = nullptr;
}

TEST_F(SFXPlayerTest, EffectsOverlapAndGoOnThroughEverythingTheMusicDoes) {
    // With the virtual clock the fade moves only when the loop below advances time, so its length
    // does not depend on the machine.
    platform::Clock::setVirtual(true);
    platform::Timers::reset();
    BGMPlayer::play(BGMPlayer::TRACK_BGM_1);
    SFXPlayer::play(core::Value("hailstorm"), SFXPlayer::TYPE_COMMON);
    SFXPlayer::play(core::Value("placed"), SFXPlayer::TYPE_COMMON);  // the same frame
    ASSERT_EQ(played().size(), 2u);
    std::vector<std::shared_ptr<platform::audio::SoundChannel>> effects;
    for (const auto& p : rec->plays)
        if (!p.music) effects.push_back(p.channel.lock());
    // Checks three things for each effect: its channel still exists, it is playing, and its own
    // volume is still 0.5. The last would catch music ducking or fading that was applied to the
    // effect channels.
    auto stillSounding = [&] {
        for (const auto& e : effects)
            if (!e || !e->isPlaying() || e->soundTransform().volume != 0.5) return false;
        return true;
    };
    EXPECT_TRUE(stillSounding()) << "neither cuts the other";
    BGMPlayer::backgroundMode();
    BGMPlayer::fadeOut();
    // Forty steps of 10 ms make 400 ms, enough for the fade to reach 0, which the volume check
    // after the loop confirms.
    for (int i = 0; i < 40; ++i) {
        platform::Clock::advanceMs(10);
        platform::Timers::update(platform::Clock::nowMs());
    }
    EXPECT_EQ(platform::audio::SoundMixer::soundTransform().volume, 0.0);
    EXPECT_TRUE(stillSounding()) << "through a fade and ducking";
    BGMPlayer::stop();
    EXPECT_TRUE(stillSounding()) << "through stop";
    BGMPlayer::play(BGMPlayer::TRACK_BGM_2);
    EXPECT_TRUE(stillSounding()) << "through a new track";
    // Two effects and the new track make three; a first track still sounding would make four.
    EXPECT_EQ(rec->sounding(), 3);
}

// Uses the audio device's fixture instead of SFXPlayerTest, so the effects take up real mixer
// voices and busyVoices() can be counted.
class SFXPlayerOnTheMixer : public gridvale::test::AudioDeviceTest {};

TEST_F(SFXPlayerOnTheMixer, MoreEffectsAtOnceThanVoicesKeepTheNewest) {
    // SFXPlayerTest's SetUp does not run for this fixture, so the mute flag has to be cleared
    // here.
    LiveData::sfx_muted = false;
    auto device = platform::audio::AudioDevice::device();
    // Starts five more effects than there are voices. The extra ones must reuse voices, so the
    // busy count stops at kVoices.
    for (int i = 0; i < platform::audio::AudioDevice::kVoices + 5; ++i)
        SFXPlayer::play(core::Value("hailstorm"), SFXPlayer::TYPE_COMMON);
    EXPECT_EQ(device->busyVoices(), platform::audio::AudioDevice::kVoices);
    SFXPlayer::play(core::Value("placed"), SFXPlayer::TYPE_COMMON);
    EXPECT_EQ(device->busyVoices(), platform::audio::AudioDevice::kVoices) << "the oldest gave way";
}

}  // namespace
