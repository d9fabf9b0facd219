#pragma once
// The board's one-shot visual effects; the display finds an effect's frames
// under "effects/" + abbr + "/".

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class VisualEffectTypes : public StaticCatalogue<VisualEffectTypes> {
public:
    static constexpr int DUST = 1;
    static constexpr int SPARKLE = 2;
    static constexpr int CURE = 3;
    static constexpr int HAIL = 4;
    static constexpr int ANTI = 5;
    static constexpr int CHEMICALS_RED = 6;
    static constexpr int DEFLECT_BUBBLE = 7;
    static constexpr int LINEACT = 8;
    static constexpr int WHITEDUST = 9;

    static const Catalogue& VisualEffectTypesShim() { return table(); }

private:
    friend class StaticCatalogue<VisualEffectTypes>;
    static Catalogue build();
};

}  // namespace gridvale::data
