#pragma once
// The four stock items (0-3) the player keeps and applies in a level, and
// the random draws of items for awards. Every list of items, every row of
// the stock menu and every draw of an item runs over the `KINDS` kinds.

#include <string>

#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class StockItems : public StaticCatalogue<StockItems> {
public:
    // The kinds of item, 0 to KINDS - 1; the last is the banked turn.
    static constexpr int KINDS = 4;
    static constexpr int ACTION_POINT = KINDS - 1;

    // Item to record with `unitId`: 15 mega speck, 16 anti speck, -1 an
    // obstacle of the current stage, -2 a banked turn (no speck).
    static const Catalogue& StockItemsShim() { return table(); }
    // The speck kind the item places: 15 or 16 for items 0 and 1; for items
    // 2 and up the entry `index` of the current stage's obstacle list. 0 for
    // an index outside that list, a stage without a list or an item below 0.
    static int getUnitId(int item, int index);
    static int getRandom();
    // 0 and 1 with 20 % each, 2 and 3 with 30 % each.
    static int getWeightedRandom();
    // "0", "1", "3", or "2_" + the current stage for item 2.
    static std::string getRandomFormatted(bool weighted);

private:
    friend class StaticCatalogue<StockItems>;
    static Catalogue build();
};

}  // namespace gridvale::data
