#pragma once
// What sounds, channels and the mixer run on: the audio device (SDL_mixer)
// unless a test installed another back end, such as the recording one.
// A sound and its channels keep the back end they were made with, so that
// installing another never hands one back end's data to the other.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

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
    const void* source = nullptr;              // the decoded effect or the stream it plays
    std::uint64_t serial = 0;                  // start order
    std::atomic<std::uint64_t> bytesMixed{0};  // effects: counted by the mixer's thread
    std::atomic<bool> ended{false};            // set by the mixer's thread
    bool stopped = false;                      // stopped from the game: no "soundComplete"
    double frozenMs = -1;                      // position once it no longer plays
    void* offsetChunk = nullptr;               // an effect started past its beginning
};

class AudioBackEnd {
public:
    virtual ~AudioBackEnd() = default;

    static std::shared_ptr<AudioBackEnd> current();
    // Installs a back end (nullptr: the audio device again). The cached
    // sounds are forgotten and the previous back end shut down.
    static void install(std::shared_ptr<AudioBackEnd> backEnd);

    // Gets ready to sound, off the main thread where it can (the audio
    // device opens ahead of its first use).
    virtual void prepare() {}
    // Length of a sound file in whole milliseconds.
    virtual int lengthMs(std::string_view path, std::string_view bytes);
    // A handle on the decoded effect or the opened stream; nullptr when it
    // cannot be had (no device, bad data).
    virtual void* decode(std::string_view bytes, bool music) = 0;
    virtual void release(void* handle, bool music) = 0;
    virtual std::span<const std::int16_t> samples(const void* handle) = 0;

    // Starts a play; false when no channel can be had.
    virtual bool start(const Sound& sound, void* handle, const std::shared_ptr<SoundChannel>& channel, int loops) = 0;
    virtual void stop(SoundChannel& channel) = 0;
    virtual double positionMs(const SoundChannel& channel) = 0;
    virtual bool isPlaying(const SoundChannel& channel) = 0;
    virtual void applyTransform(const SoundChannel& channel) = 0;

    virtual void setMusicGain(double gain) = 0;
    virtual void stopMusic() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual bool suspended() const = 0;
    // Main thread, once a frame: "soundComplete" for the plays that ended
    // by themselves.
    virtual void deliver() = 0;
    // Stops everything and lets go of what was decoded.
    virtual void shutdown() = 0;

    // Sounds made on this back end, so that shutdown() can free them.
    virtual void track(Sound*) {}
    virtual void untrack(Sound*) {}
};

}  // namespace platform::audio
