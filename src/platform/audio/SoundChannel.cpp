/*
 * Holds the state of one play and passes each request to the back end that started it, which works
 * on the shared `Playback`.
 */
#include "platform/audio/SoundChannel.h"

namespace platform::audio {

SoundChannel::SoundChannel(std::shared_ptr<AudioBackEnd> backEnd, bool music, double startMs, double lengthMs,
                           SoundTransform transform)
    : backEnd_(std::move(backEnd)), playback_(std::make_unique<Playback>()), transform_(transform) {
    playback_->music = music;
    playback_->startMs = startMs;
    playback_->lengthMs = lengthMs;
}

double SoundChannel::position() const { return backEnd_->positionMs(*this); }

void SoundChannel::stop() { backEnd_->stop(*this); }

bool SoundChannel::isPlaying() const { return backEnd_->isPlaying(*this); }

void SoundChannel::setSoundTransform(const SoundTransform& t) {
    // Stored before the call, since the back end is handed only the channel and has to read the
    // transform from it.
    transform_ = t;
    backEnd_->applyTransform(*this);
}

}  // namespace platform::audio
