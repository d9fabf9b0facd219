#pragma once
// The win options: the last band of the win screen. The left button goes
// back to the level select (the tutorial select after tutorials 1 and 2);
// the right one loads the next level (`LiveData.get_next_level`), the next
// tutorial, level 1 after the third tutorial, or plays the closing cut
// scene after levels 36 and 99. One at a time (SinglePanel): `get_i` builds
// and sets it up for the running level only when it builds, with both
// buttons disabled (they look enabled); `enableBtns` switches them. A
// double press loads once (the loader's one-load guard) and a second press
// during the outro does nothing (the scene is running). Leaving the stage
// empties the row and clears the instance.

#include <memory>

#include "gridvale/uui/controls/SinglePanel.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::controls {

class UIWinScrnOpts : public kv::ol::vor::kelvar::display::KvDisplayObjContainer, public SinglePanel<UIWinScrnOpts> {
public:
    UIWinScrnOpts();
    ~UIWinScrnOpts() override;

    static UIWinScrnOpts* get_i();
    static void enableBtns(bool enabled);

    void setup();
    void reqLvSel();
    void reqNext();
    static bool get_tut1or2();
    static bool get_tut3();
    static bool get_lastLv();
    void onRemovedFromStage();

    std::shared_ptr<platform::Image> bg, nfoLvSel, nfoNextLv;
    std::shared_ptr<gridvale::uui::btns::BtnUIRendered> btnLvSel, btnNextLv;
    std::shared_ptr<platform::Texture> texLvSel, texNextLv, texTutSel, texNextTut;
};

}  // namespace gridvale::uui::controls
