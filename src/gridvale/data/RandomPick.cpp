/*
 * Draws a random list entry from the game generator, optionally only among entries passing a test.
 */
#include "gridvale/data/RandomPick.h"

#include <vector>

#include "core/Random.h"

namespace gridvale::data {

int RandomPick::any(std::span<const int> list) {
    if (list.empty()) return 0;
    return list[core::Random::game().range(0, static_cast<int>(list.size()) - 1)];
}

int RandomPick::acceptable(std::span<const int> list, const std::function<bool(int)>& acceptable) {
    std::vector<int> taken;
    for (int entry : list)
        if (acceptable(entry)) taken.push_back(entry);
    // If nothing passes, the result is a rejected entry, or 0 for an empty list.
    return taken.empty() ? any(list) : any(taken);
}

}  // namespace gridvale::data
