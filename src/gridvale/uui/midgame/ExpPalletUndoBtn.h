#pragma once
// The reset button of the shadow-level pallet: it stands in for "activate"
// while a forced line act is being set up and sends `REQ_UNDO` (the turn
// engine resets the line act then, or undoes a placement at other times).
// Skin "exp_reset", name "exppal_btn_undo"; built hidden and disabled,
// enabled exactly from `ALLOW_UNDO` to `DISALLOW_UNDO`, drawn at half
// opacity while disabled. Touches are refused while the tutorial locks the
// HUD buttons or a speck acts, then by the tutorial rule. The pallet shows
// and hides it.

#include "gridvale/uui/btns/BtnUIRendered.h"

namespace platform {
class Event;
}

namespace gridvale::uui::midgame {

class ExpPalletUndoBtn : public btns::BtnUIRendered {
public:
    explicit ExpPalletUndoBtn(int x = 0, int y = 0);
    ~ExpPalletUndoBtn() override;

    bool touchDisabled(platform::Touch& touch) override;
    void allowUndo(bool allow);
    void onAllowUndo(platform::Event* event);
    void onDisallowUndo(platform::Event* event);
    void show();
    void hide();
};

}  // namespace gridvale::uui::midgame
