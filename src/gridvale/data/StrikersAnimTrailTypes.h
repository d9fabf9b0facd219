#pragma once
// Trail kinds of flying strikers: how often and how many trail images they
// leave and how long each lasts.

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"

namespace gridvale::data {

class StrikersAnimTrailTypes {
public:
    StrikersAnimTrailTypes() = delete;
    static constexpr int NONE = 0;
    static constexpr int SPELL_NORMAL = 1;
    static constexpr int SPELL_LESS = 2;

    // Trail kind to record (everyMs, spawnAtOnce, animDur).
    static const Catalogue& StrikersAnimTrailTypesShim();
    static core::Value grab(int trailKind, std::string_view field, const core::Value& fallback = core::Value());
    static void initer();
};

}  // namespace gridvale::data
