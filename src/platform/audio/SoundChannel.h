#pragma once
// One play of a sound. `position` is in milliseconds from the sound's
// beginning and stays where it was once the play is stopped or over. When
// the sound reaches its end by itself, the channel sends "soundComplete"
// (on the main thread, from the frame loop); `stop` ends it without that
// event. A channel keeps sounding when nobody holds it.

#include <memory>

#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/SoundTransform.h"
#include "platform/events/EventDispatcher.h"

namespace platform::audio {

class SoundChannel : public EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    SoundChannel(std::shared_ptr<AudioBackEnd> backEnd, bool music, double startMs, double lengthMs,
                 SoundTransform transform);

    double position() const;
    void stop();
    bool isPlaying() const;
    bool isMusic() const { return playback_->music; }

    const SoundTransform& soundTransform() const { return transform_; }
    void setSoundTransform(const SoundTransform& t);

    // Shared with the back end.
    Playback& playback() const { return *playback_; }

private:
    std::shared_ptr<AudioBackEnd> backEnd_;
    std::unique_ptr<Playback> playback_;
    SoundTransform transform_;
};

}  // namespace platform::audio
