#pragma once
// The owned count of one stock item: a 64 x 24 text field in the bitmap font
// "04b11Nums" at size 24, white, its pivot at its centre (x and y name the
// number's centre). `bounce` scales it to 2.5 in 200 ms and back to 1 in
// 400 ms ("easeOutBounce"); `Destroy` cancels a running bounce and disposes
// the field, so nothing of the bounce reaches it afterwards.

#include "platform/text/TextField.h"

namespace gridvale::uui::stock {

class UIStockFntNum : public platform::TextField {
public:
    static constexpr const char* FONT = "04b11Nums";

    UIStockFntNum(int value, int x, int y);
    ~UIStockFntNum() override;

    void update(int value);
    void refreshTextures();
    void bounce();
    void bounceBack();
    void Destroy();
};

}  // namespace gridvale::uui::stock
