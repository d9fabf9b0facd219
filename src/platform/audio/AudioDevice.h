#pragma once
// The audio device: the back end over SDL_mixer, and the one place where
// SDL_mixer is called.
//
// - The device opens on first need (44.1 kHz, 16-bit, stereo); SDL_mixer
//   itself is loaded then (kMixerLibrary), not with the program. `prepare`
//   (once the first frame is on screen) loads it and opens the device on a
//   thread of its own, beside the frames; the first need then takes the
//   open device over, waiting only for what is left of it, and nothing
//   reaches the mixer before. When either cannot be had, one log line says
//   so and the game runs silent: every call still works, and starting a
//   sound gives no channel.
// - Effects play on a fixed pool of `kVoices` voices; when every voice is
//   busy, the effect that started first is stopped and its voice reused.
// - One music stream plays at a time; starting another stops the first.
// - Music and effects have separate gains: the music gain scales the stream
//   only, an effect plays at its own channel volume and nothing else.
// - The mixer's thread only records that a sound ended; `deliver` sends
//   "soundComplete" on the main thread.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioBackEnd.h"

namespace platform::audio {

class AudioDevice : public AudioBackEnd {
public:
    static constexpr int kVoices = 16;
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

    static std::shared_ptr<AudioDevice> device();
    AudioDevice();
    // Closes the device first, so that the mixer's thread never sees a play
    // that is gone (also at the end of the program).
    ~AudioDevice() override;

    // Starts opening the device off the main thread.
    void prepare() override;
    // Opens the device on first call; false (and silent) when there is none.
    bool open();
    bool isOpen() const { return open_; }
    // Effect voices in use.
    int busyVoices();
    // The decoder's own length of a music stream.
    static double streamLengthMs(void* stream);

    void* decode(std::string_view bytes, bool music) override;
    void release(void* handle, bool music) override;
    std::span<const std::int16_t> samples(const void* handle) override;
    bool start(const Sound& sound, void* handle, const std::shared_ptr<SoundChannel>& channel, int loops) override;
    void stop(SoundChannel& channel) override;
    double positionMs(const SoundChannel& channel) override;
    bool isPlaying(const SoundChannel& channel) override;
    void applyTransform(const SoundChannel& channel) override;
    void setMusicGain(double gain) override;
    void stopMusic() override;
    void suspend() override;
    void resume() override;
    bool suspended() const override { return suspended_; }
    void deliver() override;
    // Closes the device; the next use opens it again.
    void shutdown() override;
    // Closes the device and forgets the cached sounds; the next use loads
    // this library in place of kMixerLibrary (empty: that one again).
    static void useMixerLibraryForTests(const std::string& name);
    void track(Sound* sound) override { sounds_.insert(sound); }
    void untrack(Sound* sound) override { sounds_.erase(sound); }

private:
    bool startEffect(void* effect, const std::shared_ptr<SoundChannel>& channel, int loops);
    bool startMusic(void* stream, const std::shared_ptr<SoundChannel>& channel, int loops);
    void applyMusicVolume();
    void reap();

    struct Opening;
    std::unique_ptr<Opening> opening_;  // being opened by `prepare`'s thread
    bool tried_ = false;
    bool open_ = false;
    bool suspended_ = false;
    double musicGain_ = 1.0;
    std::uint64_t serial_ = 0;
    std::array<std::shared_ptr<SoundChannel>, kVoices> voices_{};
    std::shared_ptr<SoundChannel> music_;
    std::vector<std::shared_ptr<SoundChannel>> ended_;  // waiting for delivery
    std::set<Sound*> sounds_;
};

}  // namespace platform::audio
