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

constexpr ProtecteeRow kProtectees[] = {
    //  kind                      kindCol   displayName  abbr        baseHp
    {ProtecteesData::PRINCESS, 0xE51511, "PRINCESS", "PRINCESS", 14},
    {ProtecteesData::PRINCE,   0xE51512, "PRINCE",   "PRINCE",   12},
    {ProtecteesData::QUEEN,    0xE51513, "QUEEN",    "QUEEN",    8},
    {ProtecteesData::KING,     0xE51514, "KING",     "KING",     6},
    {ProtecteesData::BARON,    0xE51515, "BARON",    "BARON",    4},
};

}  // namespace

const Catalogue& ProtecteesData::ProtecteesDataShim() {
    static const Catalogue table = [] {
        Catalogue t;
        for (const ProtecteeRow& r : kProtectees)
            t.put(r.id, {{"kindCol", r.kindCol}, {"displayName", r.displayName}, {"abbr", r.abbr},
                         {"baseHp", r.baseHp}});
        return t;
    }();
    return table;
}

core::Value ProtecteesData::grab(int kind, std::string_view field, const core::Value& fallback) {
    return ProtecteesDataShim().grab(kind, field, fallback);
}

std::string ProtecteesData::abbr(int kind) { return ProtecteesDataShim().grabText(kind, "abbr"); }

int ProtecteesData::kindCol(int kind) { return ProtecteesDataShim().grabInt(kind, "kindCol", 0); }

void ProtecteesData::initer() { ProtecteesDataShim(); }

}  // namespace gridvale::data
