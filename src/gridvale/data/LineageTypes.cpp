/*
 * Builds the lineage table from constant rows and picks random lineages. The text and colour
 * queries read the table, while the random choice works on the id lists alone.
 */
#include "gridvale/data/LineageTypes.h"

#include <span>

#include "gridvale/data/LineageType.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/RandomPick.h"

namespace gridvale::data {

namespace {

struct LineageRow {
    int id;
    const char* abbr;
    int col;
};

// Gives the id and its spelling from one word, so the two cannot drift apart: LINEAGE(ROGUE)
// becomes 3 and "ROGUE".
#define LINEAGE(name) LineageType::name, #name

constexpr LineageRow kLineages[] = {
    {LINEAGE(MAGICAL),   0x5480F6},
    {LINEAGE(RANGED),    0x7BD24D},
    {LINEAGE(ROGUE),     0x5F8776},
    {LINEAGE(WARMONGER), 0xFEC13E},
    {LINEAGE(MACABRE),   0x4E5672},
    {LINEAGE(WISE),      0xD4E4DE},
    {LINEAGE(LAWMEN),    0x5FD9FC},
    {LINEAGE(MUSICAL),   0xFF8DD4},
};

#undef LINEAGE

}  // namespace

Catalogue LineageTypes::build() {
    Catalogue t;
    for (const LineageRow& r : kLineages) t.put(r.id, {{"col", r.col}, {"abbr", r.abbr}});
    return t;
}

std::string LineageTypes::abbr(int lineage) { return metadata().grabText(lineage, "abbr"); }

int LineageTypes::col(int lineage) { return metadata().grabInt(lineage, "col", 0); }

int LineageTypes::getRandom(int avoid1, int avoid2, int avoid3) {
    std::span<const int> list = all;
    // Endless is tested first and wins if both flags are set.
    if (LiveData::endless_mode)
        list = all_for_em;
    else if (LiveData::assault_mode)
        list = all_for_am;
    // Ids start at 1, so an avoid value left at 0 rules nothing out.
    return RandomPick::acceptable(list, [=](int id) { return id != avoid1 && id != avoid2 && id != avoid3; });
}

}  // namespace gridvale::data
