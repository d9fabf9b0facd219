#pragma once
// A back end that plays nothing and records everything, for tests that run
// on the virtual clock: every play (path, start, loops, transform), every
// stop, every write of the music gain and every stop of the music. Lengths
// can be scripted per path (else they are read from the file), positions
// per channel, and `finish` ends a play as if it had reached its end (its
// "soundComplete" comes with the next frame's audio step).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/SoundTransform.h"

namespace platform::audio {

class RecordingAudio : public AudioBackEnd {
public:
    struct Play {
        std::string path;
        double startMs = 0;
        int loops = 0;
        SoundTransform transform;
        bool music = false;
        std::weak_ptr<SoundChannel> channel;
    };

    std::vector<Play> plays;
    std::vector<double> musicGains;  // every music gain written, in order
    int musicStops = 0;              // stopMusic calls (the mixer's stopAll)
    int channelStops = 0;            // plays stopped, by any means
    int decodes = 0;
    std::map<std::string, int, std::less<>> lengths;  // scripted lengths by path
    bool refuseChannels = false;                      // play gives no channel

    void setPosition(SoundChannel& channel, double ms);
    void finish(SoundChannel& channel);
    // The music channel that plays now, if any.
    std::shared_ptr<SoundChannel> music() const { return music_.lock(); }
    // Plays that are still sounding.
    int sounding() const;

    int lengthMs(std::string_view path, std::string_view bytes) override;
    void* decode(std::string_view bytes, bool music) override;
    void release(void*, bool) override {}
    std::span<const std::int16_t> samples(const void*) override { return {}; }
    bool start(const Sound& sound, void* handle, const std::shared_ptr<SoundChannel>& channel, int loops) override;
    void stop(SoundChannel& channel) override;
    double positionMs(const SoundChannel& channel) override;
    bool isPlaying(const SoundChannel& channel) override;
    void applyTransform(const SoundChannel&) override {}
    void setMusicGain(double gain) override { musicGains.push_back(gain); }
    void stopMusic() override;
    void suspend() override { suspended_ = true; }
    void resume() override { suspended_ = false; }
    bool suspended() const override { return suspended_; }
    void deliver() override;
    void shutdown() override;

private:
    std::weak_ptr<SoundChannel> music_;
    std::map<const SoundChannel*, double> positions_;
    std::vector<std::shared_ptr<SoundChannel>> live_;   // sounding, held as the device holds them
    std::vector<std::shared_ptr<SoundChannel>> ended_;  // waiting for delivery
    bool suspended_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace platform::audio
