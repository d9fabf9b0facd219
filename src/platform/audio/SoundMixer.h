#pragma once
// The global sound controls. They govern the music: `soundTransform`'s
// volume is the music gain (clamped to [0, 1]) and `stopAll` stops the music
// stream. Effects have their own volume on their channels and end by
// themselves or by their channel's `stop`, so starting, stopping or fading
// the music never cuts or quietens an effect.

#include "platform/audio/SoundTransform.h"

namespace platform::audio {

class SoundMixer {
public:
    static SoundTransform soundTransform();
    static void setSoundTransform(const SoundTransform& t);
    static void stopAll();
};

}  // namespace platform::audio
