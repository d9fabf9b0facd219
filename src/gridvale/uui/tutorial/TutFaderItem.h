#pragma once
// A black copy of a hole's shape ("u_<type>" of the atlas "tut", top-left
// at the hole, scale 2 but for the two health-bar shapes) that the cover
// lays on the hole so that it breathes: opaque until `begin` (at once, or
// after the cover's fade-in), then to 0 in 240 ms and on between 0 and 0.4,
// 1200 ms each way, all linear. `blend` stops the pulse and fades back to
// opaque; `decommission` stops it where it is. The pending `begin` is a
// recorded one-shot, so both and Destroy cancel it.

#include <string>

#include "kv/ol/vor/kelvar/display/KvImage.h"

namespace gridvale::uui::tutorial {

class TutFaderItem : public kv::ol::vor::kelvar::display::KvImage {
public:
    TutFaderItem(const std::string& type, int x, int y, int delay = 0);

    void begin();
    void tweenUp();
    void tweenDown();
    void blend(int ms);
    void decommission();
    void Destroy() override;

    double fade_down_to = 0.0;
    double fade_up_to = 0.4;
    int fade_ms = 1200;
};

}  // namespace gridvale::uui::tutorial
