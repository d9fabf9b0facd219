#include "gridvale/data/StrikerTypes.h"

namespace gridvale::data {

namespace {

Catalogue buildTable() {
    using T = StrikerTypes;
    // Written in this order: the record for 20 that stays is the one written
    // for SP_BUFF, over the one written for SP_CURE.
    Catalogue table;
    const core::RecordPtr& common = T::common();
    auto hit = [&](int kind, int flashCol, int hitNumCol, int flashTimes, int flashEveryMs) {
        table.put(kind, {{"flashCol", flashCol}, {"hitNumCol", hitNumCol}, {"flashTimes", flashTimes},
                         {"flashEveryMs", flashEveryMs}});
    };
    //  hit kind                 flashCol  hitNumCol times everyMs
    hit(T::NULL_,                0xFFFFFF, 0xFFFFFF, 0,  0);
    table.put(T::DAMAGER, common);
    hit(T::DAMAGER_CRIT,         0x1500FF, 0xFA5849, 14, 35);
    hit(T::DEBUFF_TURNCOUNTPLUS, 0xEAFF08, 0x000000, 8,  70);
    hit(T::KILLED,               0x000000, 0x000000, 10, 40);
    hit(T::POISON_DAMAGE,        0xBD94FB, 0xF7CD27, 6,  40);
    table.put(T::ZERO_DAMAGER, common);
    hit(T::SP_CURE,              0x5AB8FF, 0x5AB8FF, 8,  40);
    hit(T::SP_BUFF,              0xFFD059, 0x5AB8FF, 8,  40);
    table.put(T::ESP_BNT, common);
    // ESP_GROUNDSTRIKE has no record.
    for (int kind = T::ESP_GROUNDSTRIKE_PT2; kind <= T::ESP_FROGS; ++kind) table.put(kind, common);
    return table;
}

}  // namespace

const core::RecordPtr& StrikerTypes::common() {
    static const core::RecordPtr record = core::makeRecord(
        {{"flashCol", 0xFF0000}, {"hitNumCol", 0xF7CD27}, {"flashTimes", 10}, {"flashEveryMs", 40}});
    return record;
}

Catalogue StrikerTypes::build() { return buildTable(); }

}  // namespace gridvale::data
