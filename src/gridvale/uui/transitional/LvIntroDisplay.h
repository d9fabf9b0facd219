#pragma once
// The level intro card between the load screen and play. Built hidden; on
// `UICmdEvt.REQ_LVINTRODISPLAY_BEGIN` it begins, and the first touch that
// begins after that (`UICmdEvt.INPUT_TOUCH_BEGUN`) dismisses it and starts
// the level with `GameFlowEvt.LEVEL_BEGIN`, once per begin.
//
// Least form, until the level transitions are built: no plates, no begin
// picture; it only waits for the tap.

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace gridvale::uui::transitional {

class LvIntroDisplay : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    LvIntroDisplay();
    ~LvIntroDisplay() override;

    bool waitingForTap() const { return waiting_; }
    void onBegin();
    void onTouchBegun();

private:
    bool waiting_ = false;
};

}  // namespace gridvale::uui::transitional
