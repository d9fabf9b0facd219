#include "gridvale/uui/transitional/LvIntroDisplay.h"

#include "Oper.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::uui::transitional {

LvIntroDisplay::LvIntroDisplay() : KvDisplayObjContainer(0, 0, "LvIntroDisplay") {
    setVisible(false);
    Oper::evtAlways(this, events::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN,
                    core::Callback::method(this, &LvIntroDisplay::onBegin));
    Oper::evtAlways(this, events::UICmdEvt::INPUT_TOUCH_BEGUN,
                    core::Callback::method(this, &LvIntroDisplay::onTouchBegun));
}

LvIntroDisplay::~LvIntroDisplay() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void LvIntroDisplay::onBegin() { waiting_ = true; }

void LvIntroDisplay::onTouchBegun() {
    if (!waiting_) return;
    waiting_ = false;
    Oper::dis(events::GameFlowEvt::LEVEL_BEGIN);
}

}  // namespace gridvale::uui::transitional
