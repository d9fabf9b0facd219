#pragma once
// Category of a unit on the board: the `type` field of a speck-kind record.

namespace gridvale::data {

class UnitTypes {
public:
    UnitTypes() = delete;
    static constexpr int ACTION = 0;  // lineage character that acts
    static constexpr int SPECK = 1;
    static constexpr int MEGASPECK = 2;
    static constexpr int OBSTACLE = 3;
    static constexpr int BUFF = 4;
    static constexpr int ANTISPECK = 5;
};

}  // namespace gridvale::data
