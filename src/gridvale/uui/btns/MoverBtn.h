#pragma once
// The entity information box's move / scare button: a tweening button with
// a picture of the uses left drawn on it.
//
// Skin: "<name>_<side>" by the rendered button's rule (side "l" or "r",
// empty: "l"); `reskinMover` always takes the frames from the atlas "all".
// Count picture: the frame "ui/nums/kroturns/<n>" of the atlas "all",
// shown at most as 5 in ordinary levels and at most as 6 in shadow levels
// (the pictures go to 6); a re-skin to 0 uses in a shadow level shows 6. It
// sits at x 8 for the side "r", else at the skin's contents width less 28
// (rounded, halves up), one unit further right for the side "l" in shadow
// levels; at y 13 (11 in shadow levels), 2 lower while the button is pressed.
// A missing count frame draws nothing.

#include <memory>
#include <string>

#include "gridvale/uui/btns/KvBtnUIRendered.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform

namespace gridvale::uui::btns {

class MoverBtn : public KvBtnUIRendered {
public:
    MoverBtn(int x, int y, int usesLeft, const std::string& name, const std::string& side = "l",
             core::Callback onTouch = {}, core::ListPtr onTouchArgs = nullptr, bool centrePivot = true,
             core::Callback onDown = {}, core::Callback onUp = {});

    void reskinMover(int usesLeft, const std::string& name, const std::string& side = "l");
    std::shared_ptr<platform::Texture> turnTex(int usesLeft) const;
    double added_x(const std::string& side) const;
    double count_y() const;
    double countFarPos() const;

    void onTouchBegun() override;
    void onTouchEnded() override;

    double mCount_y = 13.0;
    double mCount_y_shadow = 11.0;
    std::shared_ptr<platform::Image> count;

private:
    void placeCount(const std::string& side);
    void showCount(int picture);
};

}  // namespace gridvale::uui::btns
