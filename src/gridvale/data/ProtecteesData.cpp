/*
 * Builds the protectee catalogue from a constant table, one record per kind under its id, and
 * answers lookups by kind from it.
 */
#include "gridvale/data/ProtecteesData.h"

namespace gridvale::data {

namespace {

struct ProtecteeRow {
    int id;
    int kindCol;  // also the protectee's code in the occupancy map
    const char* displayName;
    const char* abbr;
    int baseHp;
};

// The codes rise in step with the ids: 0xE51511 + id, so KING (3) has 0xE51514.
constexpr ProtecteeRow kProtectees[] = {
    //  kind                      kindCol   displayName  abbr        baseHp
    {ProtecteesData::PRINCESS, 0xE51511, "PRINCESS", "PRINCESS", 14},
    {ProtecteesData::PRINCE,   0xE51512, "PRINCE",   "PRINCE",   12},
    {ProtecteesData::QUEEN,    0xE51513, "QUEEN",    "QUEEN",    8},
    {ProtecteesData::KING,     0xE51514, "KING",     "KING",     6},
    {ProtecteesData::BARON,    0xE51515, "BARON",    "BARON",    4},
};

}  // namespace

Catalogue ProtecteesData::build() {
    Catalogue t;
    // The accessors below find fields by these key strings, so rename a key in both places.
    for (const ProtecteeRow& r : kProtectees)
        t.put(r.id, {{"kindCol", r.kindCol}, {"displayName", r.displayName}, {"abbr", r.abbr},
                     {"baseHp", r.baseHp}});
    return t;
}

std::string ProtecteesData::abbr(int kind) { return ProtecteesDataShim().grabText(kind, "abbr"); }

// No row has code 0, so the fallback can't be mistaken for a protectee.
int ProtecteesData::kindCol(int kind) { return ProtecteesDataShim().grabInt(kind, "kindCol", 0); }

}  // namespace gridvale::data
