/*
 * A button that carries the REQ_UNDO command and is switched on and off by the ALLOW_UNDO and
 * DISALLOW_UNDO events. Visibility is separate: show and hide leave the enabled state alone, and
 * the events do not reveal the button. It starts hidden and disabled, so it needs both show and an
 * allow before use.
 */
#include "gridvale/uui/midgame/ExpPalletUndoBtn.h"

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::UICmdEvt;

ExpPalletUndoBtn::ExpPalletUndoBtn(int x, int y)
    : BtnUIRendered(x, y, "exp_reset", Oper::disFn(),
                    std::make_shared<::core::List>(::core::List{::core::Value(UICmdEvt::REQ_UNDO)})) {
    setName("exppal_btn_undo");
    alphaWhenDisabled = 0.5;
    setVisible(false);
    setEnabled(false);
    Oper::evtAlways(this, UICmdEvt::ALLOW_UNDO, ::core::Callback::method(this, &ExpPalletUndoBtn::onAllowUndo));
    Oper::evtAlways(this, UICmdEvt::DISALLOW_UNDO, ::core::Callback::method(this, &ExpPalletUndoBtn::onDisallowUndo));
}

ExpPalletUndoBtn::~ExpPalletUndoBtn() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

// Both flags are read at each touch, so a running unit action blocks the button without changing
// its enabled state.
bool ExpPalletUndoBtn::touchDisabled(platform::Touch& touch) {
    if (LiveData::tutorial_menubtnsinteraction_disabled || LiveData::unit_actioning) return true;
    return BtnUIRendered::touchDisabled(touch);
}

void ExpPalletUndoBtn::allowUndo(bool allow) { setEnabled(allow); }
void ExpPalletUndoBtn::onAllowUndo(platform::Event*) { setEnabled(true); }
void ExpPalletUndoBtn::onDisallowUndo(platform::Event*) { setEnabled(false); }
void ExpPalletUndoBtn::show() { setVisible(true); }
void ExpPalletUndoBtn::hide() { setVisible(false); }

}  // namespace gridvale::uui::midgame
