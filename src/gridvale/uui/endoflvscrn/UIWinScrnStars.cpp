/*
 * Shows the level's three ratings as stars that drop in one after another, followed by a button
 * for the targets. get_i returns the row in its start state, and show depends on that state
 * because the pops only tween towards the final scale and alpha. The delayed pops are timers owned
 * by the row, and leaving the stage releases its parts and forgets it.
 */
#include "gridvale/uui/endoflvscrn/UIWinScrnStars.h"

#include "Oper.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::endoflvscrn {

using gridvale::audio::SFXPlayer;
using gridvale::data::LiveData;
using gridvale::uui::controls::ScreenTex;
using kv::ol::vor::kelvar::display::KvImage;

UIWinScrnStars::UIWinScrnStars() {
    setPivotX(0);
    setPivotY(0);
    tex_star = ScreenTex::ui("misc/wscrn_star");
    tex_halfstar = ScreenTex::ui("misc/wscrn_halfstar");
    // Asked once, while the row is built: the background and the button's event stay fixed for the
    // life of this row.
    const bool shadow = gridvale::util::iss::ClassForIsShadowLv::isShadowLv();
    bg = std::make_shared<platform::Image>(ScreenTex::ui(std::string("misc/wscrn_bg") + (shadow ? "_exp" : "")));
    addChild(bg);
    bg->setScaleX(2);
    bg->setScaleY(2);
    // The stars step down a diagonal, each 20 further right and 32 lower than the one before.
    star_1 = std::make_shared<KvImage>(tex_star, 198, 47);
    addChild(star_1);
    star_2 = std::make_shared<KvImage>(tex_star, 218, 79);
    addChild(star_2);
    star_3 = std::make_shared<KvImage>(tex_star, 238, 111);
    addChild(star_3);
    const char* evt = shadow ? events::GameFlowEvt::SHOW_EXP_TARGETS_INFO : events::GameFlowEvt::SHOW_TARGETS_INFO;
    targets = std::make_shared<gridvale::uui::btns::BtnUIRendered>(160, 154, "targetsmini", Oper::disFn(),
                                                                   core::makeList({core::Value(evt)}));
    addChild(targets);
    targets->setName("winscrn-targsbtn");
}

UIWinScrnStars::~UIWinScrnStars() { endLife(); }

UIWinScrnStars* UIWinScrnStars::get_i() {
    UIWinScrnStars* row = get_inst();
    if (!row) row = build();
    row->reset();
    return row;
}

// Stars are hidden by alpha alone and stay visible, so a pop needs no setVisible; the button is
// hidden both ways, and showTargets turns it on again.
void UIWinScrnStars::reset() {
    for (auto* s : {star_3.get(), star_2.get(), star_1.get()}) {
        s->setScaleX(10);
        s->setScaleY(10);
        s->setAlpha(0);
    }
    targets->setAlpha(0);
    targets->setVisible(false);
}

namespace {
void pop(KvImage& star, const char* sound) {
    star.toScale(1, 1, 900, "easeOutBounce");
    star.toAlpha(1, 300, "easeIn");
    SFXPlayer::play(sound, SFXPlayer::TYPE_COMMON);
}
}  // namespace

void UIWinScrnStars::pop1() { pop(*star_1, "star_1"); }
void UIWinScrnStars::pop2() { pop(*star_2, "star_2"); }
void UIWinScrnStars::pop3() { pop(*star_3, "star_3"); }

void UIWinScrnStars::showTargets() {
    targets->setVisible(true);
    Oper::evtTween(this, targets.get(), "alpha", 1, 300, "linear");
}

void UIWinScrnStars::show() {
    // A rating of 1 gives the half star and any other positive one the full star. Ratings 2, 0 and
    // 1 pop a full first star at once and a half third star at 360 ms; the second stays
    // transparent and its time slot passes empty.
    auto texOf = [this](int v) { return v == 1 ? tex_halfstar : tex_star; };
    if (LiveData::currlv_staraward_protshp > 0) {
        star_1->setTexture(texOf(LiveData::currlv_staraward_protshp));
        pop1();
    }
    if (LiveData::currlv_staraward_mvs > 0) {
        star_2->setTexture(texOf(LiveData::currlv_staraward_mvs));
        Oper::evtOnceTimed(this, core::Callback::method(this, &UIWinScrnStars::pop2), 180);
    }
    if (LiveData::currlv_staraward_unitsval > 0) {
        star_3->setTexture(texOf(LiveData::currlv_staraward_unitsval));
        Oper::evtOnceTimed(this, core::Callback::method(this, &UIWinScrnStars::pop3), 360);
    }
    targets->setAlpha(0);
    // Booked whatever the ratings are, so the button also appears when no star was earned.
    Oper::evtOnceTimed(this, core::Callback::method(this, &UIWinScrnStars::showTargets), 1000);
}

// Pops and showTargets use these pointers directly, so none of them may run after this.
void UIWinScrnStars::onRemovedFromStage() {
    star_1.reset();
    star_2.reset();
    star_3.reset();
    targets.reset();
    bg.reset();
    emptyAndForget(this);
}

}  // namespace gridvale::uui::endoflvscrn
