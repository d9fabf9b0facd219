/*
 * Shows a number from LiveData on a plate and reacts to three events for as long as it lives. A
 * bounce is a chain in which each step starts the next: doBounce, preBounceDown, then
 * doBounceDown. Number changes touch only the text, so they can arrive in the middle of a bounce
 * without disturbing its scale.
 */
#include "gridvale/uui/midgame/ExpPalletActsNum.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/Fnt11px3.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/Kvimg.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::UICmdEvt;

ExpPalletActsNum::ExpPalletActsNum(double x, double y) : KvDisplayObjContainer(x, y) {
    bg = std::make_shared<kv::ol::vor::kelvar::display::Kvimg>(util::kvas::KvasUtil::kvaUI("exp/menupals/ovr_acts"));
    addChild(bg);
    fnt = std::make_shared<fonts::Fnt11px3>(32, "0", 0xFFFFFF, false, false, false);
    addChild(fnt);
    fnt->setX(15);
    fnt->setY(17);
    fnt->setText(::core::Num::toString(LiveData::get_currLineActsNum()));
    fnt->pivotCentre();
    // Must follow pivotCentre, whose horizontal pivot it replaces with a fixed 18. onChanged does
    // not centre again, so the pivot stays put when the number gains or loses a digit.
    fnt->setPivotX(18);
    Oper::evtAlways(this, UICmdEvt::CURR_LINE_ACTS_NUM_CHANGED, ::core::Callback::method(this, &ExpPalletActsNum::onChanged));
    Oper::evtAlways(this, UICmdEvt::REQ_BOUNCE_LINE_ACTS_NUM, ::core::Callback::method(this, &ExpPalletActsNum::doBounce));
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    ::core::Callback::method(this, &ExpPalletActsNum::refreshTextures));
}

ExpPalletActsNum::~ExpPalletActsNum() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void ExpPalletActsNum::onChanged(platform::Event*) {
    fnt->setText(::core::Num::toString(LiveData::get_currLineActsNum()));
}

void ExpPalletActsNum::doBounce(platform::Event*) {
    Oper::evtMultiTweenSetArgs(this, fnt.get(), {"scaleX", "scaleY"}, ::core::List{2.5, 2.5}, 180, std::string("easeOut"),
                               ::core::Callback::method(this, &ExpPalletActsNum::preBounceDown));
}

// Runs when the growing tween ends. The whole bounce takes 180 + 80 + 280 = 540 ms.
void ExpPalletActsNum::preBounceDown() {
    audio::SFXPlayer::play(::core::Value("denied"), audio::SFXPlayer::TYPE_COMMON);
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &ExpPalletActsNum::doBounceDown), 80);
}

void ExpPalletActsNum::doBounceDown() {
    Oper::evtMultiTweenSetArgs(this, fnt.get(), {"scaleX", "scaleY"}, ::core::List{1.0, 1.0}, 280,
                               std::string("easeOutBounce"));
}

void ExpPalletActsNum::refreshTextures(platform::Event*) {
    // If the lookup gives no texture, the plate keeps the one it has.
    if (auto texture = util::kvas::KvasUtil::kvaUI("exp/menupals/ovr_acts")) bg->setTexture(texture);
    fnt->refreshTextures();
}

}  // namespace gridvale::uui::midgame
