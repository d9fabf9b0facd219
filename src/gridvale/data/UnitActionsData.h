#pragma once
// The action of every lineage unit: the striker it launches and what that
// striker is aimed at.

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class UnitActionsData : public StaticCatalogue<UnitActionsData> {
public:
    // Unit kind to action record (striker, type).
    static const Catalogue& UnitActionsDataShim() { return table(); }
    // The record's `type`; null for a kind without an action.
    static core::Value type(int kind);

private:
    friend class StaticCatalogue<UnitActionsData>;
    static Catalogue build();
};

}  // namespace gridvale::data
