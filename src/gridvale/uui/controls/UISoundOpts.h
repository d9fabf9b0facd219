#pragma once
// The sound options panel: two check boxes, sound effects above and music
// below, shared by the settings screen, the pause menu and the tutorial's
// exit pop-up, one at a time (SinglePanel). A new panel's ticks show the
// stored switches. A tap stores the opposite switch at once and applies it:
// muting the music stops it at once; unmuting starts track 4 (fading in at
// 0.004) at the intro screen (101), the next track of the level rotation
// once a level has begun since start-up, and nothing otherwise. Leaving
// the stage empties the panel and clears the instance.

#include <memory>
#include <string>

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

class UISoundOpts : public kv::ol::vor::kelvar::display::KvDisplayObjContainer, public SinglePanel<UISoundOpts> {
public:
    UISoundOpts();
    ~UISoundOpts() override;

    static UISoundOpts* get_i();

    void onTouchSfx();
    void onTouchMusic();
    bool get_sfxIsMuted() const;
    bool set_sfxIsMuted(bool v);
    bool get_musicIsMuted() const;
    bool set_musicIsMuted(bool v);
    void onRemovedFromStage();
    static std::shared_ptr<platform::Texture> kva(const std::string& name);

    std::shared_ptr<platform::Image> bg, tickSfx, tickMusic;
    std::shared_ptr<gridvale::uui::btns::BtnUIRendered> btnSfx, btnMenu;
};

}  // namespace gridvale::uui::controls
