#pragma once
// The first campaign's level select: one world of nine levels at a time in a
// three-by-three grid (each slot a number box, a star row and an invisible
// button over both), four world tabs, a back button and a tutorial button.
//
// A level is open when it is level 1, when every level is unlocked for the
// run, or when the profile's star record holds an entry for it (0 for a
// level unlocked but not rated yet: after a 0-star clear of the level
// before, or behind a puzzle level). A tap on an open level hands its number
// to the level callback once (`chosen` is cleared only when the menu's load
// is refused); a tap on a closed one does nothing. The tab touched last is
// stored and opens the screen next time. The last ten tab touches are kept; releasing the tutorial button
// when they equal the hidden sequence unlocks every level for the run.
//
// Showing the screen redraws only when the world changed since the last
// drawing.

#include <memory>
#include <vector>

#include "core/Callback.h"
#include "core/Value.h"
#include "platform/scene/Sprite.h"

namespace platform {
class Image;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
class BtnUIRendMultiState;
}  // namespace gridvale::uui::btns

namespace gridvale::uui::intromenu {

class LvSelectScreen : public platform::Sprite {
public:
    LvSelectScreen(const core::Callback& onChosen, const core::Callback& onBackTouch,
                   const core::ListPtr& onBackTouchArgs, const core::ListPtr& onTutTouchArgs);
    ~LvSelectScreen() override;

    void initialSetup();
    void onTouchTab(int t);
    void setup();
    void refreshLockage();
    void onLvSelected(int s);
    void onTutUp();
    bool set_btnsEnabled(bool flag);
    void setVisible(bool flag) override;
    void Destroy();

    // Whether the level of 0-based index j is open.
    static bool levelOpen(const core::ListPtr& stars, int j);

    int num_tabs = 4;
    int num_items = 9;
    int num_cols = 3;
    int row_jump = 80;
    int col_jump = 78;
    std::shared_ptr<btns::BtnUIRendered> btnBack;
    std::shared_ptr<btns::BtnUIRendered> btnTut;
    std::shared_ptr<platform::Image> bg;
    std::vector<std::shared_ptr<platform::Image>> d_nums;
    std::vector<std::shared_ptr<platform::Image>> d_stars;
    std::vector<std::shared_ptr<btns::BtnUIRendered>> d_btns;
    std::vector<std::shared_ptr<btns::BtnUIRendMultiState>> tabBtns;
    int worldNum = 1;
    int lastRenderedWorld = 0;
    core::Callback onChosen;
    bool chosen = false;
    std::vector<int> lastChosens;
};

}  // namespace gridvale::uui::intromenu
