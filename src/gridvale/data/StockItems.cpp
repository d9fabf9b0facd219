/*
 * Keeps the table of stock items and draws items through the game's random source. Item 2 stands
 * for an obstacle that depends on `LiveData::current_stage`, so its unit id and its text are
 * worked out at the time of the call and change with the stage.
 */
#include "gridvale/data/StockItems.h"

#include <span>

#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitsData.h"

namespace gridvale::data {

Catalogue StockItems::build() {
    Catalogue t;
    t.put(0, {{"unitId", UnitsData::SK_MEGA}});
    t.put(1, {{"unitId", UnitsData::SK_ANTI}});
    t.put(2, {{"unitId", -1}});  // an obstacle of the stage, by the player's choice
    t.put(ACTION_POINT, {{"unitId", -2}});  // applied as one banked turn
    return t;
}

int StockItems::getUnitId(int item, int index) {
    if (item < 0) return 0;
    if (item < 2) return StockItemsShim().grabInt(item, "unitId", 0);
    std::span<const int> obstacles = UnitsData::obsList(LiveData::current_stage);
    return index >= 0 && index < static_cast<int>(obstacles.size()) ? obstacles[index] : 0;
}

int StockItems::getRandom() { return core::Random::game().range(0, KINDS - 1); }

int StockItems::getWeightedRandom() {
    double x = core::Random::game().next();
    // The bounds are running totals: a draw of 0.55 passes 0.2 and 0.4 and gives item 2, and what
    // lies above 0.7 is left for ACTION_POINT.
    if (x <= 0.2) return 0;
    if (x <= 0.4) return 1;
    if (x <= 0.7) return 2;
    return ACTION_POINT;
}

std::string StockItems::getRandomFormatted(bool weighted) {
    int item = weighted ? getWeightedRandom() : getRandom();
    if (item == 2) return "2_" + core::Num::toString(LiveData::current_stage);
    return core::Num::toString(item);
}

}  // namespace gridvale::data
