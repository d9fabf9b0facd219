#include "gridvale/audio/SFXPlayer.h"

#include "gridvale/data/LiveData.h"
#include "gridvale/data/SFXTypes.h"
#include "gridvale/data/StatusTypes.h"

namespace gridvale::audio {

namespace {
SFXPlayer::Output& output() {
    static SFXPlayer::Output out;
    return out;
}
}  // namespace

std::string SFXPlayer::soundName(const core::Value& source, int variant) {
    const std::string text = source.isText() ? source.asText() : source.toString();
    if (text == "none") return "";
    if (text == "StatusAnim") return std::string("statuses") + DELIM + data::StatusTypes::abbr(variant);
    if (source.isText()) return variant == TYPE_COMMON ? std::string("common") + DELIM + text : text;
    return std::string(DELIM) + data::SFXTypes::path(variant);
}

void SFXPlayer::play(const core::Value& source, int variant) {
    if (data::LiveData::sfx_muted) return;
    const std::string name = soundName(source, variant);
    if (name.empty() || !output()) return;
    Output out = output();
    out(name);
}

void SFXPlayer::setOutput(Output out) { output() = std::move(out); }

}  // namespace gridvale::audio
