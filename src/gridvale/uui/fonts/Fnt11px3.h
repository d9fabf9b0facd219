#pragma once
// The second campaign's line-act counter: a field of the given width and 18
// high, in the font "11px3" at size 14, aligned right (or centred). It
// never takes touches; scaleX scales it uniformly.

#include <cstdint>
#include <string>

#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

class Fnt11px3 : public platform::TextField {
public:
    Fnt11px3(int width, const std::string& text, std::uint32_t colour = 0, bool bold = false, bool border = false,
             bool alignRight = true);

    // Names the font again (the owner refreshes its textures).
    void refreshTextures();
    void setScaleX(double value) override;
};

}  // namespace gridvale::uui::fonts
