#pragma once
// The front end of the game's sound effects: `play` turns the source of a
// sound and a variant into the name of a sound file and hands the name on.
// While sound effects are muted (LiveData::sfx_muted) nothing is played, and
// the name "none" means no sound.
//
// Names: a text with the variant TYPE_COMMON is one of the common sounds
// ("common_" + text, so "btn_1_down" plays "common_btn_1_down"); any other
// text is a complete name; "StatusAnim" with a status id gives "statuses_" +
// the status's abbreviation; any other source gives "_" + the sound kind's
// path.
//
// The names go to the output (the audio back end, a recording one in tests);
// without one they are dropped.

#include <functional>
#include <string>

#include "core/Value.h"

namespace gridvale::audio {

class SFXPlayer {
public:
    SFXPlayer() = delete;

    static constexpr const char* DELIM = "_";
    static constexpr int TYPE_COMMON = -1;

    static void play(const core::Value& source, int variant = 0);
    // The sound name `play` hands on, or nothing for "none".
    static std::string soundName(const core::Value& source, int variant = 0);

    using Output = std::function<void(const std::string& name)>;
    static void setOutput(Output output);
};

}  // namespace gridvale::audio
