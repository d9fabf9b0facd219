#pragma once
// The final statistics panel of a lost assault run: a band with its title and
// "WAVE <wave>.<two digits of the wave's completed share>", read when the panel is built (or reset). One at a time
// (SinglePanel): `get_i` builds and resets on demand, `get_inst` never
// builds; leaving the stage, or the static `DestroyUIAMFinStatsScrn`, empties it and
// clears the instance, so the next loss shows a freshly built panel.

#include <memory>

#include "gridvale/uui/controls/SinglePanel.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
}
namespace gridvale::uui::fonts {
class FntHighScoreAM;
}

namespace gridvale::uui::endoflvscrn {

class UIAMFinStatsScrn : public kv::ol::vor::kelvar::display::KvDisplayObjContainer,
                         public gridvale::uui::controls::SinglePanel<UIAMFinStatsScrn> {
public:
    UIAMFinStatsScrn();
    ~UIAMFinStatsScrn() override;

    static UIAMFinStatsScrn* get_i();
    static void DestroyUIAMFinStatsScrn();
    // The result text the panel shows for the live values.
    static std::string resultText();
    void reset();
    void onRemovedFromStage();

    std::shared_ptr<platform::Image> bg, title;
    std::shared_ptr<gridvale::uui::fonts::FntHighScoreAM> score;
};

}  // namespace gridvale::uui::endoflvscrn
