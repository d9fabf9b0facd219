#pragma once
// A button's additional area: an image of a texture added as the button's
// topmost child, so that it is drawn with the button and widens the area
// that catches its touches. The button owns it: its tear-down takes it off
// and disposes it.

#include <memory>

namespace platform {
class Button;
class Image;
class Texture;
}  // namespace platform

namespace gridvale::uui::btns {

class BtnArea {
public:
    BtnArea() = delete;

    static std::shared_ptr<platform::Image> add(platform::Button& button, std::shared_ptr<platform::Texture> texture,
                                                double x, double y, double scale = 1.0);
    // Takes the area off the button, disposes it and clears the pointer.
    static void drop(platform::Button& button, std::shared_ptr<platform::Image>& area);
};

}  // namespace gridvale::uui::btns
