#pragma once
// Texture look-ups of the transition screens and their bands. Every frame
// comes from an atlas by name; a frame the atlas does not hold gives a
// blank 1 x 1 texture (so an in-house image, which refuses none, still
// builds and simply draws nothing) and a log line naming the frame.

#include <memory>
#include <string>

namespace platform {
class Image;
class Texture;
}  // namespace platform

namespace gridvale::uui::controls {

class ScreenTex {
public:
    ScreenTex() = delete;
    // The texture, or a blank one and a log line when it is missing.
    static std::shared_ptr<platform::Texture> orBlank(std::shared_ptr<platform::Texture> texture,
                                                      const std::string& what);
    // "ui/" + name of the atlas "all".
    static std::shared_ptr<platform::Texture> ui(const std::string& name);
    // "e/" + name of the atlas "all".
    static std::shared_ptr<platform::Texture> e(const std::string& name);
    // A frame of the atlas "persistent".
    static std::shared_ptr<platform::Texture> per(const std::string& name);
    // A frame of the interface atlas in use: "ui/" + name when that is "all",
    // the bare name otherwise.
    static std::shared_ptr<platform::Texture> active(const std::string& name);
    // The bands' background: "misc/bg_menunode" stretched to 320 x 78 at
    // (0, 0), with that alpha.
    static std::shared_ptr<platform::Image> band(double alpha);
};

}  // namespace gridvale::uui::controls
