#include "platform/audio/SoundChannel.h"

namespace platform::audio {

SoundChannel::SoundChannel(bool music, double startMs, double lengthMs, SoundTransform transform)
    : playback_(std::make_unique<Playback>()), transform_(transform) {
    playback_->music = music;
    playback_->startMs = startMs;
    playback_->lengthMs = lengthMs;
}

double SoundChannel::position() const { return AudioDevice::positionMs(*this); }

void SoundChannel::stop() { AudioDevice::stop(*this); }

bool SoundChannel::isPlaying() const { return AudioDevice::isPlaying(*this); }

void SoundChannel::setSoundTransform(const SoundTransform& t) {
    transform_ = t;
    AudioDevice::applyTransform(*this);
}

}  // namespace platform::audio
