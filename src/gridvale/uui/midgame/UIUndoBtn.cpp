/*
 * Sets up a HUD button whose press sends the undo request, and lets two events switch it on and
 * off; the base class asks the three overrides for skin, visibility and refusal.
 */
#include "gridvale/uui/midgame/UIUndoBtn.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::UICmdEvt;

namespace {
constexpr UIHudBtn::Config kUndo{-20, 20, 86, "undo/1", "btn_undo", 0.5, false, 300, true};
}

UIUndoBtn::UIUndoBtn()
    : UIHudBtn(kUndo, Oper::disFn(), std::make_shared<::core::List>(::core::List{::core::Value(UICmdEvt::REQ_UNDO)})) {
    listen();
    Oper::evtAlways(this, UICmdEvt::ALLOW_UNDO, ::core::Callback::method(this, &UIUndoBtn::onAllowUndo));
    Oper::evtAlways(this, UICmdEvt::DISALLOW_UNDO, ::core::Callback::method(this, &UIUndoBtn::onDisallowUndo));
}

// The name follows the running stage: stage 3 gives "undo/3". The "undo/1" in the configuration is
// a fixed name that does not follow it.
std::string UIUndoBtn::showSkin() const { return "undo/" + ::core::Num::toString(LiveData::current_stage); }

bool UIUndoBtn::mayBeVisible() const { return !LiveData::tutorial_mode && !LiveData::puzzle_mode; }

// Only ever objects: true refuses the touch, and an empty result states no opinion.
std::optional<bool> UIUndoBtn::ownVeto() const {
    if (LiveData::tutorial_menubtnsinteraction_disabled || LiveData::unit_actioning) return true;
    return std::nullopt;
}

// These handlers and allowUndo() set the same enabled state, so the latest call wins.
void UIUndoBtn::onAllowUndo(platform::Event*) { setEnabled(true); }
void UIUndoBtn::onDisallowUndo(platform::Event*) { setEnabled(false); }
void UIUndoBtn::allowUndo(bool allow) { setEnabled(allow); }

}  // namespace gridvale::uui::midgame
