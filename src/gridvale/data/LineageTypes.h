#pragma once
// The eight lineages with their abbreviations and colours, the lineage lists
// of the game modes and the random choice of a lineage.

#include <array>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class LineageTypes : public StaticCatalogue<LineageTypes> {
public:

    static constexpr std::array<int, 8> all{1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr std::array<int, 4> all_for_am{2, 3, 4, 5};        // assault mode
    static constexpr std::array<int, 6> all_for_em{1, 2, 3, 4, 5, 6};  // endless mode
    static constexpr std::array<int, 8> all_gen_debug{1, 2, 3, 4, 5, 6, 7, 8};  // generated levels

    // Lineage id to record (col, abbr).
    static const Catalogue& metadata() { return table(); }
    // Empty text and 0 outside 1-8.
    static std::string abbr(int lineage);
    static int col(int lineage);
    // A random lineage of the current mode's list other than the three given
    // (0: none).
    static int getRandom(int avoid1 = 0, int avoid2 = 0, int avoid3 = 0);

private:
    friend class StaticCatalogue<LineageTypes>;
    static Catalogue build();
};

}  // namespace gridvale::data
