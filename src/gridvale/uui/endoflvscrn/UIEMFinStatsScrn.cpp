#include "gridvale/uui/endoflvscrn/UIEMFinStatsScrn.h"

#include "gridvale/data/LiveData.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/uui/fonts/FntHighScore.h"
#include "gridvale/util/GameUtil.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::endoflvscrn {

using gridvale::data::LiveData;
using gridvale::uui::controls::ScreenTex;

UIEMFinStatsScrn::UIEMFinStatsScrn() {
    setPivotX(0);
    setPivotY(0);
    bg = std::make_shared<platform::Image>(ScreenTex::ui("misc/bg_menunode"));
    bg->setWidth(320);
    bg->setHeight(78);
    title = std::make_shared<platform::Image>(ScreenTex::ui("misc/emscrn_title_1"));
    title->setX(137);
    title->setY(12);
    score = std::make_shared<gridvale::uui::fonts::FntHighScore>(160, 50);
    addChild(bg);
    addChild(title);
    addChild(score);
}

UIEMFinStatsScrn::~UIEMFinStatsScrn() { endLife(); }

UIEMFinStatsScrn* UIEMFinStatsScrn::get_i() {
    if (UIEMFinStatsScrn* live = get_inst()) return live;
    UIEMFinStatsScrn* made = build();
    made->reset();
    return made;
}

void UIEMFinStatsScrn::DestroyStatsScrn() {
    if (UIEMFinStatsScrn* live = get_inst()) live->onRemovedFromStage();
}

void UIEMFinStatsScrn::onRemovedFromStage() {
    bg.reset();
    title.reset();
    score.reset();
    emptyAndForget(this);
}

std::string UIEMFinStatsScrn::resultText() { return gridvale::util::GameUtil::commaCoder(LiveData::get_highscore()); }

void UIEMFinStatsScrn::reset() {
    score->update(LiveData::get_highscore());
    setAlpha(0);
}

}  // namespace gridvale::uui::endoflvscrn
