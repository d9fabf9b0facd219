#pragma once
// The menu section of the endless or the assault mode, over the intro
// screen: a play button, a back button, the global-scores button and the
// mode's top-scores list. Made empty; `setup` builds the children off screen
// and hides the section; `show` brings the list and the play button in after
// 200 ms and the two side buttons after 500 ms; `hide` sends them out again
// (the section itself stays visible). The mode's title name decides the
// global-scores request and the list's layout.
//
// A pending step of `show` that comes due after Destroy does nothing.

#include <memory>
#include <string>

#include "core/Callback.h"
#include "core/Value.h"
#include "platform/scene/Sprite.h"

namespace gridvale::uui::btns {
class KvBtnUIRendered;
}

namespace gridvale::uui::intromenu {

class UIMiniSectTopScores;

class UIIntroSectEndlessModes : public platform::Sprite {
public:
    UIIntroSectEndlessModes();
    ~UIIntroSectEndlessModes() override;

    void setup(const core::Callback& back, const core::ListPtr& backArgs, const core::Callback& play,
               const core::ListPtr& playArgs, const std::string& titleName);
    void show();
    void doShow();
    void doShow_2();
    void hide();
    void enableBtns(bool flag);
    void onGlobal();
    bool get_allowGlobal() const { return true; }
    std::string get_globalName() const { return "global"; }
    void Destroy();

    int btnBack_hide = -52, btnBack_home = 52;
    int btnGlobal_hide = 400, btnGlobal_home = 247;
    int btnPlay_hide = 580, btnPlay_home = 350;
    int topScores_hide = -360, topScores_home = 27;
    std::shared_ptr<btns::KvBtnUIRendered> btnPlay;
    std::shared_ptr<btns::KvBtnUIRendered> btnBack;
    std::shared_ptr<btns::KvBtnUIRendered> btnGlobal;
    std::shared_ptr<UIMiniSectTopScores> topScores;
    std::string titleName;
};

}  // namespace gridvale::uui::intromenu
