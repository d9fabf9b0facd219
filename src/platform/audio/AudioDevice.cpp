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
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace platform::audio {

namespace {

constexpr int kChunkFrames = 1024;
constexpr int kBytesPerFrame = 2 * AudioDevice::kChannels;

struct State {
    bool tried = false;
    bool open = false;
    bool suspended = false;
    double musicGain = 1.0;
    std::uint64_t serial = 0;
    std::array<std::shared_ptr<SoundChannel>, AudioDevice::kVoices> voices{};
    std::shared_ptr<SoundChannel> music;
    std::vector<std::shared_ptr<SoundChannel>> ended;  // waiting for delivery
    std::set<Sound*> sounds;
};

State& st() {
    static State s;
    return s;
}

// The music stream that is playing, as the mixer's thread sees it.
std::atomic<Playback*> watchedMusic{nullptr};

void SDLCALL countMixed(int, void*, int len, void* udata) {
    static_cast<Playback*>(udata)->bytesMixed.fetch_add(static_cast<std::uint64_t>(len), std::memory_order_relaxed);
}

void SDLCALL effectDone(int, void* udata) { static_cast<Playback*>(udata)->ended.store(true, std::memory_order_release); }

void SDLCALL musicDone() {
    if (Playback* p = watchedMusic.exchange(nullptr)) p->ended.store(true, std::memory_order_release);
}

int mixVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

void setPanning(int voice, double pan) {
    pan = std::clamp(pan, -1.0, 1.0);
    const double l = pan <= 0 ? 1.0 : 1.0 - pan;
    const double r = pan >= 0 ? 1.0 : 1.0 + pan;
    Mix_SetPanning(voice, static_cast<Uint8>(std::lround(l * 255)), static_cast<Uint8>(std::lround(r * 255)));
}

void applyMusicVolume() {
    State& s = st();
    if (!s.open) return;
    const double own = s.music ? s.music->soundTransform().volume : 1.0;
    Mix_VolumeMusic(mixVolume(s.musicGain * std::clamp(own, 0.0, 1.0)));
}

double playedMs(const Playback& p) {
    const double ms = static_cast<double>(p.bytesMixed.load(std::memory_order_relaxed)) / kBytesPerFrame * 1000.0 /
                      AudioDevice::kRate;
    const double span = p.lengthMs - p.startMs;
    if (span <= 0) return p.startMs;
    if (p.loops <= 0 || ms < span) return std::min(p.lengthMs, p.startMs + ms);
    return p.startMs + std::fmod(ms, span);
}

// Moves the plays that ended (by themselves or stopped) off their voice or
// the music stream; those that ended by themselves wait for delivery.
void reap() {
    State& s = st();
    for (auto& v : s.voices) {
        if (!v || !v->playback().ended.load(std::memory_order_acquire)) continue;
        Playback& p = v->playback();
        if (p.frozenMs < 0) p.frozenMs = p.stopped ? playedMs(p) : p.lengthMs;
        if (p.offsetChunk) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(p.offsetChunk));
            p.offsetChunk = nullptr;
        }
        if (!p.stopped) s.ended.push_back(v);
        v.reset();
    }
    if (s.music && s.music->playback().ended.load(std::memory_order_acquire)) {
        Playback& p = s.music->playback();
        if (p.frozenMs < 0) p.frozenMs = p.lengthMs;
        if (!p.stopped) s.ended.push_back(s.music);
        s.music.reset();
    }
}

}  // namespace

