/*
 * Turns a fixed table of unit kinds and strikers into the action catalogue. `build` supplies the
 * records, and `type` reads one field back from them by kind. `UnitsData::actionData` draws on the
 * same catalogue for whole records.
 */
#include "gridvale/data/UnitActionsData.h"

#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/StrikersData.h"
#include "gridvale/data/UnitsData.h"

namespace gridvale::data {

namespace {

struct ActionRow {
    int kind;
    int striker;
};

using U = UnitsData;
using S = StrikersData;

// Every unit action targets an enemy.
constexpr ActionRow kActions[] = {
    {U::WZD, S::WZD}, {U::RNG, S::RNG}, {U::THF, S::THF}, {U::PRS, S::PRS},
    {U::BAR, S::BAR}, {U::NCR, S::NCR}, {U::CON, S::CON}, {U::CHO, S::CHO},
    {U::SOR, S::SOR}, {U::HWM, S::HWM}, {U::NIN, S::NIN}, {U::SCH, S::SCH},
    {U::VIK, S::VIK}, {U::VMP, S::VMP}, {U::SHR, S::SHR}, {U::MIN, S::MIN},
    {U::WRL, S::WRL}, {U::MSK, S::MSK}, {U::ASN, S::ASN}, {U::ALC, S::ALC},
    {U::WAR, S::GROUNDSTRIKE}, {U::WDR, S::WDR}, {U::MNT, S::MNT}, {U::CMP, S::CMP},
    {U::MGI, S::MGI}, {U::SNP, S::SNP}, {U::BNT, S::BNT}, {U::SCI, S::SCI},
    {U::PLD, S::PLD}, {U::PLG, S::PLG}, {U::FBI, S::FBI}, {U::RCK, S::RCK},
};

}  // namespace

// The target type is added here and not held in the rows, so a unit with another kind of target
// would need a new column in `ActionRow`.
Catalogue UnitActionsData::build() {
    Catalogue t;
    for (const ActionRow& r : kActions)
        t.put(r.kind, {{"striker", r.striker}, {"type", ActionTypes::TARGETS_ENEMY}});
    return t;
}

core::Value UnitActionsData::type(int kind) { return grab(kind, "type"); }

}  // namespace gridvale::data
