/*
 * Answers lookups by path in the table of assets built into the executable. The first lookup turns
 * the table into a sorted index of views onto the embedded bytes, and the set of PNG names that
 * stand for packed pages is derived from that index. Byte and text reads go straight to the index,
 * while images and sounds are built from the bytes on first request and then shared from a cache
 * per kind. An asset's type comes from its path alone.
 */
#include "platform/app/Assets.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

#include <stb_image.h>

#include "platform/audio/Sound.h"

struct GvEmbeddedAsset {
    const char* path;
    const unsigned char* begin;
    const unsigned char* end;
};
extern const GvEmbeddedAsset gv_embedded_assets[];
extern const std::size_t gv_embedded_asset_count;

namespace platform {

namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

const std::map<std::string_view, std::string_view>& index() {
    static const std::map<std::string_view, std::string_view> idx = [] {
        std::map<std::string_view, std::string_view> m;
        for (std::size_t i = 0; i < gv_embedded_asset_count; ++i) {
            const auto& a = gv_embedded_assets[i];
            // Keys and values are views onto the table's own data, so nothing is copied. If a path
            // occurs twice, emplace keeps the earlier entry.
            m.emplace(a.path, std::string_view(reinterpret_cast<const char*>(a.begin), static_cast<std::size_t>(a.end - a.begin)));
        }
        return m;
    }();
    return idx;
}

// The PNGs embedded in their packed form only ("x.page" stands for "x.png").
const std::set<std::string, std::less<>>& packedPngs() {
    static const std::set<std::string, std::less<>> pngs = [] {
        std::set<std::string, std::less<>> s;
        // The five characters cut off are ".page", so "ui/a.page" enters the set as "ui/a.png".
        // The new name has no text in the table to point at, so the set owns its strings.
        for (const auto& [path, bytes] : index())
            if (endsWith(path, ".page")) s.insert(std::string(path.substr(0, path.size() - 5)) + ".png");
        return s;
    }();
    return pngs;
}

std::map<std::string, std::shared_ptr<const DecodedImage>, std::less<>>& imageCache() {
    static std::map<std::string, std::shared_ptr<const DecodedImage>, std::less<>> c;
    return c;
}

}  // namespace

bool Assets::exists(std::string_view path) { return index().count(path) != 0 || packedPngs().count(path) != 0; }

std::optional<std::string_view> Assets::getBytes(std::string_view path) {
    auto it = index().find(path);
    if (it == index().end()) return std::nullopt;
    return it->second;
}

void Assets::releaseResident(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    const auto* first = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* last = first + bytes.size();
    bool embedded = false;
    // The range has to lie inside a single asset, because memory from elsewhere, such as the heap,
    // could lose its contents under MADV_DONTNEED.
    for (std::size_t i = 0; i < gv_embedded_asset_count && !embedded; ++i)
        embedded = first >= gv_embedded_assets[i].begin && last <= gv_embedded_assets[i].end;
    if (!embedded) return;
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so that pages shared with neighbouring data stay.
    // With 4096-byte pages, addresses 5000 to 13000 give 8192 to 12288, one page; 5000 to 6000
    // give 8192 to 4096, and nothing is dropped.
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(first) + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(last) / pageSize * pageSize;
    // Read-only pages of the executable: dropping them only unmaps them from
    // this process, and the next touch reads them in again.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

std::string Assets::getText(std::string_view path) {
    auto bytes = getBytes(path);
    if (!bytes) throw std::runtime_error("Asset not found: " + std::string(path));
    return std::string(*bytes);
}

std::shared_ptr<const DecodedImage> Assets::getImage(std::string_view path) {
    auto& cache = imageCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto bytes = getBytes(path);
    if (!bytes && packedPngs().count(path))
        throw std::runtime_error("Embedded as a packed page only (read it with Texture::fromAsset): " + std::string(path));
    if (!bytes) throw std::runtime_error("Asset not found: " + std::string(path));
    int w = 0, h = 0, n = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which the
    // size w * h * 4 below relies on; n receives the file's own count and is not used.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                                  static_cast<int>(bytes->size()), &w, &h, &n, 4);
    if (!pixels) throw std::runtime_error("Cannot decode image: " + std::string(path));
    auto img = std::make_shared<DecodedImage>();
    img->width = w;
    img->height = h;
    img->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    // Reached after a successful decode, so a failure is not remembered and a later call tries
    // again.
    cache.emplace(std::string(path), img);
    return img;
}

// Images still held by callers survive this through their shared_ptr; the next getImage decodes a
// fresh copy.
void Assets::clearImageCache() { imageCache().clear(); }

namespace {
std::map<std::string, std::shared_ptr<audio::Sound>, std::less<>>& soundCache() {
    static std::map<std::string, std::shared_ptr<audio::Sound>, std::less<>> c;
    return c;
}
}  // namespace

std::shared_ptr<audio::Sound> Assets::getSound(std::string_view path) {
    auto& cache = soundCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const Type type = typeOf(path);
    if (type != Type::Music && type != Type::Sound) return nullptr;
    auto bytes = getBytes(path);
    if (!bytes) return nullptr;
    auto sound = std::make_shared<audio::Sound>(std::string(path), *bytes, type == Type::Music);
    cache.emplace(std::string(path), sound);
    return sound;
}

void Assets::clearSoundCache() { soundCache().clear(); }

Assets::Type Assets::typeOf(std::string_view path) {
    if (endsWith(path, ".png") || endsWith(path, ".jpg")) return Type::Image;
    // The folder decides between the two: an .ogg outside assets/bgm/ counts as a sound, and
    // getSound passes that choice on to the object it makes.
    if (endsWith(path, ".ogg") || endsWith(path, ".wav")) return startsWith(path, "assets/bgm/") ? Type::Music : Type::Sound;
    if (endsWith(path, ".xml") || endsWith(path, ".json") || endsWith(path, ".txt") || endsWith(path, ".fnt") ||
        endsWith(path, ".tsv"))
        return Type::Text;
    return Type::Binary;
}

std::vector<std::string> Assets::list(Type type) {
    std::vector<std::string> out;
    for (const auto& [path, bytes] : index())
        if (typeOf(path) == type) out.emplace_back(path);
    if (type == Type::Image) {
        // The index loop yields sorted paths, but the packed names are appended as a second sorted
        // run, so the whole has to be sorted again.
        out.insert(out.end(), packedPngs().begin(), packedPngs().end());
        std::sort(out.begin(), out.end());
    }
    return out;
}

}  // namespace platform
