#pragma once
// The stock menu's confirm page: the chosen item's picture and caption
// ("stock/conft_2" for the banked turn, else "stock/conft_1") over its panel,
// with a yes button (the menu's confirm action) and a no button (the menu's
// way back to the item list). For item 2 it shows the current stage's two
// obstacles one at a time instead of a picture, entry 0 first on every
// showing, with next / previous buttons, and keeps the entry in view in
// `obs_choice` (0 or 1). Note the crossed names: `obs_2` shows entry 0 and
// `obs_1` entry 1.
//
// At rest the page waits hidden at x 320; `show` slides it in to x 0 (y 120)
// in 400 ms, `hide` slides it on to x 480 and then rests it, `dismiss`
// drops it to y 500 while the menu closes. It sends and hears no event.

#include <memory>
#include <string>

#include "core/Callback.h"
#include "core/Value.h"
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

namespace gridvale::uui::stock {

class UIStockMenuConfirmer : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    UIStockMenuConfirmer(const ::core::Callback& onConfirm, const ::core::Callback& onCancel,
                         const ::core::ListPtr& onCancelArgs);

    void show(int id);
    void hide();
    void quickHide();
    void enableBtns(bool on);
    void dismiss();
    void showObs_0();
    void showObs_1();

    int pganim_ms = 400;
    std::string pganim_trns = "easeOut";
    int pg_width = 480;
    int stock_hide_y = 500;
    int home_y = 120;
    int obs_home_x = 160;
    int obs_trns_ms = 250;
    std::string obs_trns_type = "easeInOut";
    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<platform::Image> item;
    std::shared_ptr<platform::Image> text;
    std::shared_ptr<btns::BtnUIRendered> confYes;
    std::shared_ptr<btns::BtnUIRendered> confNo;
    std::shared_ptr<platform::Texture> txtTex_1;
    std::shared_ptr<platform::Texture> txtTex_2;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> obs_1;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> obs_2;
    std::shared_ptr<btns::BtnUIRendered> obsNext;
    std::shared_ptr<btns::BtnUIRendered> obsLast;
    int obs_choice = 0;

private:
    // The picture of the current stage's obstacle entry (0 or 1).
    static std::shared_ptr<platform::Texture> obstacle(int entry);
};

}  // namespace gridvale::uui::stock
