#pragma once
// The full-screen cover of the modal panels: a 24 x 36 atlas tile ("dark"
// misc/cover or white misc/coverwh) with its pivot at the top-left corner,
// scaled 16 times and placed at the covers' offset (-32, -44), so that it
// spans 384 x 576 stage units. Each panel sets its own alpha.

namespace platform {
class DisplayObject;
}

namespace gridvale::uui::midgame {

class UICover {
public:
    UICover() = delete;
    // Spreads the tile over the screen.
    static void spread(platform::DisplayObject& tile);
};

}  // namespace gridvale::uui::midgame
