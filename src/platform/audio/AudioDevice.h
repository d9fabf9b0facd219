#pragma once
// The one place where SDL_mixer is called: the output device, the pool of
// effect voices and the one music stream.
//
// - The device opens on first need (44.1 kHz, 16-bit, stereo). When it
//   cannot be opened, one log line says so and the game runs silent: every
//   call still works, and starting a sound gives no channel.
// - Effects play on a fixed pool of `kVoices` voices; when every voice is
//   busy, the effect that started first is stopped and its voice reused.
// - One music stream plays at a time; starting another stops the first.
// - Music and effects have separate gains: the music gain scales the stream
//   only, an effect plays at its own channel volume and nothing else.
// - The mixer's thread only records that a sound ended. `deliver()`, run on
//   the main thread from the frame loop, sends "soundComplete" for every
//   sound that ended by itself (not for one that was stopped).

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/SoundTransform.h"

namespace platform::audio {

class Sound;
class SoundChannel;

// What the mixer's thread and the main thread share about one play.
struct Playback {
    bool music = false;
    int voice = -1;
    double startMs = 0;
    double lengthMs = 0;
    int loops = 0;
    const void* source = nullptr;             // the decoded effect or the stream it plays
    std::uint64_t serial = 0;                 // start order, for the voice pool
    std::atomic<std::uint64_t> bytesMixed{0};  // effects: counted by the mixer's thread
    std::atomic<bool> ended{false};            // set by the mixer's thread
    bool stopped = false;                      // stopped from the game: no "soundComplete"
    double frozenMs = -1;                      // position once it no longer plays
    void* offsetChunk = nullptr;               // an effect started past its beginning
};

class AudioDevice {
public:
    static constexpr int kVoices = 16;
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // Opens the device on first call; false (and silent) when there is none.
    static bool open();
    static bool isOpen();
    // Stops everything, frees what was decoded and closes the device; the
    // next open() tries again.
    static void close();

    // Effects, decoded once into the device's format (nullptr when the
    // device is closed or the bytes do not decode).
    static void* decodeEffect(std::string_view bytes);
    static void freeEffect(void* effect);
    static std::span<const std::int16_t> effectSamples(const void* effect);
    // Music streams straight from the embedded bytes.
    static void* openStream(std::string_view bytes);
    static void freeStream(void* stream);
    static double streamLengthMs(void* stream);

    // Starts a play; false when it cannot be had (no device, bad data).
    static bool startEffect(void* effect, const std::shared_ptr<SoundChannel>& channel, int loops);
    static bool startMusic(void* stream, const std::shared_ptr<SoundChannel>& channel, int loops);
    static void stop(SoundChannel& channel);
    static double positionMs(const SoundChannel& channel);
    static bool isPlaying(const SoundChannel& channel);
    static void applyTransform(const SoundChannel& channel);

    // The music gain (clamped to [0, 1]); it multiplies the music channel's
    // own volume.
    static void setMusicGain(double gain);
    static double musicGain();
    static void stopMusic();

    static void suspend();
    static void resume();
    static bool suspended();

    // Main thread, once a frame: delivers "soundComplete" for sounds that
    // ended by themselves.
    static void deliver();

    // Voices in use (effects), for tests and diagnostics.
    static int busyVoices();

    // Sounds register themselves so that close() can free their decoding.
    static void track(Sound* sound);
    static void untrack(Sound* sound);
};

}  // namespace platform::audio
