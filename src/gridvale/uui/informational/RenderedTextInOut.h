#pragma once
// A one-shot text picture over the game: the wave-defeated and perfect-clear
// announcements ("textpops/..." frames), optionally with a stock-item
// picture ("stock/awards/<name>") at half size 28 below the text's centre.
// It announces itself to the layer "ovrallgame", which owns it while shown,
// and destroys itself at the end. Centred on (160, 64).
//
// Timeline: created at alpha 0, scale 4; after 300 ms alpha -> 1 over
// 500 ms ("easeOut") and scale -> 2 over 400 ms ("easeOutBack"); it stays
// 800 ms (2500 ms for a stock award); then scale -> 0.1 and alpha -> 0 over
// 400 ms ("easeIn") and it is destroyed. Sounds (group "common"):
// "stockitem_awarded" at creation for an award, otherwise "wvdef_in" as it
// comes in; "beginlv_out" 75 ms into the out phase.
//
// Destroy ends its life, so its pending steps and tweens never run after it.
// Several may be shown at once.

#include <memory>
#include <string>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
}

namespace gridvale::uui::informational {

class RenderedTextInOut : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
    struct Token {};

public:
    static std::shared_ptr<RenderedTextInOut> create(const std::string& textFrame, const std::string& stockName = "",
                                                     bool stockAward = false);
    RenderedTextInOut(Token, const std::string& textFrame, const std::string& stockName, bool stockAward);
    ~RenderedTextInOut() override;

    std::shared_ptr<platform::Image> txt;
    std::shared_ptr<platform::Image> stock;
    bool stockAward = false;

    void doIn();
    void out();
    void outSfx();
    void Destroy() override;
};

}  // namespace gridvale::uui::informational
