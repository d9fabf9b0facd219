#include "gridvale/uui/tutorial/TutSlidePanel.h"

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/uui/tutorial/TutFrames.h"

namespace gridvale::uui::tutorial {

using ::core::Callback;

TutSlidePanel::TutSlidePanel() {
    setTouchable(false);
    bg = std::make_shared<platform::Image>(TutFrames::ui("misc/bg_menunode"));
    addChild(bg);
    bg->setWidth(320);
    bg->setHeight(78);
    start_x += GridVale::xOffset;
    end_x -= GridVale::xOffset;
}

void TutSlidePanel::refreshBackground() {
    bg->setTexture(TutFrames::ui("misc/bg_menunode"));
    bg->setWidth(320);
    bg->setHeight(78);
}

void TutSlidePanel::doShow() {
    setVisible(true);
    toX(home_x, anim_in_ms, anim_in_trns);
}

void TutSlidePanel::hide(const Callback& onComplete, std::optional<int> delay) {
    if (delay && *delay != 0) {
        const int endX = end_x, ms = anim_out_ms;
        const std::string transition = anim_out_trns;
        Oper::evtOnceTimed(this, Callback::bound(this, [this, endX, ms, transition, onComplete] {
                               slideOut(endX, ms, transition, onComplete);
                           }),
                           *delay);
        return;
    }
    slideOut(end_x, anim_out_ms, anim_out_trns, onComplete);
}

void TutSlidePanel::slideOut(int endX, int ms, const std::string& transition, const Callback& onComplete) {
    toX(endX, ms, transition, Callback::bound(this, [this, onComplete] { hidden(onComplete); }));
}

void TutSlidePanel::hidden(const Callback& onComplete) {
    setVisible(false);
    if (onComplete) onComplete(this);
}

}  // namespace gridvale::uui::tutorial
