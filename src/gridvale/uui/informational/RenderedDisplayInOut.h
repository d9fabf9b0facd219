#pragma once
// A one-shot picture of the atlas "intro" that pops in over everything,
// stays a while and shrinks away, then destroys itself: the notice of a
// failed sign-in. At most one is shown: a new one destroys the one held in
// LiveData::signinfail_popover first, and the newest holds that field until
// it is destroyed. Timeline after the delay: alpha 0 -> 1 over 300 ms
// ("easeOut") while the scale goes 3 -> 1 ("easeOutBack"); `stayInForMs`;
// scale -> 0.1 and alpha -> 0 over 400 ms ("easeIn"); destroyed.
//
// It announces itself to the topmost layer ("ovrevry"), which owns it while
// it is shown. Destroy ends its life, so a step still pending from a notice
// that a newer one replaced never runs.

#include <memory>
#include <string>

#include "kv/ol/vor/kelvar/display/Kvimg.h"

namespace gridvale::uui::informational {

class RenderedDisplayInOut : public kv::ol::vor::kelvar::display::Kvimg {
    struct Token {};

public:
    // x and y of -1 mean 160 and 64.
    static std::shared_ptr<RenderedDisplayInOut> create(const std::string& textureName, int stayInForMs = 1000,
                                                        int x = -1, int y = -1, double scale = 1, int delay = 0);
    RenderedDisplayInOut(Token, const std::string& textureName, int stayInForMs, int x, int y, double scale);

    int stayInForMs = 1000;

    void doIn();
    void out();
    void Destroy() override;
};

}  // namespace gridvale::uui::informational
