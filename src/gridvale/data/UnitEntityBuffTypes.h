#pragma once
// Which buff a buff unit applies: the `buffType` field of a speck-kind record.
// (`NULL_` stands for the "no buff" value: NULL is taken by the language.)

namespace gridvale::data {

class UnitEntityBuffTypes {
public:
    UnitEntityBuffTypes() = delete;
    static constexpr int NULL_ = 0;
    static constexpr int MEGASPECK = 1;
    static constexpr int RANDOM_LINEAGE_LOCK = 2;
    static constexpr int ANTISPECK = 3;
    static constexpr int HAILSTORM = 4;
    static constexpr int LINEACT = 5;
    static constexpr int LINEHEAL = 6;
};

}  // namespace gridvale::data
