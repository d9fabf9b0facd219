/*
 * Runs the supporters section as three children that slide between an away and a home position.
 * `setup` has to come first: until the children exist, `show` and `hide` return at once. `show`
 * only schedules its two steps, so each step tests the state again when it comes due. `Destroy`
 * raises a flag that turns later calls of these methods into no-ops.
 */
#include "gridvale/uui/intromenu/UIDonorScreen.h"

#include "Oper.h"
#include "gridvale/uui/btns/KvBtnUIRendered.h"
#include "gridvale/uui/intromenu/UIMiniSectTopScores.h"

namespace gridvale::uui::intromenu {

using btns::KvBtnUIRendered;

UIDonorScreen::UIDonorScreen() = default;

UIDonorScreen::~UIDonorScreen() { endLife(); }

void UIDonorScreen::setup(const core::Callback& onBack, const core::ListPtr& onBackArgs,
                          const core::Callback& onDonate, const core::ListPtr& onDonateArgs,
                          const std::string& title) {
    titleName = title;
    btnBack = std::make_shared<KvBtnUIRendered>(btnBack_hide, 457, "introbkleft", onBack, onBackArgs);
    addChild(btnBack);
    btnDonate = std::make_shared<KvBtnUIRendered>(160, btnDonate_hide, "donate", onDonate, onDonateArgs);
    addChild(btnDonate);
    // The list gets its supporters form from the last argument, unlike the mode sections, which
    // leave it out.
    topScores = std::make_shared<UIMiniSectTopScores>(40, topScores_hide, "supporters", true);
    addChild(topScores);
    btnDonate->alphaWhenDisabled = 1;
    btnBack->alphaWhenDisabled = 1;
    setVisible(false);
}

void UIDonorScreen::show() {
    if (destroying || !btnBack) return;
    // The children are made visible now, while they still stand at their away positions; the
    // movement waits for the two timed steps.
    btnBack->setVisible(true);
    topScores->setVisible(true);
    Oper::evtOnceTimed(this, core::Callback::method(this, &UIDonorScreen::doShow), 200);
    Oper::evtOnceTimed(this, core::Callback::method(this, &UIDonorScreen::doShow_2), 500);
}

void UIDonorScreen::doShow() {
    if (destroying || !topScores || !btnDonate) return;
    setVisible(true);
    topScores->toY(topScores_home, 520, "easeOut");
    btnDonate->toY(btnDonate_home, 600, "easeInOut");
}

void UIDonorScreen::doShow_2() {
    if (destroying || !btnBack) return;
    btnBack->toX(btnBack_home, 300, "easeOut");
}

void UIDonorScreen::hide() {
    if (destroying || !btnBack) return;
    btnBack->toX(btnBack_hide, 400, "easeOut");
    btnDonate->toY(btnDonate_hide, 200, "easeOut");
    topScores->toY(topScores_hide, 400, "easeOut");
}

// The pointers are tested one by one, so the call is harmless before `setup` and after `Destroy`.
bool UIDonorScreen::enableBtns(bool flag) {
    if (btnDonate) btnDonate->setEnabled(flag);
    if (btnBack) btnBack->setEnabled(flag);
    return flag;
}

void UIDonorScreen::Destroy() {
    // The flag is set before anything is torn down, so a nested or second call returns here.
    if (destroying) return;
    destroying = true;
    titleName.clear();
    // The casts give the three different classes one common pointer type for the loop. Children
    // are detached first and destroyed afterwards, and the pending timed steps are dropped before
    // the section disposes itself.
    for (platform::DisplayObject* child : {static_cast<platform::DisplayObject*>(btnBack.get()),
                                           static_cast<platform::DisplayObject*>(btnDonate.get()),
                                           static_cast<platform::DisplayObject*>(topScores.get())})
        if (child && getChildIndex(child) >= 0) removeChild(child);
    if (btnBack) btnBack->Destroy();
    if (btnDonate) btnDonate->Destroy();
    if (topScores) topScores->Destroy();
    btnBack.reset();
    btnDonate.reset();
    topScores.reset();
    Oper::evtRmvAllFromClass(this);
    dispose();
}

}  // namespace gridvale::uui::intromenu
