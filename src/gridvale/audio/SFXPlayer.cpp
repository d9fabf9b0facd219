/*
 * Builds a sound name from a text or speck source and lets it through to the handler only if
 * effects are not muted, the name is not empty and the shipped list contains it.
 */
#include "gridvale/audio/SFXPlayer.h"

#include <algorithm>

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/SFXTypes.h"
#include "gridvale/entities/Unit.h"

namespace gridvale::audio {

std::string SFXPlayer::compose(const core::Value& source, std::optional<int> variant) {
    if (source.isNull() || source.toString() == "none") return "";
    // A missing variant counts as 0, so the text "hailstorm" alone stays "hailstorm", while with
    // TYPE_COMMON it becomes "common_hailstorm".
    const int v = variant.value_or(0);
    if (source.isText()) return v == TYPE_COMMON ? std::string("common") + DELIM + source.asText() : source.asText();
    if (auto* unit = source.as<entities::Unit>())
        return std::string("units") + DELIM + unit->abbr + DELIM + data::SFXTypes::path(v);
    return "";
}

void SFXPlayer::play(const core::Value& source, std::optional<int> variant) {
    if (data::LiveData::sfx_muted) return;
    const std::string name = compose(source, variant);
    if (name.empty()) return;
    const auto& shipped = data::SFXTypes::shippedSounds();
    if (std::find(shipped.begin(), shipped.end(), name) == shipped.end()) {
        Oper::tr("-----------------------------------------------------> MISSING SOUND!! " + name);
        return;
    }
    if (output) output(name);
}

}  // namespace gridvale::audio
