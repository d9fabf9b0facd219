#pragma once
// Hit kinds of strikers, with the flash and hit-number colours of each.
// (`NULL_` stands for the "no hit kind" value: NULL is taken by the language.)

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class StrikerTypes : public StaticCatalogue<StrikerTypes> {
public:
    static constexpr int NULL_ = 0;
    static constexpr int DAMAGER = 1;
    static constexpr int DAMAGER_CRIT = 2;
    static constexpr int DEBUFF_TURNCOUNTPLUS = 5;
    static constexpr int KILLED = 6;
    static constexpr int POISON_DAMAGE = 7;
    static constexpr int ZERO_DAMAGER = 8;
    static constexpr int SP_CURE = 20;
    static constexpr int SP_BUFF = 20;  // the same value as SP_CURE
    static constexpr int ESP_BNT = 51;
    static constexpr int ESP_GROUNDSTRIKE = 52;
    static constexpr int ESP_GROUNDSTRIKE_PT2 = 53;
    static constexpr int ESP_WRL = 54;
    static constexpr int ESP_MGI = 55;
    static constexpr int ESP_PLD = 56;
    static constexpr int ESP_SCI = 57;
    static constexpr int ESP_CHICKEN = 58;
    static constexpr int ESP_MNT = 59;
    static constexpr int ESP_RCK = 60;
    static constexpr int ESP_CMP = 61;
    static constexpr int ESP_FBI = 62;
    static constexpr int ESP_FROGS = 63;

    // The record most hit kinds share (red flash, yellow number).
    static const core::RecordPtr& common();
    // Hit kind to record (flashCol, hitNumCol, flashTimes, flashEveryMs).
    static const Catalogue& StrikerTypesShim() { return table(); }

private:
    friend class StaticCatalogue<StrikerTypes>;
    static Catalogue build();
};

}  // namespace gridvale::data
