#pragma once
// A fast hash for the short names the game looks up on every step: property
// names ("x", "alpha", "scaleX") and event types. It reads eight bytes at a
// time with no call into the library, and is the same on every run (the
// tables it serves are never written out, so it carries no format).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace core {

inline std::size_t nameHash(std::string_view name) {
    const char* p = name.data();
    std::size_t n = name.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(n);
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    std::uint64_t w = 0;
    if (n) std::memcpy(&w, p, n);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

// For unordered containers keyed by std::string and searched by string_view.
struct NameHasher {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return nameHash(name); }
};

}  // namespace core
