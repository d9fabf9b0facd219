#pragma once
// The pause menu over a running level, opened by `REQ_SHOW_MAINMENU`: it
// refuses placements, pauses the game, dims the screen (alpha 0.75 in 450
// ms) and slides in its bands: the top bar with Resume from the right
// (y 28, or 42 off normal stages), the level options panel from the left 40
// ms later (y 128 / 142), the bottom bar with Targets from the right 80 ms
// later (normal stages only, y 228) and the sound options panel up to
// y 330 / 280. The music falls to its background level. The buttons and the
// back key work once the top bar has arrived (400 ms).
//
// Resume or the back key slide everything out; when the cover has faded
// (220 ms) the game resumes, the borrowed panels are taken out (they empty
// themselves), and placements are allowed again (`REALLOW_PLACEMENT`, then
// `BUMPING_CHECK`). Targets opens the star-targets panel of the level
// (`SHOW_EXP_TARGETS_INFO` on shadow levels, else `SHOW_TARGETS_INFO`).
// `LEVEL_CLEARPREVIOUS` hides it at once, resumes the game, takes the music
// back to full volume when the menu was up and stops listening to the back
// key. A delayed slide whose panel has gone in the
// meantime does nothing.

#include <memory>

#include "platform/scene/DisplayObjectContainer.h"

namespace platform {
class Event;
}
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
class KvImage;
}  // namespace kv::ol::vor::kelvar::display
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::midgame {

class UIPauseMenu : public platform::DisplayObjectContainer {
public:
    UIPauseMenu();
    ~UIPauseMenu() override;

    bool get_normal_stage() const;

    double bg_alpha = 0.75;
    int bartop_hide_x = 360;
    int sfx_hide_y = 600;
    int sfx_home_y = 280;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> bg;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> barTop;
    std::shared_ptr<btns::BtnUIRendered> btnResume;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> barBtm;
    std::shared_ptr<btns::BtnUIRendered> btnTargets;
    int barbtm_hide_x = -360;

    void setupDisplay();
    void reqShow();
    void show();
    void shown();
    void enableBtns(bool on);
    void targets();
    void onAndrBack();
    void dismiss();
    void dismissed();
    void clear();
    void refreshTextures();

private:
    void stopBackKey();
};

}  // namespace gridvale::uui::midgame
