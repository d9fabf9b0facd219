#include "platform/audio/SoundMixer.h"

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

namespace {
SoundTransform& global() {
    static SoundTransform t;
    return t;
}
}  // namespace

SoundTransform SoundMixer::soundTransform() { return global(); }

void SoundMixer::setSoundTransform(const SoundTransform& t) {
    global() = t;
    AudioDevice::setMusicGain(t.volume);
}

void SoundMixer::stopAll() { AudioDevice::stopMusic(); }

}  // namespace platform::audio
