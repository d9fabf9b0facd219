#include "gridvale/data/VisualEffectTypes.h"

namespace gridvale::data {

namespace {

struct EffectRow {
    int id;
    const char* abbr;
};

#define EFFECT(name) {VisualEffectTypes::name, #name}

constexpr EffectRow kEffects[] = {
    EFFECT(DUST),          EFFECT(SPARKLE),        EFFECT(CURE),    EFFECT(HAIL),      EFFECT(ANTI),
    EFFECT(CHEMICALS_RED), EFFECT(DEFLECT_BUBBLE), EFFECT(LINEACT), EFFECT(WHITEDUST),
};

#undef EFFECT

}  // namespace

const Catalogue& VisualEffectTypes::VisualEffectTypesShim() {
    static const Catalogue table = [] {
        Catalogue t;
        for (const EffectRow& r : kEffects) t.put(r.id, {{"abbr", r.abbr}});
        return t;
    }();
    return table;
}

core::Value VisualEffectTypes::grab(int effect, std::string_view field, const core::Value& fallback) {
    return VisualEffectTypesShim().grab(effect, field, fallback);
}

void VisualEffectTypes::initer() { VisualEffectTypesShim(); }

}  // namespace gridvale::data
