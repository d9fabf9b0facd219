#pragma once
// The wave indicator's text: a field of the given width and 12 high, in the
// font "kro65" at size 8, always white (the colour argument is taken for
// the callers' sake and not used), aligned right (or centred). It never
// takes touches; scaleX scales it uniformly.

#include <cstdint>
#include <string>

#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

class FntKro65 : public platform::TextField {
public:
    FntKro65(int width, const std::string& text, std::uint32_t colour = 0xFFFFFF, bool bold = false,
             bool border = false, bool alignRight = true);

    // Names the font again (the owner refreshes its textures).
    void refreshTextures();
    void setScaleX(double value) override;
};

}  // namespace gridvale::uui::fonts
