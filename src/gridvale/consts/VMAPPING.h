#pragma once
// Constants of the board's occupancy map. A static holder fixed before any
// game code runs.

namespace gridvale::consts {

class VMAPPING {
public:
    VMAPPING() = delete;

    static constexpr int col_free = 0xFFFFFF;
    static constexpr int col_nothing = 0x000000;
    // Bound of the spiral search for the free tile closest to a touch: the
    // search stops when its step count reaches this.
    static constexpr int map_radius = 36;
};

}  // namespace gridvale::consts
