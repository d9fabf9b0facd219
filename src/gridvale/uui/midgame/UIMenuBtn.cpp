/*
 * Decides when the menu button takes a touch and whether its press opens the pause menu or the
 * tutorial's leave pop-up.
 */
#include "gridvale/uui/midgame/UIMenuBtn.h"

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/midgame/UIDismisserPop.h"

namespace gridvale::uui::midgame {

using data::LiveData;

namespace {
constexpr UIHudBtn::Config kMenu{-33, 33, 451, "menu", "btn_menu", 1.0, true, 150, false};
}

UIMenuBtn::UIMenuBtn() : UIHudBtn(kMenu, {}, nullptr) {
    onTouch = ::core::Callback::method(this, &UIMenuBtn::onTouched);
    listen();
}

std::optional<bool> UIMenuBtn::ownVeto() const {
    // Tested first: a tutorial accepts the touch even while unit_actioning is set, and false also
    // skips the base rule.
    if (LiveData::tutorial_mode) return false;
    if (LiveData::unit_actioning) return true;
    return std::nullopt;
}

void UIMenuBtn::onTouched() {
    if (LiveData::level_over || !LiveData::all_protectees_alive) return;
    if (LiveData::tutorial_mode) {
        UIDismisserPop::spawn();
        return;
    }
    Oper::dis(events::UICmdEvt::REQ_SHOW_MAINMENU);
}

}  // namespace gridvale::uui::midgame