bool AudioDevice::open() {
    State& s = st();
    if (s.tried) return s.open;
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        core::Log::warn(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
        core::Log::warn(std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kVoices);
    Mix_HookMusicFinished(musicDone);
    s.open = true;
    applyMusicVolume();
    if (s.suspended) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    return true;
}

bool AudioDevice::isOpen() { return st().open; }

void AudioDevice::close() {
    State& s = st();
    if (s.open) {
        for (auto& v : s.voices)
            if (v) v->playback().stopped = true;
        if (s.music) s.music->playback().stopped = true;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        reap();
        for (Sound* sound : std::vector<Sound*>(s.sounds.begin(), s.sounds.end())) sound->releaseDecoded();
        Mix_HookMusicFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.ended.clear();
    s.open = false;
    s.tried = false;
}

void* AudioDevice::decodeEffect(std::string_view bytes) {
    if (!open()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) core::Log::warn(std::string("Audio: cannot decode a sound (") + Mix_GetError() + ")");
    return chunk;
}

void AudioDevice::freeEffect(void* effect) {
    if (!effect) return;
    if (st().open) {
        // A voice still playing it must let it go first.
        for (auto& v : st().voices)
            if (v && v->playback().source == effect) stop(*v);
        reap();
    }
    Mix_FreeChunk(static_cast<Mix_Chunk*>(effect));
}

std::span<const std::int16_t> AudioDevice::effectSamples(const void* effect) {
    if (!effect) return {};
    const auto* c = static_cast<const Mix_Chunk*>(effect);
    return {reinterpret_cast<const std::int16_t*>(c->abuf), c->alen / sizeof(std::int16_t)};
}

void* AudioDevice::openStream(std::string_view bytes) {
    if (!open()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* m = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m) core::Log::warn(std::string("Audio: cannot open a music track (") + Mix_GetError() + ")");
    return m;
}

void AudioDevice::freeStream(void* stream) {
    if (!stream) return;
    State& s = st();
    if (s.open && s.music && s.music->playback().source == stream) stopMusic();
    Mix_FreeMusic(static_cast<Mix_Music*>(stream));
}

double AudioDevice::streamLengthMs(void* stream) {
    if (!stream) return 0;
    const double secs = Mix_MusicDuration(static_cast<Mix_Music*>(stream));
    return secs > 0 ? secs * 1000.0 : 0;
}

bool AudioDevice::startEffect(void* effect, const std::shared_ptr<SoundChannel>& channel, int loops) {
    State& s = st();
    if (!s.open || !effect) return false;
    reap();
    auto* chunk = static_cast<Mix_Chunk*>(effect);
    Playback& p = channel->playback();

    int voice = -1;
    for (int i = 0; i < kVoices && voice < 0; ++i)
        if (!s.voices[i] && !Mix_Playing(i)) voice = i;
    if (voice < 0) {
        // Every voice is busy: the effect that started first gives way.
        int oldest = -1;
        for (int i = 0; i < kVoices; ++i)
            if (s.voices[i] && (oldest < 0 || s.voices[i]->playback().serial < s.voices[oldest]->playback().serial))
                oldest = i;
        if (oldest < 0) return false;
        stop(*s.voices[oldest]);
        reap();
        if (Mix_Playing(oldest)) return false;
        voice = oldest;
    }

    Mix_Chunk* toPlay = chunk;
    if (p.startMs > 0) {
        const Uint32 offset = static_cast<Uint32>(p.startMs / 1000.0 * kRate) * kBytesPerFrame;
        if (offset >= chunk->alen) return false;
        toPlay = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (!toPlay) return false;
        p.offsetChunk = toPlay;
    }
    p.voice = voice;
    p.loops = std::max(0, loops);
    p.source = effect;
    p.serial = ++s.serial;
    // The counter is attached before the play starts, so that even the
    // shortest sound reports its end to this play.
    if (Mix_RegisterEffect(voice, countMixed, effectDone, &p) == 0) {
        if (p.offsetChunk) Mix_FreeChunk(toPlay);
        p.offsetChunk = nullptr;
        return false;
    }
    Mix_Volume(voice, mixVolume(channel->soundTransform().volume));
    setPanning(voice, channel->soundTransform().pan);
    if (Mix_PlayChannel(voice, toPlay, std::max(0, loops)) < 0) {
        Mix_UnregisterAllEffects(voice);
        if (p.offsetChunk) Mix_FreeChunk(toPlay);
        p.offsetChunk = nullptr;
        return false;
    }
    if (s.suspended) Mix_Pause(voice);
    s.voices[voice] = channel;
    return true;
}

bool AudioDevice::startMusic(void* stream, const std::shared_ptr<SoundChannel>& channel, int loops) {
    State& s = st();
    if (!s.open || !stream) return false;
    stopMusic();
    Playback& p = channel->playback();
    p.loops = std::max(0, loops);
    p.source = stream;
    p.serial = ++s.serial;
    s.music = channel;
    applyMusicVolume();
    watchedMusic.store(&p);
    if (Mix_FadeInMusicPos(static_cast<Mix_Music*>(stream), std::max(0, loops) + 1, 0, p.startMs / 1000.0) != 0) {
        watchedMusic.store(nullptr);
        s.music.reset();
        return false;
    }
    if (s.suspended) Mix_PauseMusic();
    return true;
}

void AudioDevice::stop(SoundChannel& channel) {
    Playback& p = channel.playback();
    if (p.stopped || p.ended.load(std::memory_order_acquire)) return;
    State& s = st();
    p.frozenMs = positionMs(channel);
    p.stopped = true;
    if (!s.open) return;
    if (p.music) {
        if (s.music.get() == &channel) {
            Mix_HaltMusic();
            reap();
        }
    } else if (p.voice >= 0 && s.voices[p.voice].get() == &channel) {
        Mix_HaltChannel(p.voice);
        reap();
    }
}

double AudioDevice::positionMs(const SoundChannel& channel) {
    const Playback& p = channel.playback();
    if (p.frozenMs >= 0) return p.frozenMs;
    if (p.ended.load(std::memory_order_acquire)) return p.stopped ? p.startMs : p.lengthMs;
    if (p.music) {
        State& s = st();
        if (s.open && s.music.get() == &channel) {
            const double at = Mix_GetMusicPosition(static_cast<Mix_Music*>(const_cast<void*>(p.source)));
            if (at >= 0) return std::min(p.lengthMs, at * 1000.0);
        }
        return p.startMs;
    }
    return playedMs(p);
}

bool AudioDevice::isPlaying(const SoundChannel& channel) {
    const Playback& p = channel.playback();
    return st().open && !p.stopped && !p.ended.load(std::memory_order_acquire) && p.frozenMs < 0;
}

void AudioDevice::applyTransform(const SoundChannel& channel) {
    State& s = st();
    if (!isPlaying(channel)) return;
    const Playback& p = channel.playback();
    if (p.music) {
        applyMusicVolume();
    } else if (p.voice >= 0 && s.voices[p.voice].get() == &channel) {
        Mix_Volume(p.voice, mixVolume(channel.soundTransform().volume));
        setPanning(p.voice, channel.soundTransform().pan);
    }
}

void AudioDevice::setMusicGain(double gain) {
    st().musicGain = std::isnan(gain) ? 0.0 : std::clamp(gain, 0.0, 1.0);
    applyMusicVolume();
}

double AudioDevice::musicGain() { return st().musicGain; }

void AudioDevice::stopMusic() {
    State& s = st();
    if (s.music) stop(*s.music);
}

void AudioDevice::suspend() {
    State& s = st();
    if (s.suspended) return;
    s.suspended = true;
    if (!s.open) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void AudioDevice::resume() {
    State& s = st();
    if (!s.suspended) return;
    s.suspended = false;
    if (!s.open) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

bool AudioDevice::suspended() { return st().suspended; }

void AudioDevice::deliver() {
    State& s = st();
    if (s.open) reap();
    if (s.ended.empty()) return;
    std::vector<std::shared_ptr<SoundChannel>> due;
    due.swap(s.ended);
    // In the order the plays started.
    std::sort(due.begin(), due.end(),
              [](const auto& a, const auto& b) { return a->playback().serial < b->playback().serial; });
    for (auto& ch : due) ch->dispatchEventWith(SoundChannel::SOUND_COMPLETE);
}

int AudioDevice::busyVoices() {
    State& s = st();
    if (s.open) reap();
    return static_cast<int>(std::count_if(s.voices.begin(), s.voices.end(), [](const auto& v) { return v != nullptr; }));
}

void AudioDevice::track(Sound* sound) { st().sounds.insert(sound); }
void AudioDevice::untrack(Sound* sound) { st().sounds.erase(sound); }

}  // namespace platform::audio
