#pragma once
// A clean audio device per test: the named SDL audio driver, every sound
// and the device closed again afterwards, the music gain back at 1.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/audio/AudioManager.h"
#include "platform/audio/SoundMixer.h"

namespace gridvale::test {

class AudioDeviceTest : public ::testing::Test {
protected:
    // Runs with this SDL audio driver ("dummy" unless a test says otherwise).
    void useDriver(const std::string& driver) {
        platform::audio::AudioManager::shutdown();
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    }
    void SetUp() override {
        const char* d = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = d ? d : "";
        useDriver("dummy");
        // Whatever a test before this one left: the device awake, full volume.
        platform::audio::AudioManager::resume();
        platform::audio::SoundMixer::setSoundTransform(platform::audio::SoundTransform());
    }
    void TearDown() override {
        platform::audio::AudioManager::resume();
        platform::audio::AudioManager::shutdown();
        platform::audio::SoundMixer::setSoundTransform(platform::audio::SoundTransform());
        if (savedDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    }
    // Real time passes (the device plays); the frame loop's audio step runs
    // every few milliseconds when `frames` is set. Stops early once `done`.
    static void waitMs(int ms, bool frames, const std::function<bool()>& done = nullptr) {
        const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
        while (SDL_GetTicks64() < end) {
            if (frames) platform::audio::AudioManager::update();
            if (done && done()) return;
            SDL_Delay(4);
        }
    }

private:
    std::string savedDriver_;
};

}  // namespace gridvale::test
