#pragma once
// The background music: one track at a time from the nine embedded tracks,
// with fades on a 10 ms tick, a change of track 3500 ms before a track ends
// (a fade-out, then the next track fades in; they never overlap), ducking
// under overlays, pausing while the application is inactive, and the
// player's music mute setting. A static class: all its state lives for the
// whole run.
//
// The music volume is `setVolume` x `universal_m`, written to the mixer's
// global transform (the music gain; effects keep their own volume) by
// `applyVolume`, always clamped to [0, 1]. Fades, the ducking ramp and the
// change-of-track trigger run on the platform's interval and one-shot timers,
// which the game pause does not hold.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "platform/audio/SoundTransform.h"

namespace platform::audio {
class Sound;
class SoundChannel;
}  // namespace platform::audio

namespace gridvale::audio {

class BGMPlayer {
public:
    BGMPlayer() = delete;

    static constexpr int TRACK_BGM_1 = 0;
    static constexpr int TRACK_BGM_2 = 1;
    static constexpr int TRACK_BGM_3 = 2;
    static constexpr int TRACK_GAMEOVER = 3;
    static constexpr int TRACK_INTRO = 4;
    static constexpr int TRACK_LVINTRO = 5;
    static constexpr int TRACK_VICTORY = 6;
    static constexpr int TRACK_PUZZLELV = 7;
    static constexpr int TRACK_BOSSLV = 8;

    // Volume steps per 10 ms tick.
    static constexpr double FADECREEP_VERYSLOW = 0.002;
    static constexpr double FADECREEP_SLOW = 0.004;
    static constexpr double FADECREEP_QUICK = 0.02;
    static constexpr double FADECREEP_SEMIQUICK = 0.033;
    static constexpr double FADECREEP_VERYQUICK = 0.05;
    static constexpr double FADECREEP_CRAZYQUICK = 0.33;
    static constexpr int CROSSFADE_ANTICIPATION_MS = 3500;
    static constexpr int TICK_MS = 10;

    // --- State, in the order the player declares it -----------------------
    static std::shared_ptr<platform::audio::SoundChannel> sChan;
    static double to_universal_m;
    static std::shared_ptr<platform::audio::Sound> currPlaying;
    static std::optional<platform::audio::SoundTransform> sTran;
    static double setVolume;
    static double fadeCreep;
    static double pausePos;
    static const std::vector<int> external_tracks;
    static double universal_m;
    static int lastPlayedId;            // -1: none
    static int fadeIntervalId;          // the fade timer; -1: none
    static int toMIntervalId;           // the ducking interval; -1: none
    static bool isPlaying;
    static int crossfadeTriggerTimer;   // the change-of-track trigger; -1: none
    static core::Callback onFadeOutComplete;
    static bool isCrossfading;

    // Starts track `id` (negative: the next of the level rotation) from its
    // beginning; with a step above 0 it fades in from silence at that step.
    static void play(int id, std::optional<double> fadeStep = std::nullopt);
    // `play` as a function value, arguments (id, fadeStep) from a list.
    static const core::Callback& playFn();
    static void stop();
    static void pause();
    static void unpause();
    // A rate above 1 given with a completion is a duration in milliseconds;
    // otherwise the rate is the step itself (absent or 0: 0.05).
    static void fadeOut(std::optional<double> rate = std::nullopt, core::Callback onComplete = core::Callback());
    static void fadeIn(int ms);
    static void backgroundMode(std::optional<double> m = std::nullopt);
    static void foregroundMode();
    static void uniMTo(double m);
    static void applyVolume();
    static void blankLastPlayed();
    static bool isExternalTrack(int id);
    static void ceaseCurrent();
    static void cancelFading();
    static void cancelMing();
    static void startCrossfadeTimer();
    static void stopCrossfadeTimer();
    static void startCrossfade();
    static void onTrackComplete();
    static void doFadeIn();
    static void doFadeOut();
    static void doUniMTo();
    static platform::audio::SoundTransform& st();

    static std::string trackPath(int id);
    // Back to the state at program start (tests).
    static void reset();

private:
    static void startFadeTimer(void (*tick)());
    static void listen(bool on);
    // Stops the current channel without hearing its end.
    static void stopChannel();
};

}  // namespace gridvale::audio
