/*
 * Plays one background track at a time and moves from each to the next by fading. Starting a track
 * arms a timer that fires shortly before its end; that timer, or failing it the channel's
 * completion event, fades the track out, and the fade's completion starts the next one with a slow
 * fade in. The volume heard is the product of a fade level and a separate ducking factor, each
 * moved by its own interval timer. All state is static, so a call that replaces the track first
 * has to cancel the timers and listener of the old one.
 */
#include "gridvale/audio/BGMPlayer.h"

#include <algorithm>
#include <cmath>

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/util/iss/ClassForIsAndroid.h"
#include "platform/app/Assets.h"
#include "platform/app/Timers.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundMixer.h"

namespace gridvale::audio {

using data::LiveData;
using platform::Timers;
using platform::audio::SoundChannel;
using platform::audio::SoundMixer;
using platform::audio::SoundTransform;

std::shared_ptr<platform::audio::SoundChannel> BGMPlayer::sChan;
// The value that the ramp in doUniMTo moves universal_m toward.
double BGMPlayer::to_universal_m = 0;
std::shared_ptr<platform::audio::Sound> BGMPlayer::currPlaying;
std::optional<platform::audio::SoundTransform> BGMPlayer::sTran;
// The fade level from 0 to 1, before ducking; applyVolume multiplies it by universal_m.
double BGMPlayer::setVolume = 0;
// The change in setVolume per tick, held as a positive amount: doFadeIn adds it and doFadeOut
// subtracts it.
double BGMPlayer::fadeCreep = 0;
double BGMPlayer::pausePos = 0;
const std::vector<int> BGMPlayer::external_tracks = {0, 1, 2, 7, 8};
double BGMPlayer::universal_m = 1;
int BGMPlayer::lastPlayedId = -1;
// For this and the other timer ids, -1 means that no timer is running.
int BGMPlayer::fadeIntervalId = -1;
int BGMPlayer::toMIntervalId = -1;
bool BGMPlayer::isPlaying = false;
int BGMPlayer::crossfadeTriggerTimer = -1;
core::Callback BGMPlayer::onFadeOutComplete;
// Set when the change of track begins and dropped by ceaseCurrent, which play runs for the next
// track.
bool BGMPlayer::isCrossfading = false;

namespace {

bool muted() { return LiveData::music_muted; }

const core::Callback& trackCompleteListener() {
    // One shared instance, so that listen(false) hands over the same callback that listen(true)
    // registered.
    static const core::Callback c = core::Callback::fn([] { BGMPlayer::onTrackComplete(); });
    return c;
}

bool atMenu() {
    const int lv = LiveData::current_level;
    return lv == 101 || lv == 0 || lv == 100 || lv == 401;
}

}  // namespace

std::string BGMPlayer::trackPath(int id) { return "assets/bgm/" + std::to_string(id) + ".ogg"; }

// Made on first use, and again after reset has dropped it.
SoundTransform& BGMPlayer::st() {
    if (!sTran) sTran = SoundTransform(1, 0);
    return *sTran;
}

const core::Callback& BGMPlayer::playFn() {
    static const core::Callback c = core::Callback::fn([](const core::Value& id, const core::Value& step) {
        // A null step means no fade was asked for. An id that is null or text reads as 0 and plays
        // track 0, while a negative one lets StoredData choose.
        play(id.asInt(), step.isNull() ? std::nullopt : std::optional<double>(step.asFloat()));
    });
    return c;
}

void BGMPlayer::listen(bool on) {
    if (!sChan) return;
    if (on)
        sChan->addEventListener(SoundChannel::SOUND_COMPLETE, trackCompleteListener());
    else
        sChan->removeEventListener(SoundChannel::SOUND_COMPLETE, trackCompleteListener());
}

void BGMPlayer::stopChannel() {
    if (!sChan) return;
    // The listener comes off first, so that nothing the stopped channel reports can start a change
    // of track. sChan itself stays set; callers replace or clear it.
    listen(false);
    sChan->stop();
}

void BGMPlayer::startFadeTimer(void (*tick)()) {
    // Fades in and out share one timer id, so a new fade always replaces the running one.
    cancelFading();
    fadeIntervalId = Timers::setInterval(core::Callback::fn(tick), TICK_MS);
}

void BGMPlayer::play(int id, std::optional<double> fadeStep) {
    // Leaves before anything is touched: while muted, the present track and its state stay as they
    // are.
    if (muted()) return;
    if (id < 0) id = data::StoredData::getNextBgm();
    ceaseCurrent();
    pausePos = 0;
    currPlaying = platform::Assets::getSound(trackPath(id));
    sChan = currPlaying ? currPlaying->play(0, 0) : nullptr;
    if (sChan) {
        listen(true);
        // Needs sChan and currPlaying already set, as the delay comes from the length and the
        // position.
        startCrossfadeTimer();
    }
    lastPlayedId = id;
    isPlaying = true;
    const double step = fadeStep.value_or(0);
    if (step > 0) {
        setVolume = 0;
        fadeCreep = step;
        universal_m = 1;
        // A ducking ramp still running finds factor and target equal and ends on its next tick.
        to_universal_m = 1;
        st().volume = 0;
        startFadeTimer(&BGMPlayer::doFadeIn);
    } else {
        // The ducking factor is neither reset nor applied here: it comes
        // back with the next fade or ramp tick.
        setVolume = 1;
        st().volume = 1;
    }
    SoundMixer::setSoundTransform(st());
}

// Cancelling a fade-out here means its completion does not run; the next fadeOut that starts
// replaces it.
void BGMPlayer::ceaseCurrent() {
    cancelFading();
    stopCrossfadeTimer();
    stopChannel();
    sChan = nullptr;
    SoundMixer::stopAll();
    currPlaying = nullptr;
    isPlaying = false;
    isCrossfading = false;
}

// lastPlayedId is kept, and on Android unpause can start that track again from it.
void BGMPlayer::stop() {
    ceaseCurrent();
    universal_m = 1;
    to_universal_m = 1;
    setVolume = 1;
    applyVolume();
}

void BGMPlayer::applyVolume() {
    // A fade level of 0.5 under a ducking factor of 0.3 gives 0.15.
    st().volume = std::clamp(setVolume * universal_m, 0.0, 1.0);
    SoundMixer::setSoundTransform(st());
}

void BGMPlayer::blankLastPlayed() { lastPlayedId = -1; }

bool BGMPlayer::isExternalTrack(int id) {
    return std::find(external_tracks.begin(), external_tracks.end(), id) != external_tracks.end();
}

void BGMPlayer::cancelFading() {
    if (fadeIntervalId != -1) Timers::clear(fadeIntervalId);
    fadeIntervalId = -1;
}

void BGMPlayer::cancelMing() {
    if (toMIntervalId != -1) Timers::clear(toMIntervalId);
    toMIntervalId = -1;
}

// --- Fades ----------------------------------------------------------------

void BGMPlayer::doFadeIn() {
    const double v = setVolume + fadeCreep;
    if (v >= 1) {
        setVolume = 1;
        cancelFading();
    } else {
        setVolume = v;
    }
    applyVolume();
}

void BGMPlayer::fadeIn(int ms) {
    cancelFading();
    // The time becomes a number of ticks, one for every 10 of ms and at least one. From a level of
    // 0.5, 500 gives 50 ticks of 0.01 each.
    double d = ms / 10.0;
    if (d < 1) d = 1;
    fadeCreep = (1 - setVolume) / d;
    startFadeTimer(&BGMPlayer::doFadeIn);
}

// The rate has two meanings. With a completion and a rate above 1 it is a time: 1000 from full
// level gives 100 ticks of 0.01. Otherwise it is the step per tick, so 1000 without a completion
// is silent after one tick. When muted or not playing, the completion runs at once, inside this
// call.
void BGMPlayer::fadeOut(std::optional<double> rate, core::Callback onComplete) {
    if (muted() || !isPlaying) {
        if (onComplete) onComplete();
        return;
    }
    // Takes the place of a completion still waiting from an earlier fade-out, which then never
    // runs.
    onFadeOutComplete = onComplete;
    cancelFading();
    const double r = rate.value_or(0);
    if (onComplete && r > 1) {
        double d = r / 10.0;
        if (d < 1) d = 1;
        fadeCreep = setVolume / d;
    } else {
        // A step of 0 (or below, which would never end) is the default.
        fadeCreep = r > 0 ? r : FADECREEP_VERYQUICK;
    }
    startFadeTimer(&BGMPlayer::doFadeOut);
}

void BGMPlayer::doFadeOut() {
    setVolume -= fadeCreep;
    // The last tick writes exactly 0, never the overshoot.
    const bool done = setVolume <= 0;
    if (done) setVolume = 0;
    applyVolume();
    if (!done) return;
    // Must come before the completion: that may start a new fade, whose timer would otherwise be
    // the one cancelled. The channel is not stopped here and goes on silently until the completion
    // or a later call ends it.
    cancelFading();
    if (onFadeOutComplete) {
        // Cleared first, so that a completion that starts another fade-out
        // keeps its own.
        core::Callback f = onFadeOutComplete;
        onFadeOutComplete = core::Callback();
        f();
    }
}

// --- Change of track -------------------------------------------------------

void BGMPlayer::stopCrossfadeTimer() {
    if (crossfadeTriggerTimer != -1) Timers::clear(crossfadeTriggerTimer);
    crossfadeTriggerTimer = -1;
}

void BGMPlayer::startCrossfadeTimer() {
    stopCrossfadeTimer();
    // A track this short gets no timer; its completion event starts the change instead.
    if (!currPlaying || currPlaying->length() <= CROSSFADE_ANTICIPATION_MS) return;
    // Counts from the present position, so a track of 60000 resumed at 20000 waits 40000 less the
    // anticipation time.
    const double delay = currPlaying->length() - CROSSFADE_ANTICIPATION_MS - (sChan ? sChan->position() : 0.0);
    if (delay > 0)
        crossfadeTriggerTimer =
            Timers::setTimeout(core::Callback::fn(&BGMPlayer::startCrossfade), static_cast<int>(delay));
}

void BGMPlayer::startCrossfade() {
    // Both the timer and the completion event lead here, and only the first of them may start the
    // change.
    if (isCrossfading) return;
    isCrossfading = true;
    stopCrossfadeTimer();
    // The track may reach its real end during the fade, which must not count as a second trigger.
    listen(false);
    Oper::tr("Track ending. Fading out...");
    fadeOut(CROSSFADE_ANTICIPATION_MS, core::Callback::fn([] {
                Oper::tr("...Fade out complete. Fading in next track.");
                // Asked when the fade is over, so a level changed during it decides the next
                // track.
                if (atMenu())
                    play(TRACK_INTRO, FADECREEP_VERYSLOW);
                else
                    play(-1, FADECREEP_VERYSLOW);
            }));
}

void BGMPlayer::onTrackComplete() { startCrossfade(); }

// --- Ducking ---------------------------------------------------------------

void BGMPlayer::uniMTo(double m) {
    cancelMing();
    to_universal_m = m;
    toMIntervalId = Timers::setInterval(core::Callback::fn(&BGMPlayer::doUniMTo), TICK_MS);
}

void BGMPlayer::doUniMTo() {
    bool done;
    if (universal_m > to_universal_m) {
        // Moves 0.02 per tick, so ducking from 1 to 0.3 takes about 35 ticks. A step can pass the
        // target, as from 0.31 to 0.29 on the way to 0.3; the factor is then set to the target
        // exactly.
        universal_m -= 0.02;
        done = to_universal_m >= universal_m;
    } else if (universal_m < to_universal_m) {
        universal_m += 0.02;
        done = to_universal_m <= universal_m;
    } else {
        done = true;
    }
    if (done) {
        universal_m = to_universal_m;
        cancelMing();
    }
    applyVolume();
}

void BGMPlayer::backgroundMode(std::optional<double> m) {
    if (muted() || !isPlaying) return;
    uniMTo(m.value_or(0.3));
    // Pushes the present product without waiting for the first tick, which brings back a factor
    // that a play without fade left out.
    applyVolume();
}

void BGMPlayer::foregroundMode() {
    if (muted() || !isPlaying) return;
    uniMTo(1);
    applyVolume();
}

// --- Pause -----------------------------------------------------------------

void BGMPlayer::pause() {
    // On Android all sound is stopped when there is no track, even while muted. A running fade is
    // not cancelled by a pause, so a change of track can complete in the meantime.
    const bool hasTrack = currPlaying != nullptr;
    if (util::iss::ClassForIsAndroid::isAndroid()) {
        if (!hasTrack)
            SoundMixer::stopAll();
        else if (muted())
            return;
    } else if (muted() || !hasTrack) {
        return;
    }
    if (!sChan) return;
    // Its delay assumed that the track keeps playing; unpause sets a new one from the saved
    // position.
    stopCrossfadeTimer();
    pausePos = sChan->position();
    sChan->stop();
    isPlaying = false;
}

void BGMPlayer::unpause() {
    // Read before play can set currPlaying. After a restart from lastPlayedId it is still false,
    // so the function returns below instead of stopping the new channel and playing the track a
    // second time.
    const bool hasTrack = currPlaying != nullptr;
    if (util::iss::ClassForIsAndroid::isAndroid() && lastPlayedId >= 0) {
        if (!hasTrack)
            play(lastPlayedId, FADECREEP_QUICK);
        else if (muted())
            return;
    }
    if (muted() || !hasTrack) return;
    // One stream at a time: a track still playing (a change of track that
    // completed while paused) gives way first.
    stopChannel();
    sChan = currPlaying->play(pausePos, 0);
    isPlaying = true;
    if (sChan) {
        listen(true);
        startCrossfadeTimer();
    }
}

// Unlike stop, this also forgets the last track, the pending completion and the transform, and
// ends the ducking ramp. It sends nothing to the mixer, so the volume set there last stays in
// force.
void BGMPlayer::reset() {
    cancelFading();
    cancelMing();
    stopCrossfadeTimer();
    stopChannel();
    sChan = nullptr;
    to_universal_m = 0;
    currPlaying = nullptr;
    sTran.reset();
    setVolume = 0;
    fadeCreep = 0;
    pausePos = 0;
    universal_m = 1;
    lastPlayedId = -1;
    isPlaying = false;
    onFadeOutComplete = core::Callback();
    isCrossfading = false;
}

}  // namespace gridvale::audio
