#pragma once
// The pair of skins a button shows at rest and pressed, taken from an atlas
// by frame name.
//
// A frame (or an atlas) that is missing gives no texture and is logged once;
// the state it belongs to then draws nothing: without an up skin the button
// shows nothing at rest, without a down skin nothing while pressed. Nothing
// throws. With a down skin the pressed button keeps its size; the body takes
// the size of the up skin whenever the skins change.

#include <memory>
#include <string>

#include "platform/scene/ButtonBehavior.h"

namespace platform {
class Button;
class Texture;
}  // namespace platform

namespace gridvale::uui::btns {

class BtnSkin {
public:
    // The frame of a loaded atlas, or null (logged once per atlas and frame).
    static std::shared_ptr<platform::Texture> frame(const std::string& atlas, const std::string& name);

    // Puts the pair on the button (its state and position stay).
    void dress(platform::Button& button, std::shared_ptr<platform::Texture> up,
               std::shared_ptr<platform::Texture> down);
    // Keeps the look of the state the button has just taken.
    void follow(platform::Button& button, platform::ButtonState state) const;

private:
    bool hasDown_ = true;
};

}  // namespace gridvale::uui::btns
