#pragma once
// Alignment of a striker kind; descriptive only.

namespace gridvale::data {

class StrikerAlignments {
public:
    StrikerAlignments() = delete;
    static constexpr int NONE = 0;
    static constexpr int RANGED = 1;
    static constexpr int PHYSICAL = 2;
    static constexpr int MAGICAL = 3;
};

}  // namespace gridvale::data
