/*
 * Builds the table that gives each one-shot effect id its abbreviation.
 */
#include "gridvale/data/VisualEffectTypes.h"

namespace gridvale::data {

// The abbreviation is the constant's own spelling, so DUST becomes {1, "DUST"}.
#define EFFECT(name) {VisualEffectTypes::name, #name}

Catalogue VisualEffectTypes::build() {
    return Catalogue::abbrTable({
        EFFECT(DUST),          EFFECT(SPARKLE),        EFFECT(CURE),    EFFECT(HAIL),      EFFECT(ANTI),
        EFFECT(CHEMICALS_RED), EFFECT(DEFLECT_BUBBLE), EFFECT(LINEACT), EFFECT(WHITEDUST),
    });
}

#undef EFFECT

}  // namespace gridvale::data
