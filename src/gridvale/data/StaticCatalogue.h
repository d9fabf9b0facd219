#pragma once
// What every static content class shares: its table, built once on first
// use from the class's `build`, the field read `grab` and the start-up
// `initer`.

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"

namespace gridvale::data {

template <class Content>
class StaticCatalogue {
public:
    StaticCatalogue() = delete;

    static const Catalogue& table() {
        static const Catalogue built = Content::build();
        return built;
    }
    // The stored value of the field, or `fallback` when the id has no
    // record, the record lacks the field or the value is null.
    static core::Value grab(int id, std::string_view field, const core::Value& fallback = core::Value()) {
        return table().grab(id, field, fallback);
    }
    static void initer() { table(); }
};

}  // namespace gridvale::data
