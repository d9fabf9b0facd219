#pragma once
// The line-acts counter of the shadow-level pallet: the number of line acts
// left (LiveData::currLineActsNum) on the plate "exp/menupals/ovr_acts". It
// follows `CURR_LINE_ACTS_NUM_CHANGED` at once, without animation. On
// `REQ_BOUNCE_LINE_ACTS_NUM` (a line act, move or scare refused for lack of
// line acts) the number grows to 2.5 times in 180 ms ("easeOut"), the
// "denied" sound plays, and 80 ms later it drops back in 280 ms
// ("easeOutBounce"). `GAMEDISPLAY_MEMBERS_SHOW` re-reads the plate and the
// font.

#include <memory>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Event;
}
namespace kv::ol::vor::kelvar::display {
class Kvimg;
}
namespace gridvale::uui::fonts {
class Fnt11px3;
}

namespace gridvale::uui::midgame {

class ExpPalletActsNum : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    explicit ExpPalletActsNum(double x = 0, double y = 0);
    ~ExpPalletActsNum() override;

    void onChanged(platform::Event* event);
    void doBounce(platform::Event* event);
    void preBounceDown();
    void doBounceDown();
    void refreshTextures(platform::Event* event);

    std::shared_ptr<kv::ol::vor::kelvar::display::Kvimg> bg;
    std::shared_ptr<fonts::Fnt11px3> fnt;
};

}  // namespace gridvale::uui::midgame
