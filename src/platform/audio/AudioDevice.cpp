/*
 * Plays effects on a fixed set of mixer voices and music on one stream, through an SDL_mixer
 * loaded at run time. `decode` opens the device if need be, `start` ties a channel's Playback to a
 * voice or to the stream, and the mixer's callbacks touch only atomics. `reap` then finds the
 * plays flagged as ended, frees their voices and queues those that ended by themselves, which
 * `deliver` reports. The shared pointers in `voices_` and `music_` keep a Playback alive while the
 * mixer holds its address.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/app/Assets.h"
#include "platform/app/HelperThread.h"
#include "platform/app/RuntimeLibrary.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace platform::audio {

namespace {

// SDL_mixer, loaded when the device first opens rather than with the
// program: it brings in its codecs and some fifteen libraries that nothing
// else loads, which a start-up that plays nothing yet need not wait for.
// Never unloaded once loaded.
#define GRIDVALE_MIXER_FUNCTIONS \
    X(AllocateChannels) \
    X(CloseAudio) \
    X(FadeInMusicPos) \
    X(FreeChunk) \
    X(FreeMusic) \
    X(GetMusicPosition) \
    X(HaltChannel) \
    X(HaltMusic) \
    X(HookMusicFinished) \
    X(Init) \
    X(LoadMUS_RW) \
    X(LoadWAV_RW) \
    X(MusicDuration) \
    X(OpenAudioDevice) \
    X(Pause) \
    X(PauseMusic) \
    X(PlayChannel) \
    X(Playing) \
    X(QuickLoad_RAW) \
    X(Quit) \
    X(RegisterEffect) \
    X(Resume) \
    X(ResumeMusic) \
    X(SetPanning) \
    X(UnregisterAllEffects) \
    X(Volume) \
    X(VolumeMusic)

// One pointer for each listed function, typed from SDL_mixer's own declaration; `loadMixer`
// resolves the same list, so a name added there is both declared and loaded.
struct MixerLibrary : RuntimeLibrary::State {
#define X(name) decltype(&::Mix_##name) name = nullptr;
    GRIDVALE_MIXER_FUNCTIONS
#undef X
};

// Kept past the end of the program: the device closes at exit, after
// statics made later than it are gone.
MixerLibrary& mixer() {
    static auto* lib = new MixerLibrary;
    return *lib;
}

std::string& mixerLibraryName() {
    static std::string name = AudioDevice::kMixerLibrary;
    return name;
}

// Loads and resolves the library on the first call of the run.
MixerLibrary& loadMixer() {
    return RuntimeLibrary::loadOnce(mixer(), mixerLibraryName(), [](RuntimeLibrary& loaded, MixerLibrary& lib) {
#define X(name) loaded.find(lib.name, "Mix_" #name);
        GRIDVALE_MIXER_FUNCTIONS
#undef X
    });
}

constexpr int kChunkFrames = 1024;
// Two bytes for each signed 16-bit sample, the format `openDevice` asks for; the byte counts and
// offsets below rest on it.
constexpr int kBytesPerFrame = 2 * AudioDevice::kChannels;

// The music stream that is playing, as the mixer's thread sees it.
std::atomic<Playback*> watchedMusic{nullptr};

// Registered as a voice's effect only to count the bytes mixed, it leaves the sound unchanged.
// Relaxed order is enough, as the count guards no other data.
void SDLCALL countMixed(int, void*, int len, void* udata) {
    static_cast<Playback*>(udata)->bytesMixed.fetch_add(static_cast<std::uint64_t>(len), std::memory_order_relaxed);
}

void SDLCALL effectDone(int, void* udata) { static_cast<Playback*>(udata)->ended.store(true, std::memory_order_release); }

// Runs when a track ends and also when it is halted. The exchange takes the play out, so one end
// flags one play and a further call finds null.
void SDLCALL musicDone() {
    if (Playback* p = watchedMusic.exchange(nullptr)) p->ended.store(true, std::memory_order_release);
}

// Full volume is 128 to the mixer, so 0.5 gives 64; values outside 0 to 1 are clamped.
int mixVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

// Only the side away from the pan is turned down: 0 leaves both at 255, 0.5 gives left 128 and
// right 255, and -1 silences the right.
void setPanning(int voice, double pan) {
    pan = std::clamp(pan, -1.0, 1.0);
    const double l = pan <= 0 ? 1.0 : 1.0 - pan;
    const double r = pan >= 0 ? 1.0 : 1.0 + pan;
    mixer().SetPanning(voice, static_cast<Uint8>(std::lround(l * 255)), static_cast<Uint8>(std::lround(r * 255)));
}

// Turns the bytes mixed into a position in the sound. A looping effect repeats from `startMs`, not
// from 0: with start 200, length 1000 and 2000 ms played, the span is 800, the remainder 400 and
// the position 600. Without loops the position stops at the length.
double playedMs(const Playback& p) {
    const double ms = static_cast<double>(p.bytesMixed.load(std::memory_order_relaxed)) / kBytesPerFrame * 1000.0 /
                      AudioDevice::kRate;
    const double span = p.lengthMs - p.startMs;
    if (span <= 0) return p.startMs;
    if (p.loops <= 0 || ms < span) return std::min(p.lengthMs, p.startMs + ms);
    return p.startMs + std::fmod(ms, span);
}

}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::device() {
    static auto d = std::make_shared<AudioDevice>();
    return d;
}

// The game's music gain times the track's own volume: 0.5 and 0.5 give 0.25, or 32 to the mixer.
// While closed it does nothing, as `open` calls it again.
void AudioDevice::applyMusicVolume() {
    if (!open_) return;
    const double own = music_ ? music_->soundTransform().volume : 1.0;
    mixer().VolumeMusic(mixVolume(musicGain_ * std::clamp(own, 0.0, 1.0)));
}

// Moves the plays that ended (by themselves or stopped) off their voice or
// the music stream; those that ended by themselves wait for delivery.
void AudioDevice::reap() {
    for (auto& v : voices_) {
        if (!v || !v->playback().ended.load(std::memory_order_acquire)) continue;
        Playback& p = v->playback();
        // `stop` has already frozen the position; `shutdown` sets only `stopped`, so it is worked
        // out here for those plays.
        if (p.frozenMs < 0) p.frozenMs = p.stopped ? playedMs(p) : p.lengthMs;
        // This chunk owns no samples, it points into the decoded effect; freeing it leaves the
        // effect whole.
        if (p.offsetChunk) {
            mixer().FreeChunk(static_cast<Mix_Chunk*>(p.offsetChunk));
            p.offsetChunk = nullptr;
        }
        if (!p.stopped) ended_.push_back(v);
        v.reset();
    }
    if (music_ && music_->playback().ended.load(std::memory_order_acquire)) {
        Playback& p = music_->playback();
        if (p.frozenMs < 0) p.frozenMs = p.lengthMs;
        if (!p.stopped) ended_.push_back(music_);
        music_.reset();
    }
}

namespace {

// The slow part of opening: SDL_mixer loaded, SDL's audio started and the
// device opened, on whichever thread asks; what went wrong, to be logged on
// the main thread.
struct Opened {
    bool ok = false;
    std::string warning;
};

Opened openDevice() {
    if (const MixerLibrary& lib = loadMixer(); !lib.usable)
        return {false, "Audio: cannot load the sound mixer (" + lib.loadError + "); the game runs silent"};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {false, std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent"};
    mixer().Init(MIX_INIT_OGG);
    if (mixer().OpenAudioDevice(AudioDevice::kRate, AUDIO_S16SYS, AudioDevice::kChannels, kChunkFrames, nullptr, 0) !=
        0) {
        // The message is built before the clean-up, whose own SDL calls may replace the last
        // error.
        Opened failed{false, std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent"};
        mixer().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failed;
    }
    return {true, {}};
}

}  // namespace

// A thread of SDL's own: SDL keeps per-thread data for any thread that
// calls it, and frees it only for its own threads.
struct AudioDevice::Opening {
    SDL_Thread* thread = nullptr;
    // Written by the thread, so it may be read only after `join`.
    Opened opened;
    void join() {
        if (thread) SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
};

// Defined here rather than in the header, since `opening_` needs the complete `Opening` type.
AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() { shutdown(); }

void AudioDevice::prepare() {
    if (tried_ || opening_) return;
    // Made before the thread starts, because the thread writes its result into it.
    opening_ = std::make_unique<Opening>();
    constexpr HelperThread::Kind kOpening{"the thread that opens the sound device",
                                          "it is opened on the main thread at the first sound"};
    const bool started = HelperThread::start(kOpening, [&](std::string& why) {
        opening_->thread = SDL_CreateThread(
            [](void* data) {
                static_cast<Opening*>(data)->opened = openDevice();
                return 0;
            },
            "gridvale-sound", opening_.get());
        if (!opening_->thread) why = SDL_GetError();
        return opening_->thread != nullptr;
    });
    // Without a thread the first sound opens the device itself.
    if (!started) opening_.reset();
}

bool AudioDevice::open() {
    if (tried_) return open_;
    // Set before the outcome is known, so a failed opening is neither repeated nor logged again
    // for each sound; `shutdown` clears it.
    tried_ = true;
    Opened opened;
    if (opening_) {
        // Opening since the first frame: most often done by now.
        opening_->join();
        opened = std::move(opening_->opened);
        opening_.reset();
    } else {
        opened = openDevice();
    }
    if (!opened.ok) {
        core::Log::warn(opened.warning);
        return false;
    }
    mixer().AllocateChannels(kVoices);
    mixer().HookMusicFinished(musicDone);
    open_ = true;
    applyMusicVolume();
    // A `suspend` made while the device was closed only set the flag; it takes effect here.
    if (suspended_) {
        mixer().Pause(-1);
        mixer().PauseMusic();
    }
    return true;
}

void AudioDevice::shutdown() {
    // A device still opening is opened first, then closed as any other.
    if (opening_) open();
    if (open_) {
        // Marked before the halt, which flags every play as ended: `reap` would otherwise queue
        // them as ended by themselves.
        for (auto& v : voices_)
            if (v) v->playback().stopped = true;
        if (music_) music_->playback().stopped = true;
        mixer().HaltChannel(-1);
        mixer().HaltMusic();
        reap();
        // Walks a copy, so `sounds_` may change while the sounds let go. The decoded data has to
        // go while the mixer is still open.
        for (Sound* sound : std::vector<Sound*>(sounds_.begin(), sounds_.end())) sound->releaseDecoded();
        mixer().HookMusicFinished(nullptr);
        mixer().CloseAudio();
        mixer().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    ended_.clear();
    open_ = false;
    tried_ = false;
}

void* AudioDevice::decode(std::string_view bytes, bool music) {
    if (!open()) return nullptr;
    if (music) {
        // Reads `bytes` in place without copying. Music is decoded as it plays, so the bytes must
        // outlive the track; an effect is decoded whole below. The 1 passed to the loader makes
        // the mixer free the reader, also on failure.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Music* m = rw ? mixer().LoadMUS_RW(rw, 1) : nullptr;
        if (!m) core::Log::warn(std::string("Audio: cannot open a music track (") + SDL_GetError() + ")");
        return m;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? mixer().LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) core::Log::warn(std::string("Audio: cannot decode a sound (") + SDL_GetError() + ")");
    return chunk;
}

void AudioDevice::release(void* handle, bool music) {
    if (!handle) return;
    if (music) {
        if (open_ && music_ && music_->playback().source == handle) stopMusic();
        mixer().FreeMusic(static_cast<Mix_Music*>(handle));
        return;
    }
    if (open_) {
        // A voice still playing it lets it go first.
        for (auto& v : voices_)
            if (v && v->playback().source == handle) stop(*v);
        // `stop` returns early for a play already flagged as ended; this takes such a play off its
        // voice and frees its offset chunk before the samples go.
        reap();
    }
    mixer().FreeChunk(static_cast<Mix_Chunk*>(handle));
}

// A view into the chunk, not a copy: it is valid until the effect is released. `alen` counts
// bytes, hence the division.
std::span<const std::int16_t> AudioDevice::samples(const void* effect) {
    if (!effect) return {};
    const auto* c = static_cast<const Mix_Chunk*>(effect);
    return {reinterpret_cast<const std::int16_t*>(c->abuf), c->alen / sizeof(std::int16_t)};
}

double AudioDevice::streamLengthMs(void* stream) {
    if (!stream) return 0;
    const double secs = mixer().MusicDuration(static_cast<Mix_Music*>(stream));
    // The mixer answers with a negative number when it cannot tell the length; that becomes 0.
    return secs > 0 ? secs * 1000.0 : 0;
}

bool AudioDevice::start(const Sound&, void* handle, const std::shared_ptr<SoundChannel>& channel, int loops) {
    return channel->isMusic() ? startMusic(handle, channel, loops) : startEffect(handle, channel, loops);
}

bool AudioDevice::startEffect(void* effect, const std::shared_ptr<SoundChannel>& channel, int loops) {
    if (!open_ || !effect) return false;
    // Frees the voices of effects that have ended, so that none is cut off needlessly below.
    reap();
    auto* chunk = static_cast<Mix_Chunk*>(effect);
    Playback& p = channel->playback();

    int voice = -1;
    for (int i = 0; i < kVoices && voice < 0; ++i)
        if (!voices_[i] && !mixer().Playing(i)) voice = i;
    if (voice < 0) {
        // Every voice is busy: the effect that started first gives way.
        int oldest = -1;
        for (int i = 0; i < kVoices; ++i)
            if (voices_[i] && (oldest < 0 || voices_[i]->playback().serial < voices_[oldest]->playback().serial))
                oldest = i;
        if (oldest < 0) return false;
        stop(*voices_[oldest]);
        reap();
        if (mixer().Playing(oldest)) return false;
        voice = oldest;
    }

    Mix_Chunk* toPlay = chunk;
    if (p.startMs > 0) {
        // Cut to whole frames before the multiplication, so a play never begins in the middle of a
        // frame. A start at or past the end is refused, as nothing would be left to play.
        const Uint32 offset = static_cast<Uint32>(p.startMs / 1000.0 * kRate) * kBytesPerFrame;
        if (offset >= chunk->alen) return false;
        toPlay = mixer().QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (!toPlay) return false;
        p.offsetChunk = toPlay;
    }
    p.voice = voice;
    p.loops = std::max(0, loops);
    p.source = effect;
    p.serial = ++serial_;
    // The counter is attached before the play starts, so that even the
    // shortest sound reports its end to this play.
    if (mixer().RegisterEffect(voice, countMixed, effectDone, &p) == 0) {
        if (p.offsetChunk) mixer().FreeChunk(toPlay);
        p.offsetChunk = nullptr;
        return false;
    }
    mixer().Volume(voice, mixVolume(channel->soundTransform().volume));
    setPanning(voice, channel->soundTransform().pan);
    if (mixer().PlayChannel(voice, toPlay, std::max(0, loops)) < 0) {
        // The mixer must not keep the address of a play that failed to start.
        mixer().UnregisterAllEffects(voice);
        if (p.offsetChunk) mixer().FreeChunk(toPlay);
        p.offsetChunk = nullptr;
        return false;
    }
    if (suspended_) mixer().Pause(voice);
    // Entered last, so the table holds only plays that started. One that has already ended keeps
    // its flag, and the next `reap` finds it.
    voices_[voice] = channel;
    return true;
}

bool AudioDevice::startMusic(void* stream, const std::shared_ptr<SoundChannel>& channel, int loops) {
    if (!open_ || !stream) return false;
    // There is a single music stream, so the old track is halted and reaped before its place is
    // taken.
    stopMusic();
    Playback& p = channel->playback();
    p.loops = std::max(0, loops);
    p.source = stream;
    p.serial = ++serial_;
    music_ = channel;
    applyMusicVolume();
    // Stored before the start, so that even a very short track reports its end to this play.
    watchedMusic.store(&p);
    // The mixer counts plays here, not repeats: 2 loops are passed as 3. The fade of 0 ms is no
    // fade; this call is used for its start position.
    if (mixer().FadeInMusicPos(static_cast<Mix_Music*>(stream), std::max(0, loops) + 1, 0, p.startMs / 1000.0) != 0) {
        watchedMusic.store(nullptr);
        music_.reset();
        return false;
    }
    if (suspended_) mixer().PauseMusic();
    return true;
}

void AudioDevice::stop(SoundChannel& channel) {
    Playback& p = channel.playback();
    if (p.stopped || p.ended.load(std::memory_order_acquire)) return;
    // Read before `stopped` is set and the voice is halted, while the live position can still be
    // had.
    p.frozenMs = positionMs(channel);
    p.stopped = true;
    if (!open_) return;
    if (p.music) {
        if (music_.get() == &channel) {
            mixer().HaltMusic();
            // The halt has called `musicDone` by now, so `reap` finds the flag. It may drop the
            // last reference to the channel, which must not be touched afterwards; the same holds
            // for the effect below.
            reap();
        }
    } else if (p.voice >= 0 && voices_[p.voice].get() == &channel) {
        mixer().HaltChannel(p.voice);
        reap();
    }
}

double AudioDevice::positionMs(const SoundChannel& channel) {
    const Playback& p = channel.playback();
    if (p.frozenMs >= 0) return p.frozenMs;
    // Ended but not yet reaped, so no position has been frozen.
    if (p.ended.load(std::memory_order_acquire)) return p.stopped ? p.startMs : p.lengthMs;
    if (p.music) {
        if (open_ && music_.get() == &channel) {
            const double at = mixer().GetMusicPosition(static_cast<Mix_Music*>(const_cast<void*>(p.source)));
            // A negative answer means the position is not known; the start position is given
            // instead.
            if (at >= 0) return std::min(p.lengthMs, at * 1000.0);
        }
        return p.startMs;
    }
    return playedMs(p);
}

// A play paused by `suspend` still counts as playing.
bool AudioDevice::isPlaying(const SoundChannel& channel) {
    const Playback& p = channel.playback();
    return open_ && !p.stopped && !p.ended.load(std::memory_order_acquire) && p.frozenMs < 0;
}

void AudioDevice::applyTransform(const SoundChannel& channel) {
    if (!isPlaying(channel)) return;
    const Playback& p = channel.playback();
    if (p.music) {
        applyMusicVolume();
    } else if (p.voice >= 0 && voices_[p.voice].get() == &channel) {
        mixer().Volume(p.voice, mixVolume(channel.soundTransform().volume));
        setPanning(p.voice, channel.soundTransform().pan);
    }
}

void AudioDevice::setMusicGain(double gain) {
    // NaN would pass through the clamp, so it is turned into silence first.
    musicGain_ = std::isnan(gain) ? 0.0 : std::clamp(gain, 0.0, 1.0);
    applyMusicVolume();
}

void AudioDevice::stopMusic() {
    if (music_) stop(*music_);
}

void AudioDevice::suspend() {
    if (suspended_) return;
    suspended_ = true;
    if (!open_) return;
    mixer().Pause(-1);
    mixer().PauseMusic();
}

void AudioDevice::resume() {
    if (!suspended_) return;
    suspended_ = false;
    if (!open_) return;
    mixer().Resume(-1);
    mixer().ResumeMusic();
}

void AudioDevice::deliver() {
    if (open_) reap();
    if (ended_.empty()) return;
    std::vector<std::shared_ptr<SoundChannel>> due;
    // Emptied before the events go out: listeners may start or stop sounds, and plays that end
    // meanwhile wait for the next call.
    due.swap(ended_);
    // In the order the plays started.
    std::sort(due.begin(), due.end(),
              [](const auto& a, const auto& b) { return a->playback().serial < b->playback().serial; });
    for (auto& ch : due) ch->dispatchEventWith(SoundChannel::SOUND_COMPLETE);
}

void AudioDevice::useMixerLibraryForTests(const std::string& name) {
    Assets::clearSoundCache();
    // Closes the device through the old library's functions, so it must come before the table is
    // cleared; the next opening loads the new name.
    device()->shutdown();
    mixerLibraryName() = name.empty() ? kMixerLibrary : name;
    mixer() = MixerLibrary();
}

int AudioDevice::busyVoices() {
    // Effects that have ended hold their voice until reaped and would be counted too.
    if (open_) reap();
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return v != nullptr; }));
}

}  // namespace platform::audio
