#include "kv/ol/vor/core/KvUniqueIds.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kv::ol::vor::core {

namespace {
// 62^10 still fits 64 bits with room for the step's product (done in 128).
constexpr int kSequencedLengths = 10;

// The sequence x' = (a x + c) mod 62^n visits every residue once a period
// when c is prime to 62 (odd, not a multiple of 31) and a - 1 is a multiple
// of 4 and of 31 (the rule of Hull and Dobell for m = 2^n 31^n, n >= 2).
constexpr std::uint64_t kMultiplier = 1 + 4 * 31 * 0x2F6B1D;
constexpr std::uint64_t kIncrement = 0x5DEECE66D;  // odd, 31 does not divide it

std::array<std::optional<std::uint64_t>, kSequencedLengths + 1>& lastIds() {
    static std::array<std::optional<std::uint64_t>, kSequencedLengths + 1> last;
    return last;
}

std::uint64_t spaceOf(int length) {
    std::uint64_t m = 1;
    for (int i = 0; i < length; ++i) m *= 62;
    return m;
}

std::string spell(std::uint64_t value, int length) {
    std::string id(static_cast<std::size_t>(length), 'a');
    for (int i = length - 1; i >= 0; --i) {
        id[static_cast<std::size_t>(i)] = KvUniqueIds::chars[value % 62];
        value /= 62;
    }
    return id;
}
}  // namespace

std::string KvUniqueIds::draw(int length, const std::function<int()>& pick) {
    if (length <= 0) return std::string();
    auto drawn = [&] {
        std::string id;
        for (int i = 0; i < length; ++i) {
            int p = pick();
            if (p < 0 || p > 61) p = 0;
            id += chars[p];
        }
        return id;
    };
    if (length > kSequencedLengths) return drawn();
    auto& last = lastIds()[static_cast<std::size_t>(length)];
    const std::uint64_t m = spaceOf(length);
    if (!last) {
        const std::string id = drawn();
        std::uint64_t value = 0;
        for (char ch : id) value = value * 62 + static_cast<std::uint64_t>(std::string_view(chars).find(ch));
        last = value;
        return id;
    }
    // Lengths of 1 repeat after 62 ids; the step below still takes them all.
    const auto next = static_cast<std::uint64_t>(
        (static_cast<unsigned __int128>(kMultiplier % m) * *last + kIncrement % m) % m);
    last = next;
    return spell(next, length);
}

void KvUniqueIds::reset() {
    for (auto& last : lastIds()) last.reset();
}

::core::Random& KvUniqueIds::source() {
    static ::core::Random ids(0x1D5EED0A11ULL);
    return ids;
}

}  // namespace kv::ol::vor::core
