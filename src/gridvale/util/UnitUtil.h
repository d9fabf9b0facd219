#pragma once
// Searches over the specks on the board. So far what a placement and a
// speck's set-up ask: the same-kind neighbours a placed speck joins, the
// specks of one kind, and the spacing counters of the mega and anti specks.
// The merge group's collection joins this class with the merges.

#include <vector>

namespace gridvale::entities {
class Unit;
}

namespace gridvale::util {

class UnitUtil {
public:
    UnitUtil() = delete;

    // The number of the latest group search.
    static inline int conSearchIndex = 0;

    // The specks a freshly placed speck joins: nothing for a kind that never
    // merges or a speck that refuses merging; else every speck of its kind
    // on a tile beside its own (not in storage, not refusing), each of which
    // joins it back.
    static std::vector<entities::Unit*> getUnitsConnectedTo(entities::Unit* unit);
    // The specks of the collection "u" of that kind, in collection order.
    static std::vector<entities::Unit*> getAllUnitsOfKind(int kind);
    // A mega (anti) speck was set up: its spacing counter restarts.
    static void spawnedMegaspeck();
    static void spawnedAntispeck();
};

}  // namespace gridvale::util
