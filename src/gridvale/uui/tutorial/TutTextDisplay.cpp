#include "gridvale/uui/tutorial/TutTextDisplay.h"

#include <string>

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/uui/tutorial/TutFrames.h"

namespace gridvale::uui::tutorial {

TutTextDisplay::TutTextDisplay() {
    txt = std::make_shared<platform::Image>(TutFrames::tut("pt1/1"));
    addChild(txt);
    txt->setScale(2);
    txt->setX(8);
    txt->setY(12);
    setX(start_x);
    setVisible(false);
}

void TutTextDisplay::show(int id, int y, int delay, bool noScale) {
    refreshBackground();
    if (txtUnscaled) {
        removeChild(txtUnscaled.get(), true);
        txtUnscaled.reset();
    }
    const std::string frame = "pt" + std::to_string(data::LiveData::tutorial_lv) + "/" + std::to_string(id);
    if (noScale) {
        txt->setVisible(false);
        txtUnscaled = std::make_shared<platform::Image>(TutFrames::tut(frame));
        addChild(txtUnscaled);
        txtUnscaled->setX(8);
        txtUnscaled->setY(12);
    } else {
        txt->setTexture(TutFrames::tut(frame));
        txt->setVisible(true);
    }
    setX(start_x);
    setY(y);
    if (delay != 0)
        Oper::evtOnceTimed(this, ::core::Callback::method(this, &TutTextDisplay::doShow), delay);
    else
        doShow();
}

}  // namespace gridvale::uui::tutorial
