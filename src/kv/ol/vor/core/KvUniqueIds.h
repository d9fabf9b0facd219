#pragma once
// Random ids of the 62 characters a-z, A-Z, 0-9 that are unique for the
// run: an id that was given before is drawn again. Shared by the facade's
// ids and the query collections' ids, so no two objects ever share one.
// `source` is the facade's random source for ids, apart from the game's
// (scriptable in tests like any core::Random).

#include <functional>
#include <string>

#include "core/Random.h"

namespace kv::ol::vor::core {

class KvUniqueIds {
public:
    static constexpr const char* chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    // `length` characters, each chars[pick()] (a pick outside 0..61 reads as
    // 0); the empty text for a length of 0 or less.
    static std::string draw(int length, const std::function<int()>& pick);
    static bool given(const std::string& id);
    static void reset();
    static ::core::Random& source();
};

}  // namespace kv::ol::vor::core
