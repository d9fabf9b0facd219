#pragma once
// One level of the second campaign on its pole: a number box, a star row
// and an invisible button over both. `refresh(isNormal)` reads the level's
// record in that mode: a locked level (-1) shows the padlock box and has no
// star row and no button; an open one shows its number (the splash box of
// nodes 6, 11 and 16 in normal mode), its star row (record + 1) and a
// button that calls back with the node's number. Parts are made on first
// use and the star row and button are removed again while locked.

#include <memory>

#include "core/Callback.h"
#include "platform/scene/Sprite.h"

namespace platform {
class Image;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::intromenu {

class ExpLSSNode : public platform::Sprite {
public:
    ExpLSSNode(int num, const core::Callback& onBtnSelected, bool isNormal);
    ~ExpLSSNode() override;

    void refresh(bool isNormal);
    platform::Image* get_numDisplay();
    platform::Image* get_starsDisplay();
    btns::BtnUIRendered* get_btn();
    void killStarsDisplay();
    void killBtn();
    void Destroy();

    int num;
    core::Callback onBtnSelected;
    std::shared_ptr<platform::Image> mNumDisplay;
    std::shared_ptr<platform::Image> mStarsDisplay;
    std::shared_ptr<btns::BtnUIRendered> mBtn;
};

}  // namespace gridvale::uui::intromenu
