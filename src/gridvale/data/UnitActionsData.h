#pragma once
// The action of every lineage unit: the striker it launches and what that
// striker is aimed at.

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"

namespace gridvale::data {

class UnitActionsData {
public:
    UnitActionsData() = delete;
    // Unit kind to action record (striker, type).
    static const Catalogue& UnitActionsDataShim();
    static core::Value grab(int kind, std::string_view field, const core::Value& fallback = core::Value());
    // The record's `type`; null for a kind without an action.
    static core::Value type(int kind);
    static void initer();
};

}  // namespace gridvale::data
