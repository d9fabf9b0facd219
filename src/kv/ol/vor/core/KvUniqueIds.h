#pragma once
// Ids of the 62 characters a-z, A-Z, 0-9 that are unique for the run,
// shared by the facade's ids and the query collections' ids, so no two
// objects ever share one.
//
// The first id of each length is drawn from `pick`, character by character;
// every later one of that length is the next step of a full-period
// congruential sequence over all 62^length ids, started at that first id.
// A length's sequence repeats only after every id of that length was given
// (62^5 is over 900 million), and the whole state is one number a length:
// nothing grows however long the game runs. Lengths over 10 draw every
// character from `pick` (their space makes a repeat negligible).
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
    // 0) for the first id of a length; the empty text for a length of 0 or
    // less.
    static std::string draw(int length, const std::function<int()>& pick);
    // Starts every length afresh (the next id of each is drawn again).
    static void reset();
    static ::core::Random& source();
};

}  // namespace kv::ol::vor::core
