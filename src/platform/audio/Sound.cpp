/*
 * Ties a sound's encoded bytes to the back end that decodes and plays them. The length is worked
 * out at construction, apart from decoding. Effects are decoded at once and music at its first
 * `play`; after `releaseDecoded`, the next use decodes again.
 */
#include "platform/audio/Sound.h"

#include <cmath>
#include <cstring>

#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/SoundChannel.h"

namespace platform::audio {

namespace {

// Builds the value from the last byte down, so the bytes 44 AC 00 00 give 44100.
std::uint64_t readLe(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

int Sound::oggLengthMs(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // First page: its first packet is the identification header.
    if (n < 58 || std::memcmp(b, "OggS", 4) != 0) return 0;
    const std::size_t segments = b[26];
    // The page header is 27 bytes plus one per segment: with one segment the packet starts at 28
    // and the rate is read at 40.
    const std::size_t packet = 27 + segments;
    if (packet + 16 > n || b[packet] != 1 || std::memcmp(b + packet + 1, "vorbis", 6) != 0) return 0;
    const std::uint64_t rate = readLe(b + packet + 12, 4);
    if (rate == 0) return 0;
    // The last page that ends a packet holds the total sample count.
    for (std::size_t i = n - 27; i-- > 0;) {
        if (std::memcmp(b + i, "OggS", 4) != 0) continue;
        const std::uint64_t granule = readLe(b + i + 6, 8);
        // All ones marks a page on which no packet ends, so the search goes on to an earlier page.
        if (granule == ~std::uint64_t{0}) continue;
        // For example, 441000 samples at 44100 Hz give 10000 ms.
        return static_cast<int>(granule * 1000 / rate);
    }
    return 0;
}

// `bytes` is kept as a view, so its storage must outlive the sound.
Sound::Sound(std::string path, std::string_view bytes, bool music)
    : backEnd_(AudioBackEnd::current()), path_(std::move(path)), bytes_(bytes), music_(music),
      lengthMs_(backEnd_->lengthMs(path_, bytes)) {
    backEnd_->track(this);
    if (!music_) ensureDecoded();
}

Sound::~Sound() {
    releaseDecoded();
    backEnd_->untrack(this);
}

bool Sound::ensureDecoded() {
    if (!decoded_) decoded_ = backEnd_->decode(bytes_, music_);
    return decoded_ != nullptr;
}

void Sound::releaseDecoded() {
    if (!decoded_) return;
    backEnd_->release(decoded_, music_);
    decoded_ = nullptr;
}

std::span<const std::int16_t> Sound::samples() {
    if (music_ || !ensureDecoded()) return {};
    return backEnd_->samples(decoded_);
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, std::optional<SoundTransform> transform) {
    if (!ensureDecoded()) return nullptr;
    if (!std::isfinite(startMs) || startMs < 0) startMs = 0;
    // A length of 0 means unknown, so the start is then not checked against it.
    if (startMs >= lengthMs_ && lengthMs_ > 0) return nullptr;
    auto channel =
        std::make_shared<SoundChannel>(backEnd_, music_, startMs, lengthMs_, transform.value_or(SoundTransform()));
    return backEnd_->start(*this, decoded_, channel, loops) ? channel : nullptr;
}

}  // namespace platform::audio
