/*
 * Names the lineage ids as int constants, so they serve directly as table keys and list entries.
 */
#pragma once
// The lineage ids, an enumeration over plain integers.

namespace gridvale::data {

class LineageType {
public:
    LineageType() = delete;
    static constexpr int NONE = 0;
    static constexpr int MAGICAL = 1;
    static constexpr int RANGED = 2;
    static constexpr int ROGUE = 3;
    static constexpr int WARMONGER = 4;
    static constexpr int MACABRE = 5;
    static constexpr int WISE = 6;
    static constexpr int LAWMEN = 7;
    static constexpr int MUSICAL = 8;
    static constexpr int INVALID = -1;

    // Neither conversion checks the range, so a number that is no lineage comes back unchanged.
    static constexpr int fromInt(int value) { return value; }
    static constexpr int toInt(int value) { return value; }
};

}  // namespace gridvale::data
