#pragma once
// Searches over the specks on the board: the same-kind neighbours a placed
// speck joins, the merge group a speck would join, the specks of one kind,
// and the spacing counters of the mega and anti specks.
//
// The joins recorded at placement form an undirected graph of same-kind
// specks. A group search starts from a speck's tile, takes the specks of the
// searched kind beside it and follows the joins from them depth first. Each
// search has a number of its own (`conSearchIndex`, raised before every
// search and never lowered); a speck visited by a search carries that
// number, so nothing needs clearing between searches.

#include <optional>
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
    // Appends to `list` the group the unit would join and answers the same
    // list. Nothing for a speck whose kind never merges (a mega speck
    // excepted) or one refusing merging. Without a kind, a mega speck
    // searches for the partner kind of its tile (and keeps it as
    // `megaspeckMergingKind`; none: nothing), any other unit for its own.
    // The search starts from the occupied tile, or the tile under a speck
    // still being placed. Direct neighbours must be out of storage, not
    // refusing and of a kind that merges; the specks reached through their
    // joins are taken as the joins record them. No speck is listed twice,
    // and the unit itself only through a neighbour's joins.
    static std::vector<entities::Unit*>& getAllConnected(entities::Unit* unit, std::vector<entities::Unit*>& list,
                                                         std::optional<int> kind = std::nullopt);
    // The same, tracing the search.
    static std::vector<entities::Unit*>& getAllConnected2(entities::Unit* unit, std::vector<entities::Unit*>& list,
                                                          std::optional<int> kind = std::nullopt);
    // The kind a mega speck on the unit's tile would merge as, or -1.
    static int getHighestAdjKind(const entities::Unit* unit);
    // The specks of the collection "u" of that kind, in collection order.
    static std::vector<entities::Unit*> getAllUnitsOfKind(int kind);
    // A mega (anti) speck was set up: its spacing counter restarts.
    static void spawnedMegaspeck();
    static void spawnedAntispeck();

private:
    static std::vector<entities::Unit*>& collectGroup(entities::Unit* unit, std::vector<entities::Unit*>& list,
                                                      std::optional<int> kind, bool trace);
};

}  // namespace gridvale::util
