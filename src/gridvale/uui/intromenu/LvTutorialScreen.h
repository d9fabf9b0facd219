#pragma once
// The tutorial select: the three tutorials as rows of a panel, each with its
// title and a tick once completed, a back button and a skip button. A row
// starts its tutorial only when the tutorial before it has been completed.
// Showing the screen reads the profile's tutorial array again (three
// entries; entry 2 is 2 once the tutorials were skipped). The skip button
// opens a small question that fades in while rising 16 units; "yes" stores
// the skip and asks for the level select, "no" fades it out again. Hiding
// the screen hides the question at once.

#include <memory>

#include "core/Callback.h"
#include "core/Value.h"
#include "platform/scene/Sprite.h"

namespace platform {
class Image;
}
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::intromenu {

class LvTutorialScreen : public platform::Sprite {
public:
    LvTutorialScreen(const core::Callback& onChosen, const core::Callback& onBackTouch,
                     const core::ListPtr& backArgs, const core::ListPtr& onSkipTouchArgs);
    ~LvTutorialScreen() override;

    void setVisible(bool flag) override;
    void setup();
    void onSelect(int n);
    void popConfirmSkip();
    void poppedConfirmSkip();
    void dismissConfirmSkip();
    void dismissedConfirmSkip();
    void onConfirmSkip();
    bool set_btnsEnabled(bool flag);
    bool set_popBtnsEnabled(bool flag);
    void Destroy();

    int skippop_home_y = 76;
    int skippop_hide_y = 92;
    core::Callback onChosen;
    std::shared_ptr<btns::BtnUIRendered> btnBack;
    std::shared_ptr<btns::BtnUIRendered> btnSkip;
    std::shared_ptr<platform::Image> bg;
    core::Callback onBackTouch;
    core::ListPtr onSkipTouchArgs;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> skip;
    std::shared_ptr<platform::Image> skipBg;
    std::shared_ptr<btns::BtnUIRendered> skipYes;
    std::shared_ptr<btns::BtnUIRendered> skipNo;
    std::shared_ptr<platform::Image> header_1, header_2, header_3;
    std::shared_ptr<btns::BtnUIRendered> btn_1, btn_2, btn_3;
    std::shared_ptr<platform::Image> tick_1, tick_2, tick_3;
};

}  // namespace gridvale::uui::intromenu
