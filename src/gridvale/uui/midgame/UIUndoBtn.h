#pragma once
// The undo button at the board's top-left corner (a child of "GmBase"):
// a press asks the turn engine for its one-step undo (`REQ_UNDO`). It is
// enabled exactly from `ALLOW_UNDO` to the next `DISALLOW_UNDO` (disabled
// at construction, drawn at half opacity while disabled), wears the undo
// skin of the running stage ("undo/<stage>") and stays invisible in
// tutorials and puzzles. It shows 300 ms after `LEVEL_BEGIN`, on the
// framework's one-shot timer. Touches are refused while the tutorial locks
// the HUD buttons or a speck acts.

#include "gridvale/uui/midgame/UIHudBtn.h"

namespace gridvale::uui::midgame {

class UIUndoBtn : public UIHudBtn {
public:
    UIUndoBtn();

    void onAllowUndo(platform::Event* event);
    void onDisallowUndo(platform::Event* event);
    void allowUndo(bool allow);

protected:
    std::string showSkin() const override;
    bool mayBeVisible() const override;
    std::optional<bool> ownVeto() const override;
};

}  // namespace gridvale::uui::midgame
