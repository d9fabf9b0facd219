#pragma once
// Start-up of all content tables, and the cross-table check of their
// contents.

#include <string>
#include <vector>

namespace gridvale::data {

class ContentCatalogues {
public:
    ContentCatalogues() = delete;
    // Builds every table in its start-up order (the added-effect table
    // before the strikers). Idempotent. In debug builds it also runs
    // `problems` and throws when there is any.
    static void initer();
    // One line per fault found across the tables: an action type the turn
    // engine does not handle, a unit-targeting enemy striker without an added
    // effect, an id referenced by one table but missing from another, a
    // striker record that breaks the catalogue's rules. Empty when sound.
    static std::vector<std::string> problems();
};

}  // namespace gridvale::data
