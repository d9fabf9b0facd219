#pragma once
// The protectee kinds: colour code, name, abbreviation and starting hit
// points of each.

#include <array>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class ProtecteesData : public StaticCatalogue<ProtecteesData> {
public:
    static constexpr int PRINCESS = 0;
    static constexpr int PRINCE = 1;
    static constexpr int QUEEN = 2;
    static constexpr int KING = 3;
    static constexpr int BARON = 4;

    static constexpr std::array<int, 5> all{0, 1, 2, 3, 4};

    static const Catalogue& ProtecteesDataShim() { return table(); }
    // Empty text and 0 outside 0-4.
    static std::string abbr(int kind);
    static int kindCol(int kind);

private:
    friend class StaticCatalogue<ProtecteesData>;
    static Catalogue build();
};

}  // namespace gridvale::data
