#pragma once
// The final statistics panel of a lost endless run: a band with its title and
// the run's score (`LiveData.get_highscore`) with thousands commas, read when the panel is built (or reset). One at a time
// (SinglePanel): `get_i` builds and resets on demand, `get_inst` never
// builds; leaving the stage, or the static `DestroyStatsScrn`, empties it and
// clears the instance, so the next loss shows a freshly built panel.

#include <memory>

#include "gridvale/uui/controls/SinglePanel.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
}
namespace gridvale::uui::fonts {
class FntHighScore;
}

namespace gridvale::uui::endoflvscrn {

class UIEMFinStatsScrn : public kv::ol::vor::kelvar::display::KvDisplayObjContainer,
                         public gridvale::uui::controls::SinglePanel<UIEMFinStatsScrn> {
public:
    UIEMFinStatsScrn();
    ~UIEMFinStatsScrn() override;

    static UIEMFinStatsScrn* get_i();
    static void DestroyStatsScrn();
    // The result text the panel shows for the live values.
    static std::string resultText();
    void reset();
    void onRemovedFromStage();

    std::shared_ptr<platform::Image> bg, title;
    std::shared_ptr<gridvale::uui::fonts::FntHighScore> score;
};

}  // namespace gridvale::uui::endoflvscrn
