#pragma once
// The information box's text: a field of the given width and 24 high, in
// the font "11px16" at size 18, in capitals (the text it holds and reads
// back is the capitals), aligned left (or centred). It never takes
// touches; scaleX scales it uniformly.

#include <cstdint>
#include <string>

#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

class Fnt11px18 : public platform::TextField {
public:
    Fnt11px18(int width, const std::string& text, std::uint32_t colour = 0, bool bold = false, bool border = false,
              bool alignLeft = true);

    void setText(const std::string& text) override;
    void setScaleX(double value) override;
};

}  // namespace gridvale::uui::fonts
