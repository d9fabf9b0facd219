#include "gridvale/uui/endoflvscrn/UIAMFinStatsScrn.h"

#include "gridvale/data/LiveData.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/uui/fonts/FntHighScoreAM.h"
#include "gridvale/util/GameUtil.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::endoflvscrn {

using gridvale::data::LiveData;
using gridvale::uui::controls::ScreenTex;

UIAMFinStatsScrn::UIAMFinStatsScrn() {
    setPivotX(0);
    setPivotY(0);
    bg = std::make_shared<platform::Image>(ScreenTex::ui("misc/bg_menunode"));
    bg->setWidth(320);
    bg->setHeight(78);
    title = std::make_shared<platform::Image>(ScreenTex::ui("misc/emscrn_title_1"));
    title->setX(137);
    title->setY(12);
    score = std::make_shared<gridvale::uui::fonts::FntHighScoreAM>(160, 58);
    addChild(bg);
    addChild(title);
    addChild(score);
}

UIAMFinStatsScrn::~UIAMFinStatsScrn() { endLife(); }

UIAMFinStatsScrn* UIAMFinStatsScrn::get_i() {
    if (UIAMFinStatsScrn* live = get_inst()) return live;
    UIAMFinStatsScrn* made = build();
    made->reset();
    return made;
}

void UIAMFinStatsScrn::DestroyUIAMFinStatsScrn() {
    if (UIAMFinStatsScrn* live = get_inst()) live->onRemovedFromStage();
}

void UIAMFinStatsScrn::onRemovedFromStage() {
    bg.reset();
    title.reset();
    score.reset();
    emptyAndForget(this);
}

std::string UIAMFinStatsScrn::resultText() {
    return "WAVE " + std::to_string(LiveData::current_enemy_wave) + "." + LiveData::waveEnemies_completedFract;
}

void UIAMFinStatsScrn::reset() {
    score->update(resultText());
    setAlpha(0);
}

}  // namespace gridvale::uui::endoflvscrn
