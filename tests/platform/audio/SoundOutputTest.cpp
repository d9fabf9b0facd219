// What reaches the speaker, read back from SDL's "disk" audio driver, which
// writes the mixer's output (16-bit stereo, 44.1 kHz) to a file: a playing
// track is audible; music faded to silence or stopped is silent while an
// effect still sounds.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/Assets.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/AudioTestSupport.h"

namespace {

using platform::Assets;
using platform::audio::SoundMixer;
using platform::audio::SoundTransform;

constexpr std::uintmax_t kBytesPerMs = 44100 * 4 / 1000;

class SoundOutput : public gridvale::test::AudioDeviceTest {
protected:
    void SetUp() override {
        AudioDeviceTest::SetUp();
        file_ = (std::filesystem::temp_directory_path() / ("gridvale-audio-" + std::to_string(getpid()) + ".raw")).string();
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        useDriver("disk");
    }
    void TearDown() override {
        AudioDeviceTest::TearDown();
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file_);
    }
    std::uintmax_t written() const {
        std::error_code ec;
        auto n = std::filesystem::file_size(file_, ec);
        return ec ? 0 : n;
    }
    // Runs a phase of `ms` milliseconds; returns the byte range written in
    // its middle (away from the moments where things changed).
    std::pair<std::uintmax_t, std::uintmax_t> phase(int ms) {
        waitMs(120, true);
        const auto from = written();
        waitMs(ms, true);
        return {from, written()};
    }
    // RMS level in dBFS of the samples written in [from, to).
    double levelDb(std::pair<std::uintmax_t, std::uintmax_t> range) const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<std::int16_t> s((range.second - range.first) / 2);
        in.seekg(static_cast<std::streamoff>(range.first & ~std::uintmax_t{3}));
        in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
        s.resize(static_cast<std::size_t>(in.gcount() / 2));
        if (s.empty()) return -200;
        double sum = 0;
        for (auto v : s) sum += static_cast<double>(v) * v;
        const double rms = std::sqrt(sum / s.size()) / 32768.0;
        return rms > 0 ? 20 * std::log10(rms) : -200;
    }

    std::string file_;
};

TEST_F(SoundOutput, TheMusicIsHeardAndSilencedApartFromTheEffects) {
    auto track = Assets::getSound("assets/bgm/0.ogg");
    auto effect = Assets::getSound("assets/sfx/common_hailstorm.ogg");
    ASSERT_TRUE(track && effect);
    auto music = track->play(20000);
    ASSERT_TRUE(music) << "the disk driver gives a device";

    const auto playing = phase(300);
    SoundMixer::setSoundTransform(SoundTransform(0));  // the end of a fade-out
    const auto faded = phase(300);
    ASSERT_TRUE(effect->play(0, 0, SoundTransform(0.5)));
    const auto fadedWithEffect = phase(300);
    SoundMixer::setSoundTransform(SoundTransform(1));
    SoundMixer::stopAll();  // the music stopped, the effect goes on
    ASSERT_TRUE(effect->play(0, 0, SoundTransform(0.5)));
    const auto stoppedWithEffect = phase(300);
    waitMs(effect->length() + 200, true);
    const auto silent = phase(200);

    ASSERT_GT(playing.second - playing.first, 100 * kBytesPerMs) << "the driver writes as it plays";
    EXPECT_GT(levelDb(playing), -35);
    EXPECT_LT(levelDb(faded), -90);
    EXPECT_GT(levelDb(fadedWithEffect), -40);
    EXPECT_GT(levelDb(stoppedWithEffect), -40);
    EXPECT_LT(levelDb(silent), -90);
    EXPECT_FALSE(music->isPlaying());
}

}  // namespace
