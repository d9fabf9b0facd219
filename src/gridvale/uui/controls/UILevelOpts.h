#pragma once
// The level options panel: restart the level, or leave it for the level
// select (the tutorial select in a tutorial, the main menu in endless and
// assault mode). Shared by the pause menu and the defeat screen, one at a
// time (SinglePanel): `get_i` builds it with its two action buttons
// disabled, `enableBtns` switches them. With `requireConf` a tap asks a
// yes/no question first (the pause menu); without it the load follows the
// tap (the defeat screen). Every action is one `GridVale.doLoadLv`, whose
// one-load guard makes a double tap load once. `GAMEDISPLAY_MEMBERS_SHOW`
// reverts a live panel to the choice with disabled buttons; leaving the
// stage empties it and clears the instance.

#include <memory>

#include "gridvale/uui/controls/SinglePanel.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::controls {

class UILevelOpts : public kv::ol::vor::kelvar::display::KvDisplayObjContainer, public SinglePanel<UILevelOpts> {
public:
    UILevelOpts();
    ~UILevelOpts() override;

    static UILevelOpts* get_i();
    static void revert();
    static void enableBtns(bool enabled);
    static inline bool requireConf = true;
    // Where the level-select action leads: 101, 100 or 0.
    static int lvSelTarget();

    void confirmer(bool isRestart);
    void unconfirmer();
    void onYes();
    void reqRestart();
    void reqLvSel();
    void refresh();
    void onRemovedFromStage();

    std::shared_ptr<platform::Image> bg, nfoRestart, nfoLvSel, confRestart, confLvSel;
    std::shared_ptr<gridvale::uui::btns::BtnUIRendered> btnRestart, btnLvSel, btnYes, btnNo;
    bool modeRestart = false;

private:
    void confirmRestart() { confirmer(true); }
    void confirmLvSel() { confirmer(false); }
};

}  // namespace gridvale::uui::controls
