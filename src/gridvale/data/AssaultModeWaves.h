#pragma once
// The assault mode's looping table of waves: wave index 0 to `limit` to the
// enemy kinds of the wave, in the order they are created. Built once on
// first use; never changed. After wave 46 the table starts again at 0.

#include <map>
#include <vector>

namespace gridvale::data {

class AssaultModeWaves {
public:
    AssaultModeWaves() = delete;

    static constexpr int limit = 46;  // the highest wave index (47 waves)
    static const std::map<int, std::vector<int>>& assaultModeWavesDataShim();
};

}  // namespace gridvale::data
