/*
 * Imitates playback as bookkeeping: a started play is logged in `plays` and held in `live_` until
 * it is stopped or finished. `finish` moves it to `ended_`, and the next `deliver` sends its
 * completion event, while a stopped play sends none. Time does not advance by itself, so a
 * position changes only when it is scripted or frozen.
 */
#include "platform/audio/RecordingAudio.h"

#include <algorithm>

#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace platform::audio {

int RecordingAudio::lengthMs(std::string_view path, std::string_view bytes) {
    if (auto it = lengths.find(path); it != lengths.end()) return it->second;
    return AudioBackEnd::lengthMs(path, bytes);
}

void* RecordingAudio::decode(std::string_view, bool) {
    ++decodes;
    // Any non-null handle will do: Sound takes null as a failed decode and would refuse to play.
    return this;
}

bool RecordingAudio::start(const Sound& sound, void*, const std::shared_ptr<SoundChannel>& channel, int loops) {
    if (refuseChannels) return false;
    Playback& p = channel->playback();
    p.loops = loops;
    p.serial = ++serial_;
    if (p.music) {
        stopMusic();
        // Cancels the increment made in `stopMusic`; if the replaced track was still playing, it
        // still counts in `channelStops`.
        --musicStops;  // not the game's stop
        music_ = channel;
    }
    plays.push_back(Play{sound.path(), p.startMs, loops, channel->soundTransform(), p.music, channel});
    live_.push_back(channel);
    return true;
}

void RecordingAudio::stop(SoundChannel& channel) {
    Playback& p = channel.playback();
    if (p.stopped || p.ended) return;
    // Read before the scripted position is erased below; afterwards `positionMs` would fall back
    // to the start.
    p.frozenMs = positionMs(channel);
    p.stopped = true;
    positions_.erase(&channel);
    ++channelStops;
    live_.erase(std::remove_if(live_.begin(), live_.end(), [&](const auto& c) { return c.get() == &channel; }),
                live_.end());
}

void RecordingAudio::setPosition(SoundChannel& channel, double ms) { positions_[&channel] = ms; }

void RecordingAudio::finish(SoundChannel& channel) {
    Playback& p = channel.playback();
    if (p.stopped || p.ended) return;
    p.ended = true;
    p.frozenMs = p.lengthMs;
    positions_.erase(&channel);
    // The shared pointer is copied to `ended_` before leaving `live_`, which may hold the last
    // reference.
    for (auto& c : live_)
        if (c.get() == &channel) ended_.push_back(c);
    live_.erase(std::remove_if(live_.begin(), live_.end(), [&](const auto& c) { return c.get() == &channel; }),
                live_.end());
}

double RecordingAudio::positionMs(const SoundChannel& channel) {
    const Playback& p = channel.playback();
    if (p.frozenMs >= 0) return p.frozenMs;
    auto it = positions_.find(&channel);
    return it == positions_.end() ? p.startMs : it->second;
}

bool RecordingAudio::isPlaying(const SoundChannel& channel) {
    const Playback& p = channel.playback();
    return !p.stopped && !p.ended;
}

int RecordingAudio::sounding() const { return static_cast<int>(live_.size()); }

void RecordingAudio::stopMusic() {
    ++musicStops;
    if (auto m = music_.lock()) stop(*m);
}

void RecordingAudio::deliver() {
    std::vector<std::shared_ptr<SoundChannel>> due;
    // Listeners may finish further plays while this runs; those land in the emptied `ended_` and
    // wait for the next call.
    due.swap(ended_);
    for (auto& c : due) c->dispatchEventWith(SoundChannel::SOUND_COMPLETE);
}

void RecordingAudio::shutdown() {
    // Loops over a copy because `stop` erases from `live_`.
    for (auto& c : std::vector<std::shared_ptr<SoundChannel>>(live_)) stop(*c);
    live_.clear();
    ended_.clear();
    positions_.clear();
}

}  // namespace platform::audio
