#pragma once
// Applies the buff of a buff tile by its buff type. So far the anti speck's
// (the speck under it is queued for destruction); the mega speck, lineage
// lock, hailstorm and line act join this class with the turn engine's line
// actions and buffs, and do nothing yet. An unknown buff type is an error.

namespace gridvale::entities {
class Unit;
}

namespace gridvale::conductors {

class BuffUnitConductor {
public:
    BuffUnitConductor() = delete;

    // Throws "Unhandled buff type : <type>\n\n" for a type outside 1-6.
    static void procUnitBuff(entities::Unit* unit);
    // The anti speck's branch: the other speck on its tile goes.
    static void procAntiSpeck(entities::Unit* anti);
    // Whether the last line action was a perfect clear. Least form until
    // the line actions land: there is no line action yet, so never.
    static bool wasPerfectClear() { return false; }
};

}  // namespace gridvale::conductors
