#pragma once
// The win screen's star row: three stars (absent, half or full, from the
// live ratings 0, 1, 2) pop in at 0, 180 and 360 ms after `show`, each
// shrinking from scale 10 with "easeOutBounce" (900 ms) while it fades in
// (300 ms) with its sound "star_1".."star_3"; the targets button fades in at
// 1000 ms and opens the level's star targets (the shadow-level panel in
// levels 301-320, whose background is "misc/wscrn_bg_exp"). One at a time
// (SinglePanel); `get_i` resets the row on every call (stars hidden at
// scale 10, button hidden). Leaving the stage ends the row's life: pops
// still pending never run.

#include <memory>

#include "gridvale/uui/controls/SinglePanel.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvImage;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::endoflvscrn {

class UIWinScrnStars : public kv::ol::vor::kelvar::display::KvDisplayObjContainer,
                       public gridvale::uui::controls::SinglePanel<UIWinScrnStars> {
public:
    UIWinScrnStars();
    ~UIWinScrnStars() override;

    static UIWinScrnStars* get_i();
    void reset();
    void show();
    void onRemovedFromStage();

    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> star_1, star_2, star_3;
    std::shared_ptr<platform::Texture> tex_star, tex_halfstar;
    std::shared_ptr<gridvale::uui::btns::BtnUIRendered> targets;

private:
    void pop1();
    void pop2();
    void pop3();
    void showTargets();
};

}  // namespace gridvale::uui::endoflvscrn
