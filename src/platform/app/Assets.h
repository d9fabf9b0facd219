#pragma once
// The assets embedded in the executable, looked up by their path
// ("assets/data/waves.xml"). Atlas pages and start-up pictures are embedded
// in their packed form only ("x.page", platform::PackedPage): their PNG
// ("x.png") exists and is listed as an image, has no bytes, and is read
// with Texture::fromAsset.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace audio {
class Sound;
}

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight (not premultiplied) alpha, rows top to bottom
};

class Assets {
public:
    enum class Type { Image, Music, Sound, Text, Binary };

    static bool exists(std::string_view path);
    // Bytes of an asset; nullopt when there is no such asset.
    static std::optional<std::string_view> getBytes(std::string_view path);
    // Gives the memory pages wholly inside `bytes` back to the system, when
    // the bytes lie within one embedded asset (anything else is left
    // alone). Nothing is lost: the pages are read from the executable again
    // when next touched. For embedded pixels once the GPU holds its copy.
    static void releaseResident(std::span<const std::uint8_t> bytes);
    // Text of an asset; throws std::runtime_error "Asset not found: <path>".
    static std::string getText(std::string_view path);
    // A PNG decoded once and cached; throws std::runtime_error when missing,
    // not decodable, or embedded as a packed page only.
    static std::shared_ptr<const DecodedImage> getImage(std::string_view path);
    static void clearImageCache();
    // A sound ("assets/sfx/*.ogg" decoded once, "assets/bgm/*.ogg" opened
    // to stream) kept for the run: the same object for the same path;
    // nullptr when there is no such asset or it is not a sound.
    static std::shared_ptr<audio::Sound> getSound(std::string_view path);
    static void clearSoundCache();
    // Paths of a type in path order ("assets/bgm/*.ogg" are music,
    // "assets/sfx/*.ogg" sounds).
    static std::vector<std::string> list(Type type);
    static Type typeOf(std::string_view path);
};

}  // namespace platform
