/*
 * Turns a small constant table into the catalogue of trail records, one per trail kind; NONE is
 * kept as a record of zeros, so kind 0 has an entry like the others.
 */
#include "gridvale/data/StrikersAnimTrailTypes.h"

namespace gridvale::data {

namespace {

struct TrailRow {
    int kind;
    int everyMs;
    int spawnAtOnce;
    int animDur;
};

constexpr TrailRow kTrails[] = {
    //  kind                                    everyMs spawnAtOnce animDur
    {StrikersAnimTrailTypes::NONE,         0,   0, 0},
    {StrikersAnimTrailTypes::SPELL_NORMAL, 125, 1, 450},
    {StrikersAnimTrailTypes::SPELL_LESS,   250, 1, 350},
};

}  // namespace

Catalogue StrikersAnimTrailTypes::build() {
    Catalogue t;
    for (const TrailRow& r : kTrails)
        t.put(r.kind, {{"everyMs", r.everyMs}, {"spawnAtOnce", r.spawnAtOnce}, {"animDur", r.animDur}});
    return t;
}

}  // namespace gridvale::data
