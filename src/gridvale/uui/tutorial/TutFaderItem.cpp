#include "gridvale/uui/tutorial/TutFaderItem.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/uui/tutorial/TutFrames.h"

namespace gridvale::uui::tutorial {

using ::core::Callback;

TutFaderItem::TutFaderItem(const std::string& type, int x, int y, int delay) : KvImage(TutFrames::tut("u_" + type), x, y) {
    setPivotY(0);
    setPivotX(0);
    if (type != "protectee_hp" && type != "enemy_hp") {
        setScaleY(2);
        setScaleX(2);
    }
    if (delay == 0)
        begin();
    else
        Oper::evtArbTimed(this, Callback::method(this, &TutFaderItem::begin), 1, delay);
}

void TutFaderItem::begin() {
    toAlpha(fade_down_to, ::core::Num::toInt(fade_ms * 0.2), "", Callback::method(this, &TutFaderItem::tweenUp));
}

void TutFaderItem::tweenUp() { toAlpha(fade_up_to, fade_ms, "", Callback::method(this, &TutFaderItem::tweenDown)); }

void TutFaderItem::tweenDown() { toAlpha(fade_down_to, fade_ms, "", Callback::method(this, &TutFaderItem::tweenUp)); }

void TutFaderItem::decommission() {
    toCancel("alpha");
    Oper::evtRemoveTimed(this, Callback::method(this, &TutFaderItem::begin));
}

void TutFaderItem::blend(int ms) {
    decommission();
    toAlpha(1, ms);
}

void TutFaderItem::Destroy() {
    decommission();
    KvImage::Destroy();
}

}  // namespace gridvale::uui::tutorial
