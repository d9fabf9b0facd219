/*
 * A row button that carries its item's id and sends it as an event when triggered, leaving the
 * decision to the listener. The press and release hooks run the base behaviour first, then only
 * change the alpha of the highlight strip.
 */
#include "gridvale/uui/stock/UIStockBtnGo.h"

#include "Oper.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::stock {

UIStockBtnGo::UIStockBtnGo(int id, int x, int y)
    : btns::BtnUIRendered(x, y, "tutnext", ::core::Callback(), std::make_shared<core::List>()), id(id) {
    // The base is built with an empty callback; the real one is bound here.
    onTouch = ::core::Callback::method(this, &UIStockBtnGo::onTouched);
    provideAdditionalArea(util::kvas::KvasUtil::kvaUI("stock/highlight"), -228, -5, 2);
    if (addedArea) addedArea->setAlpha(0);
}

void UIStockBtnGo::onTouched() { Oper::dis(events::UICmdEvt::REQ_SHOW_STOCKITEM, core::makeList({id})); }

void UIStockBtnGo::onTouchBegun() {
    btns::BtnUIRendered::onTouchBegun();
    if (addedArea) addedArea->setAlpha(0.25);
}

void UIStockBtnGo::onTouchEnded() {
    btns::BtnUIRendered::onTouchEnded();
    if (addedArea) addedArea->setAlpha(0);
}

void UIStockBtnGo::refreshTextures() {
    reskin("tutnext");
    // If the frame cannot be had, the strip keeps the texture it has.
    if (addedArea)
        if (auto t = util::kvas::KvasUtil::kvaUI("stock/highlight")) addedArea->setTexture(t);
}

}  // namespace gridvale::uui::stock
