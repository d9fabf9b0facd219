#pragma once
// The action of every enemy kind: the striker it launches and what that
// striker is aimed at.

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class EnemyActionsData : public StaticCatalogue<EnemyActionsData> {
public:
    // Enemy kind to action record (striker, type).
    static const Catalogue& EnemyActionsDataDataShim() { return table(); }
    // The record's `type`; null for a kind without an action.
    static core::Value type(int kind);

private:
    friend class StaticCatalogue<EnemyActionsData>;
    static Catalogue build();
};

}  // namespace gridvale::data
