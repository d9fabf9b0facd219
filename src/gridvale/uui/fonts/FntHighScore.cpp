/*
 * Shows a number with thousands separators in a field of fixed size. The constructor takes the
 * first value from LiveData, and later values come in through update.
 */
#include "gridvale/uui/fonts/FntHighScore.h"

#include "gridvale/data/LiveData.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/uui/fonts/FntText.h"

namespace gridvale::uui::fonts {

using H = platform::HorizontalAlign;
using V = platform::VerticalAlign;

namespace {
constexpr const char* kFont = "04b11Score";
}

FntHighScore::FntHighScore(int x, int y)
    : TextField(192, 24, util::GameUtil::commaCoder(data::LiveData::get_highscore())) {
    FntText::style(*this, {kFont, 24, 0xFFFFFF, false, H::CENTER, V::CENTER, false});
    // Half of 192 and 24, so x and y name the field's centre.
    setPivotX(96);
    setPivotY(12);
    setX(x);
    setY(y);
}

void FntHighScore::update(int score) {
    format().font = kFont;
    setText(util::GameUtil::commaCoder(score));
}

}  // namespace gridvale::uui::fonts
