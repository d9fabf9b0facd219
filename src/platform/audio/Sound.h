#pragma once
// A sound asset: an Ogg Vorbis effect decoded once into memory, or a music
// track ("assets/bgm/") streamed from the embedded bytes each time it plays.
// `length` is known without a device (read from the file's last page).
// `play` starts it and gives the channel it sounds on, or nullptr when no
// channel can be had (no audio device, every voice unusable).
// Get sounds through `platform::Assets::getSound`, which keeps one per path.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/SoundTransform.h"

namespace platform::audio {

class AudioBackEnd;
class SoundChannel;

class Sound : public std::enable_shared_from_this<Sound> {
public:
    Sound(std::string path, std::string_view bytes, bool music);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& path() const { return path_; }
    bool isMusic() const { return music_; }
    // Whole milliseconds; 0 when the file cannot be read.
    int length() const { return lengthMs_; }

    // Plays from `startMs`; `loops` is how many times it starts again from
    // `startMs` after the first time through. A music channel's volume is
    // further scaled by the mixer's music gain (SoundMixer); an effect plays
    // at its transform's volume alone.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0,
                                       std::optional<SoundTransform> transform = std::nullopt);

    // Effects: the decoded samples, interleaved stereo 16-bit at 44.1 kHz;
    // empty for music or without a device.
    std::span<const std::int16_t> samples();

    // Drops what was decoded (the device is closing).
    void releaseDecoded();

    // Milliseconds of an Ogg Vorbis file, from its identification header
    // and the granule position of its last page; 0 when unreadable.
    static int oggLengthMs(std::string_view bytes);

private:
    bool ensureDecoded();

    std::shared_ptr<AudioBackEnd> backEnd_;
    std::string path_;
    std::string_view bytes_;
    bool music_;
    int lengthMs_;
    void* decoded_ = nullptr;
};

}  // namespace platform::audio
