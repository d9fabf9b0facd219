#include "gridvale/uui/tutorial/TutAnimDisplay.h"

#include "gridvale/uui/tutorial/TutFrames.h"

namespace gridvale::uui::tutorial {

TutAnimDisplay::TutAnimDisplay(bool selfDestroyOnHide) : selfDestroyOnHide(selfDestroyOnHide) {
    anim = std::make_shared<display::eyecandy::SimplestAnim>(TutFrames::tutSet("pt6/anim_1"), 250, 0, 0, false, true);
    addChild(anim);
    anim->setX(8);
    anim->setY(12);
    setX(start_x);
    setVisible(false);
}

void TutAnimDisplay::show(const std::string& id, int y, int frameMs) {
    refreshBackground();
    anim->replaceFrames(TutFrames::tutSet(id), frameMs, true);
    anim->setX(160);
    anim->setY(39);
    setX(start_x);
    setY(y);
    doShow();
}

void TutAnimDisplay::hidden(const ::core::Callback& onComplete) {
    TutSlidePanel::hidden(onComplete);
    if (selfDestroyOnHide) Destroy();
}

void TutAnimDisplay::Destroy() {
    if (destroying()) return;
    if (anim) {
        anim->stop();
        removeChild(anim.get(), false);
        anim->Destroy();
        anim.reset();
    }
    if (bg) {
        removeChild(bg.get(), true);
        bg.reset();
    }
    KvDisplayObjContainer::Destroy();
}

}  // namespace gridvale::uui::tutorial
