#pragma once
// The front end every part of the game calls for a sound effect: it turns
// the source of a sound and a variant into the name of a sound file and
// hands it to the back end, SFXProcessorMP3. Nothing plays while sound
// effects are muted.
//
//   text with TYPE_COMMON          "common_" + the text
//   text with another variant      the text itself; "none" is no sound
//   a StatusAnim, or "StatusAnim"  "statuses_" + the status's abbreviation
//   a striker                      "strikers_" + its abbr + "_" + the sound kind
//   an enemy                       "enemies_" + its sound abbr + "_" + the kind
//   a speck                        "units_" + its abbr + "_" + the kind
//   any other value                "_" + the sound kind (no such file)
//
// The sound kinds are SFXTypes' (absent: 0, the pre-action sound). A name
// whose file the game does not ship plays nothing; the back end traces it.

#include <functional>
#include <optional>
#include <string>

#include "core/Callback.h"
#include "core/Value.h"

namespace gridvale::audio {

class SFXPlayer {
public:
    SFXPlayer() = delete;

    static constexpr const char* DELIM = "_";
    static constexpr int TYPE_COMMON = -1;

    static void play(const core::Value& source, std::optional<int> variant = std::nullopt);
    // `play` as a function value, arguments (source, variant) from a list.
    static const core::Callback& playFn();
    // The name `play` hands on; empty for no sound ("none").
    static std::string compose(const core::Value& source, std::optional<int> variant = std::nullopt);
    // Lets the profile play its sounds through `play` (the boot calls it).
    static void hookIntoProfile();

    // Every name handed to the back end also goes here when set (tests).
    static inline std::function<void(const std::string&)> output;
};

}  // namespace gridvale::audio
