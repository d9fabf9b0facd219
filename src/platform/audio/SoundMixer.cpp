/*
 * Keeps one transform for the whole process and hands only its volume to the current audio back
 * end, as the music gain.
 */
#include "platform/audio/SoundMixer.h"

#include "platform/audio/AudioBackEnd.h"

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
    AudioBackEnd::current()->setMusicGain(t.volume);
}

void SoundMixer::stopAll() { AudioBackEnd::current()->stopMusic(); }

}  // namespace platform::audio
