#pragma once
// Trail kinds of flying strikers: how often and how many trail images they
// leave and how long each lasts.

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class StrikersAnimTrailTypes : public StaticCatalogue<StrikersAnimTrailTypes> {
public:
    static constexpr int NONE = 0;
    static constexpr int SPELL_NORMAL = 1;
    static constexpr int SPELL_LESS = 2;

    // Trail kind to record (everyMs, spawnAtOnce, animDur).
    static const Catalogue& StrikersAnimTrailTypesShim() { return table(); }

private:
    friend class StaticCatalogue<StrikersAnimTrailTypes>;
    static Catalogue build();
};

}  // namespace gridvale::data
