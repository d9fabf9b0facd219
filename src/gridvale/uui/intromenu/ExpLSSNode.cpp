/*
 * Shows one level as a number image, a star row and a button, and makes or removes these parts to
 * match the level's record. refresh() drives it all: it reads the record and then calls either the
 * getters, which create a part on first use, or the kill methods. It can be called again at any
 * change of mode or record.
 */
#include "gridvale/uui/intromenu/ExpLSSNode.h"

#include <algorithm>
#include <string>

#include "gridvale/data/StoredData.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/util/kvas/ClassForKvaIn.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::intromenu {

using util::kvas::ClassForKvaIn;

ExpLSSNode::ExpLSSNode(int num_, const core::Callback& onBtnSelected_, bool isNormal)
    : num(num_), onBtnSelected(onBtnSelected_) {
    refresh(isNormal);
}

ExpLSSNode::~ExpLSSNode() { endLife(); }

void ExpLSSNode::refresh(bool isNormal) {
    const int v = data::StoredData::getExpLvStarData_untranslatedLvNum(isNormal, num);
    if (v < 0) {
        killStarsDisplay();
        killBtn();
        get_numDisplay()->setTexture(ClassForKvaIn::kvaIn("nums/explvselbox/0"));
        return;
    }
    const bool splash = isNormal && (num == 6 || num == 11 || num == 16);
    get_numDisplay()->setTexture(ClassForKvaIn::kvaIn("nums/explvselbox/" + std::to_string(num) + (splash ? "_pz" : "")));
    // The record is held within 0 to 6 and moved up by one, so a record of 3 loads frame 4.
    get_starsDisplay()->setTexture(ClassForKvaIn::kvaIn("nums/explvselstars/" + std::to_string(std::clamp(v, 0, 6) + 1)));
    get_btn()->setEnabled(true);
}

platform::Image* ExpLSSNode::get_numDisplay() {
    if (!mNumDisplay) {
        mNumDisplay = std::make_shared<platform::Image>(ClassForKvaIn::kvaIn("nums/explvselbox/0"));
        addChild(mNumDisplay);
        mNumDisplay->setX(18);
        mNumDisplay->setY(9);
    }
    return mNumDisplay.get();
}

platform::Image* ExpLSSNode::get_starsDisplay() {
    if (!mStarsDisplay) {
        mStarsDisplay = std::make_shared<platform::Image>(ClassForKvaIn::kvaIn("nums/explvselstars/0"));
        addChild(mStarsDisplay);
        mStarsDisplay->setX(7);
        mStarsDisplay->setY(42);
    }
    return mStarsDisplay.get();
}

btns::BtnUIRendered* ExpLSSNode::get_btn() {
    if (!mBtn) {
        // The number is copied into the button's arguments here, so a later change of num would
        // not reach a button that already exists.
        mBtn = std::make_shared<btns::BtnUIRendered>(38, 40, "explvsel", onBtnSelected, core::makeList({num}));
        addChild(mBtn);
    }
    return mBtn.get();
}

void ExpLSSNode::killStarsDisplay() {
    // refresh() comes here on each redraw of a locked level, mostly with nothing left to remove.
    if (!mStarsDisplay) return;
    removeChild(mStarsDisplay.get(), true);
    mStarsDisplay.reset();
}

void ExpLSSNode::killBtn() {
    if (!mBtn) return;
    removeChild(mBtn.get());
    mBtn->Destroy();
    mBtn.reset();
}

void ExpLSSNode::Destroy() {
    killStarsDisplay();
    killBtn();
    if (mNumDisplay) removeChild(mNumDisplay.get(), true);
    mNumDisplay.reset();
    onBtnSelected = {};
    dispose();
}

}  // namespace gridvale::uui::intromenu
