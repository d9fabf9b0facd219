#pragma once
// The supporters section over the intro screen: the list of supporters (the
// small list in its supporters form, fetched anew on every `show`), a donate
// button and a back button. `setup` builds them at their away positions
// (back button left of the screen, donate button below, list above) and
// hides the section; `show` makes the list visible at once (its request
// starts), shows the section and brings the list and the donate button in
// after 200 ms and the back button after 500 ms; `hide` sends them away and
// leaves the section visible. A pending step of `show` after Destroy does
// nothing.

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

class UIDonorScreen : public platform::Sprite {
public:
    UIDonorScreen();
    ~UIDonorScreen() override;

    void setup(const core::Callback& onBack, const core::ListPtr& onBackArgs, const core::Callback& onDonate,
               const core::ListPtr& onDonateArgs, const std::string& title);
    void show();
    void doShow();
    void doShow_2();
    void hide();
    bool enableBtns(bool flag);
    void Destroy();

    int btnBack_hide = -52, btnBack_home = 52;
    int btnDonate_hide = 580, btnDonate_home = 350;
    int topScores_hide = -360, topScores_home = 27;
    std::shared_ptr<btns::KvBtnUIRendered> btnDonate;
    std::shared_ptr<btns::KvBtnUIRendered> btnBack;
    std::shared_ptr<UIMiniSectTopScores> topScores;
    std::string titleName;
    bool destroying = false;
};

}  // namespace gridvale::uui::intromenu
