#pragma once
// The tutorial's look-ups in its atlases: a frame of "tut" or of the
// interface frames of "all", and the frames of "tut" under a prefix in name
// order. A frame that is missing gives a transparent texel and one log line,
// so a panel, stamp or marker of a missing frame draws nothing and the
// tutorial goes on.

#include <memory>
#include <string>
#include <vector>

#include "platform/textures/Texture.h"

namespace gridvale::uui::tutorial {

class TutFrames {
public:
    TutFrames() = delete;
    using Textures = std::vector<std::shared_ptr<platform::Texture>>;

    static std::shared_ptr<platform::Texture> tut(const std::string& name);
    static std::shared_ptr<platform::Texture> ui(const std::string& name);
    // Never empty: a missing set gives one transparent frame.
    static Textures tutSet(const std::string& prefix);
    // The stand-in for a missing frame.
    static std::shared_ptr<platform::Texture> nothing();
};

}  // namespace gridvale::uui::tutorial
