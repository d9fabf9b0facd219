#pragma once
// The front end of the sound effects: composes an effect's name from its
// source and a variant and hands it on; nothing while effects are muted or
// for the source "none". A text source is the name itself, or with the
// variant TYPE_COMMON the name in the group "common"; a speck plays
// "units_" + its abbreviation + "_" + the sound event of the variant (its
// pre-action sound when none is given).
//
// Until effects are played, a composed name that the game ships goes to
// `output` (nothing by default) and any other is traced as a missing sound.

#include <functional>
#include <optional>
#include <string>

#include "core/Value.h"

namespace gridvale::audio {

class SFXPlayer {
public:
    SFXPlayer() = delete;

    static constexpr int TYPE_COMMON = -1;
    static constexpr const char* DELIM = "_";

    static void play(const core::Value& source, std::optional<int> variant = std::nullopt);
    // The name `play` would hand on; empty for none.
    static std::string compose(const core::Value& source, std::optional<int> variant = std::nullopt);

    static inline std::function<void(const std::string&)> output;
};

}  // namespace gridvale::audio
