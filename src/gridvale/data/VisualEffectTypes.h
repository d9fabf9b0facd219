#pragma once
// The board's one-shot visual effects; the display finds an effect's frames
// under "effects/" + abbr + "/".

#include <string_view>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"

namespace gridvale::data {

class VisualEffectTypes {
public:
    VisualEffectTypes() = delete;
    static constexpr int DUST = 1;
    static constexpr int SPARKLE = 2;
    static constexpr int CURE = 3;
    static constexpr int HAIL = 4;
    static constexpr int ANTI = 5;
    static constexpr int CHEMICALS_RED = 6;
    static constexpr int DEFLECT_BUBBLE = 7;
    static constexpr int LINEACT = 8;
    static constexpr int WHITEDUST = 9;

    static const Catalogue& VisualEffectTypesShim();
    static core::Value grab(int effect, std::string_view field, const core::Value& fallback = core::Value());
    static void initer();
};

}  // namespace gridvale::data
