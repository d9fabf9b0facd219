/*
 * Runs a cover over the board through four steps: show and hide start the fades, while shown and
 * hidden are the callbacks that finish them. The live-state flags go up before the fade-in starts
 * and are released only in hidden, so placement stays off through both fades.
 */
#include "gridvale/display/core/CoverGameplay.h"

#include "Oper.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/input/Touch.h"

namespace gridvale::display::core {

using ::core::Callback;
using consts::VUNDERTHEHOOD;
using data::LiveData;
using events::UICmdEvt;
using util::kvas::KvasUtil;

CoverGameplay::CoverGameplay() : KvImage(KvasUtil::kvaUI("misc/coverwh")) {
    setPivotY(0);
    setPivotX(0);
    setScaleY(16);
    setScaleX(16);
    setX(VUNDERTHEHOOD::covers_offset_x);
    setY(VUNDERTHEHOOD::covers_offset_y);
    setVisible(false);
    Oper::evtAlways(this, UICmdEvt::COVER_OVRGAME_SHOW, Callback::method(this, &CoverGameplay::show));
    Oper::evtAlways(this, UICmdEvt::COVER_OVRGAME_HIDE, Callback::method(this, &CoverGameplay::hide));
}

void CoverGameplay::show() {
    setTexture(KvasUtil::kvaUI("misc/coverwh"));
    LiveData::cover_ovrgame_shown = true;
    LiveData::placement_interaction_enabled = false;
    setAlpha(0);
    setVisible(true);
    toAlpha(SHOWN_ALPHA, FADE_MS, VUNDERTHEHOOD::cover_animtrns, Callback::method(this, &CoverGameplay::shown));
    audio::BGMPlayer::backgroundMode(MUSIC_FACTOR);
}

// The touch listener goes on only after a full fade-in and is never taken off. From the second
// show on, the check finds it there, so one tap does not send the hide request twice.
void CoverGameplay::shown() {
    const Callback listener = Callback::method(this, &CoverGameplay::onTouch);
    if (!hasEventListener(platform::TouchEvent::TOUCH, listener)) addEventListener(platform::TouchEvent::TOUCH, listener);
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOWN);
}

// Sends the hide request instead of calling hide, so a tap takes the same path as a request from
// elsewhere.
void CoverGameplay::onTouch(platform::TouchEvent* event) {
    platform::Touch* touch = event ? event->getTouch(this) : nullptr;
    if (touch && touch->phase() == platform::TouchPhase::BEGAN && LiveData::covergameplay_touchallowed &&
        !LiveData::covergameplay_tempDeny)
        Oper::dis(UICmdEvt::COVER_OVRGAME_HIDE);
}

void CoverGameplay::hide() {
    toAlpha(0, FADE_MS, VUNDERTHEHOOD::cover_animtrns, Callback::method(this, &CoverGameplay::hidden));
    audio::BGMPlayer::foregroundMode();
}

void CoverGameplay::hidden() {
    Oper::dis(UICmdEvt::COVER_OVRGAME_HIDDEN);
    // While a speck action runs, placement stays as it is here, so turning it back on is left to
    // other code.
    if (!LiveData::unit_actioning) LiveData::placement_interaction_enabled = true;
    LiveData::cover_ovrgame_shown = false;
    setVisible(false);
}

}  // namespace gridvale::display::core
