/*
 * Shows the two ways on from a won level and carries out the one pressed. get_i builds the band
 * once, and setup then picks labels and skin from the live level and tutorial mode. The button
 * handlers ask the same level tests again when pressed, so label and action agree only while those
 * live values stay unchanged.
 */
#include "gridvale/uui/controls/UIWinScrnOpts.h"

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/uui/scenes/CutScene.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::controls {

using gridvale::data::LiveData;
using gridvale::uui::btns::BtnUIRendered;

UIWinScrnOpts::UIWinScrnOpts() {
    setPivotX(0);
    setPivotY(0);
    bg = ScreenTex::band(0.8);
    addChild(bg);
    texLvSel = ScreenTex::ui("misc/pmenu_nfo_lvsel");
    texNextLv = ScreenTex::ui("misc/nfo_nextlv");
    texTutSel = ScreenTex::ui("misc/nfo_tutsel");
    texNextTut = ScreenTex::ui("misc/nfo_nexttut");
    nfoLvSel = std::make_shared<platform::Image>(texLvSel);
    addChild(nfoLvSel);
    nfoLvSel->setX(89);
    nfoLvSel->setY(26);
    nfoNextLv = std::make_shared<platform::Image>(texNextLv);
    addChild(nfoNextLv);
    nfoNextLv->setX(228);
    nfoNextLv->setY(26);
    // Both buttons share this empty argument list, as their handlers take no arguments.
    auto none = std::make_shared<core::List>();
    btnLvSel = std::make_shared<BtnUIRendered>(57, 40, "pmenu_lvsel", core::Callback::method(this, &UIWinScrnOpts::reqLvSel),
                                               none);
    addChild(btnLvSel);
    btnNextLv = std::make_shared<BtnUIRendered>(197, 40, "nextlv", core::Callback::method(this, &UIWinScrnOpts::reqNext),
                                                none);
    addChild(btnNextLv);
    // Full alpha while disabled keeps the buttons from looking faded before enableBtns turns them
    // on.
    btnLvSel->alphaWhenDisabled = 1;
    btnNextLv->alphaWhenDisabled = 1;
}

// Ends the life here, while the members of this class still exist.
UIWinScrnOpts::~UIWinScrnOpts() { endLife(); }

UIWinScrnOpts* UIWinScrnOpts::get_i() {
    if (UIWinScrnOpts* live = get_inst()) return live;
    UIWinScrnOpts* made = build();
    made->setup();
    return made;
}

void UIWinScrnOpts::enableBtns(bool enabled) {
    // Goes through get_i, so calling this with no panel builds one, even to disable it.
    UIWinScrnOpts* p = get_i();
    p->btnLvSel->setEnabled(enabled);
    p->btnNextLv->setEnabled(enabled);
}

bool UIWinScrnOpts::get_tut1or2() {
    // Covers each tutorial-mode level except the third entry of lvs_tutorial, so it and get_tut3
    // cannot both hold.
    return LiveData::tutorial_mode && LiveData::current_level != gridvale::consts::VUNDERTHEHOOD::lvs_tutorial[2];
}
bool UIWinScrnOpts::get_tut3() {
    return LiveData::tutorial_mode && LiveData::current_level == gridvale::consts::VUNDERTHEHOOD::lvs_tutorial[2];
}
bool UIWinScrnOpts::get_lastLv() { return LiveData::current_level == 36 || LiveData::current_level == 99; }

void UIWinScrnOpts::setup() {
    btnLvSel->setEnabled(false);
    btnNextLv->setEnabled(false);
    nfoLvSel->setTexture(get_tut1or2() ? texTutSel : texLvSel);
    // The tutorial tests come before the last-level test and win over it. Level 36 outside
    // tutorial mode fails both and gets the ending label, while level 5 falls through to the plain
    // next-level one.
    if (get_tut1or2())
        nfoNextLv->setTexture(texNextTut);
    else if (get_tut3())
        nfoNextLv->setTexture(ScreenTex::ui("misc/nfo_begingame"));
    else if (get_lastLv())
        nfoNextLv->setTexture(ScreenTex::ui("misc/nfo_viewending"));
    else
        nfoNextLv->setTexture(texNextLv);
    btnNextLv->reskin(get_lastLv() ? "viewending" : "nextlv");
}

// Level 100 opens the tutorial select and 0 the ordinary level select.
void UIWinScrnOpts::reqLvSel() { GridVale::doLoadLv(get_tut1or2() ? 100 : 0); }

void UIWinScrnOpts::reqNext() {
    // Read once, so the traced number is also the one loaded.
    const int next = LiveData::get_next_level();
    Oper::trList({core::Value("REQNEXT"), core::Value(next)});
    if (get_lastLv())
        gridvale::uui::scenes::CutScene::spawn("outro");
    else
        GridVale::doLoadLv(next);
}

void UIWinScrnOpts::onRemovedFromStage() {
    // The panel's own references go first; emptyAndForget then destroys the children and may drop
    // the last hold on the panel, so nothing may touch a member after it.
    btnLvSel.reset();
    btnNextLv.reset();
    bg.reset();
    nfoLvSel.reset();
    nfoNextLv.reset();
    emptyAndForget(this);
}

}  // namespace gridvale::uui::controls
