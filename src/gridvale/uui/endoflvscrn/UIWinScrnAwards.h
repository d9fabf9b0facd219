#pragma once
// The win screen's awards row: the stock items given for the level
// (`LiveData.stockitem_awards`) pop in centred for their number, one
// "stockitem_awarded" sound each: one at x 160 ("easeInBack"), two at 128
// and 192 (0 and 160 ms), three at 96, 160 and 224 (0, 160, 320 ms), each
// shrinking from scale 3 (400 ms) while it fades in (500 ms); no award
// fades in the no-item picture at 160 (300 ms, silent); more than three
// show nothing. Item 2 has one picture per stage ("stock/awards/2_<stage>").
// One at a time (SinglePanel); `get_i` hides the awards on every call.
// Leaving the stage ends the row's life: pops still pending never run.

#include <memory>
#include <optional>

#include "gridvale/uui/controls/SinglePanel.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvImage;
}

namespace gridvale::uui::endoflvscrn {

class UIWinScrnAwards : public kv::ol::vor::kelvar::display::KvDisplayObjContainer,
                        public gridvale::uui::controls::SinglePanel<UIWinScrnAwards> {
public:
    UIWinScrnAwards();
    ~UIWinScrnAwards() override;

    static UIWinScrnAwards* get_i();
    void reset();
    static std::shared_ptr<platform::Texture> getTexture(std::optional<int> id = std::nullopt);
    void show();
    void onRemovedFromStage();

    const int pos_left = 96, pos_mid = 160, pos_right = 224, pos_twofer_left = 128, pos_twofer_right = 192;
    std::shared_ptr<platform::Image> bg, title;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> award_1, award_2, award_3;

private:
    void popWith(kv::ol::vor::kelvar::display::KvImage& award, const char* scaleEase, const char* alphaEase);
    void pop2();
    void pop3();
};

}  // namespace gridvale::uui::endoflvscrn
