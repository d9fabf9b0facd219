#include "gridvale/uui/controls/UILevelOpts.h"

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::controls {

using gridvale::data::LiveData;
using gridvale::uui::btns::BtnUIRendered;

namespace {
std::shared_ptr<platform::Image> imageAt(const std::string& frame, double x, double y) {
    auto img = std::make_shared<platform::Image>(ScreenTex::ui(frame));
    img->setX(x);
    img->setY(y);
    return img;
}
bool scoreMode() { return LiveData::endless_mode || LiveData::assault_mode; }
}  // namespace

UILevelOpts::UILevelOpts() {
    setPivotX(0);
    setPivotY(0);
    bg = ScreenTex::band(1);
    addChild(bg);
    nfoRestart = imageAt("misc/pmenu_nfo_restart", 228, 26);
    addChild(nfoRestart);
    nfoLvSel = imageAt("misc/pmenu_nfo_lvsel", 89, 26);
    addChild(nfoLvSel);
    auto none = std::make_shared<core::List>();
    btnRestart = std::make_shared<BtnUIRendered>(197, 40, "pmenu_restart",
                                                 core::Callback::method(this, &UILevelOpts::confirmRestart), none);
    btnRestart->alphaWhenDisabled = 1;
    addChild(btnRestart);
    btnLvSel = std::make_shared<BtnUIRendered>(57, 40, "pmenu_lvsel",
                                               core::Callback::method(this, &UILevelOpts::confirmLvSel), none);
    btnLvSel->alphaWhenDisabled = 1;
    addChild(btnLvSel);
    btnYes = std::make_shared<BtnUIRendered>(120, 42, "midiyes", core::Callback::method(this, &UILevelOpts::onYes), none);
    addChild(btnYes);
    btnNo = std::make_shared<BtnUIRendered>(200, 42, "midino", core::Callback::method(this, &UILevelOpts::unconfirmer),
                                            none);
    addChild(btnNo);
    confRestart = imageAt("misc/pmenu_conf_restart", 80, -6);
    addChild(confRestart);
    confLvSel = imageAt("misc/pmenu_conf_lvsel", 63, -6);
    addChild(confLvSel);
    Oper::evtAlways(this, events::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW, core::Callback::bound(this, [] { revert(); }));
}

UILevelOpts::~UILevelOpts() { endLife(); }

UILevelOpts* UILevelOpts::get_i() {
    if (UILevelOpts* live = get_inst()) return live;
    build();
    revert();
    return get_inst();
}

void UILevelOpts::revert() {
    UILevelOpts* p = get_inst();
    if (!p) return;
    p->refresh();
    p->unconfirmer();
    p->btnRestart->setEnabled(false);
    p->btnLvSel->setEnabled(false);
}

void UILevelOpts::enableBtns(bool enabled) {
    UILevelOpts* p = get_i();
    p->btnRestart->setEnabled(enabled);
    p->btnLvSel->setEnabled(enabled);
}

int UILevelOpts::lvSelTarget() {
    if (scoreMode()) return 101;
    if (LiveData::tutorial_mode) return 100;
    return 0;
}

void UILevelOpts::reqRestart() { GridVale::doLoadLv(LiveData::current_level); }
void UILevelOpts::reqLvSel() { GridVale::doLoadLv(lvSelTarget()); }

void UILevelOpts::confirmer(bool isRestart) {
    modeRestart = isRestart;
    if (requireConf) {
        confRestart->setVisible(isRestart);
        confLvSel->setVisible(!isRestart);
        btnYes->setVisible(true);
        btnNo->setVisible(true);
        for (auto* o : {static_cast<platform::DisplayObject*>(btnLvSel.get()), static_cast<platform::DisplayObject*>(btnRestart.get()),
                        static_cast<platform::DisplayObject*>(nfoLvSel.get()), static_cast<platform::DisplayObject*>(nfoRestart.get())})
            o->setVisible(false);
        return;
    }
    if (isRestart)
        reqRestart();
    else
        reqLvSel();
}

void UILevelOpts::onYes() {
    if (modeRestart)
        reqRestart();
    else
        reqLvSel();
}

void UILevelOpts::unconfirmer() {
    btnYes->setVisible(false);
    btnNo->setVisible(false);
    confLvSel->setVisible(false);
    confRestart->setVisible(false);
    btnLvSel->setVisible(true);
    btnRestart->setVisible(true);
    nfoLvSel->setVisible(true);
    nfoRestart->setVisible(true);
}

void UILevelOpts::refresh() {
    confRestart->setTexture(ScreenTex::ui("misc/pmenu_conf_restart"));
    confLvSel->setTexture(ScreenTex::ui("misc/pmenu_conf_lvsel"));
    const std::string suffix = scoreMode() ? "sm" : "";
    nfoRestart->setTexture(ScreenTex::ui("misc/pmenu_nfo_restart" + suffix));
    const std::string word = scoreMode() ? "mainmenu" : "lvsel";
    nfoLvSel->setTexture(ScreenTex::ui("misc/pmenu_nfo_" + word));
    confLvSel->setTexture(ScreenTex::ui("misc/pmenu_conf_" + word));
    bg->setTexture(ScreenTex::ui("misc/bg_menunode"));
    btnRestart->reskin("pmenu_restart");
    btnLvSel->reskin("pmenu_lvsel");
    btnYes->reskin("midiyes");
    btnNo->reskin("midino");
    btnRestart->alphaWhenDisabled = 1;
    btnRestart->setEnabled(!btnRestart->enabled());
    btnRestart->setEnabled(!btnRestart->enabled());
    nfoRestart->setAlpha(1);
}

void UILevelOpts::onRemovedFromStage() {
    Oper::evtRmvAllFromClass(this);
    btnRestart.reset();
    btnLvSel.reset();
    btnYes.reset();
    btnNo.reset();
    emptyAndForget(this);
}

}  // namespace gridvale::uui::controls
