#pragma once
// The second campaign's level select: four poles, each with four level
// nodes from the bottom up and a boss statue on top (levels 5, 10, 15, 20),
// a back button and the normal / shadow mode switch. It builds its contents
// the first time it is shown and redraws every node and statue from the
// profile on every later showing and after every mode switch. A statue is
// enabled and shows its star row exactly when its record is 0 or more.
//
// The mode switch flips its own art, announces the new mode on the hub
// (REQ_EXPLVSELMODE with [isNormal]; the game flow stores it) and redraws.
// A tap on an open level hands on its id in the stored mode once.

#include <array>
#include <memory>
#include <vector>

#include "core/Callback.h"
#include "core/Value.h"
#include "platform/scene/Sprite.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform
namespace gridvale::uui::btns {
class BtnUIRendered;
class BtnUIRendMultiState;
}  // namespace gridvale::uui::btns

namespace gridvale::uui::intromenu {

class ExpLSSNode;

class ExpLvSelScrn : public platform::Sprite {
public:
    ExpLvSelScrn(const core::Callback& onChosen, const core::Callback& onBackTouch,
                 const core::ListPtr& onBackTouchArgs);
    ~ExpLvSelScrn() override;

    void setVisible(bool flag) override;
    void build();
    void refresh();
    void onSwitchMode();
    void onLvSelected(int n);
    bool set_btnsEnabled(bool flag);
    bool get_currModeIsNormal() const;
    static std::shared_ptr<platform::Texture> kva(const std::string& name);
    void Destroy();

    int num_levels = 20;
    int num_lvs_per_col = 5;
    int y_jump = -70;
    int x_jump = 76;
    std::shared_ptr<btns::BtnUIRendered> btnBack;
    std::array<std::shared_ptr<platform::Image>, 4> poles;
    core::Callback onBackTouch;
    core::ListPtr onBackTouchArgs;
    core::Callback onChosen;
    bool chosen = false;
    std::array<std::shared_ptr<btns::BtnUIRendered>, 4> btnBoss;
    std::array<std::shared_ptr<platform::Image>, 4> starsBoss;
    std::vector<std::shared_ptr<ExpLSSNode>> nodes;
    bool built = false;
    std::shared_ptr<btns::BtnUIRendMultiState> btnMode;
};

}  // namespace gridvale::uui::intromenu
