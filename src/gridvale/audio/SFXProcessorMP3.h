#pragma once
// The back end of the sound effects: plays "assets/sfx/<name>.ogg" at half
// volume when that asset exists, and traces the missing-sound line when it
// does not. Any number of effects sound at once: the two channel slots stay
// empty (no play is ever kept in them), so stopping the channel named by
// `next` before each effect stops nothing.

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/SoundTransform.h"

namespace platform::audio {
class SoundChannel;
}

namespace gridvale::audio {

class SFXProcessorMP3 {
public:
    SFXProcessorMP3() = delete;

    static std::shared_ptr<platform::audio::SoundChannel> sChan_I;
    static std::shared_ptr<platform::audio::SoundChannel> sChan_II;
    static std::optional<platform::audio::SoundTransform> mSt;
    static int chanItr;
    static constexpr int chan_itrs = 2;

    static void play(const std::string& name);
    static std::shared_ptr<platform::audio::SoundChannel> get_next();
    static platform::audio::SoundTransform& get_st();
};

}  // namespace gridvale::audio
