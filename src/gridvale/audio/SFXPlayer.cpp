#include "gridvale/audio/SFXPlayer.h"

#include "gridvale/audio/SFXProcessorMP3.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/SFXTypes.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/display/indicative/StatusAnim.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Unit.h"

namespace gridvale::audio {

std::string SFXPlayer::compose(const core::Value& source, std::optional<int> variant) {
    const int v = variant.value_or(0);
    const std::string text = source.isText() ? source.asText() : source.toString();
    if (text == "none") return "";
    if (source.as<display::indicative::StatusAnim>() || text == "StatusAnim")
        return std::string("statuses") + DELIM + data::StatusTypes::abbr(v);
    if (source.isText()) return v == TYPE_COMMON ? std::string("common") + DELIM + text : text;
    // The classes in this order: a striker, an enemy, a speck.
    std::string prefix;
    if (auto* striker = source.as<entities::AStriker>())
        prefix = std::string("strikers") + DELIM + striker->abbr;
    else if (auto* enemy = source.as<entities::Enemy>())
        prefix = std::string("enemies") + DELIM + enemy->get_sfxAbbr();
    else if (auto* unit = source.as<entities::Unit>())
        prefix = std::string("units") + DELIM + unit->abbr;
    return prefix + DELIM + data::SFXTypes::path(v);
}

void SFXPlayer::play(const core::Value& source, std::optional<int> variant) {
    if (data::LiveData::sfx_muted) return;
    const std::string name = compose(source, variant);
    if (name.empty()) return;
    if (output) output(name);
    SFXProcessorMP3::play(name);
}

const core::Callback& SFXPlayer::playFn() {
    static const core::Callback c = core::Callback::fn([](const core::Value& source, const core::Value& variant) {
        play(source, variant.isNull() ? std::nullopt : std::optional<int>(variant.asInt()));
    });
    return c;
}

void SFXPlayer::hookIntoProfile() {
    data::StoredData::sfxPlayerPlay = [](const std::string& effect) { play(core::Value(effect)); };
}

}  // namespace gridvale::audio
