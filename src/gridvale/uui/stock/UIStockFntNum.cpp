/*
 * A number drawn as centred text, with a two-step bounce: bounce scales it up and hands over to
 * bounceBack through the tween's callback. Both steps move scaleX and scaleY, so Destroy has to
 * cancel both before it disposes the field.
 */
#include "gridvale/uui/stock/UIStockFntNum.h"

#include "Oper.h"

namespace gridvale::uui::stock {

UIStockFntNum::UIStockFntNum(int value, int x, int y) : platform::TextField(64, 24, std::to_string(value)) {
    auto f = format();
    f.font = FONT;
    f.size = 24;
    f.color = 0xFFFFFF;
    setFormat(f);
    // Half of 64 x 24, so the bounce grows evenly about the centre.
    setPivotX(32);
    setPivotY(12);
    setX(x);
    setY(y);
}

UIStockFntNum::~UIStockFntNum() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void UIStockFntNum::update(int value) { setText(std::to_string(value)); }

void UIStockFntNum::refreshTextures() {
    auto f = format();
    // Only the font is named again; size and colour come along in the copied format.
    f.font = FONT;
    setFormat(f);
}

void UIStockFntNum::bounce() {
    Oper::evtMultiTweenSetArgs(this, this, {"scaleX", "scaleY"}, {2.5, 2.5}, 200, std::string("easeOut"),
                               ::core::Callback::method(this, &UIStockFntNum::bounceBack));
}

void UIStockFntNum::bounceBack() {
    Oper::evtMultiTweenSetArgs(this, this, {"scaleX", "scaleY"}, {1.0, 1.0}, 400, std::string("easeOutBounce"));
}

void UIStockFntNum::Destroy() {
    Oper::evtTweenCancel(this, this, "scaleX");
    Oper::evtTweenCancel(this, this, "scaleY");
    renewLife();
    dispose();
}

}  // namespace gridvale::uui::stock
