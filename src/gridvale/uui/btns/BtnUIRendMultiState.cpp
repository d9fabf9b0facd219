/*
 * Shows one of two skin pairs and runs a command directly from the triggered event. Changes of
 * state go first to the skin and then to the press hooks, which play a sound and call the holder's
 * callbacks. Tear-down marks the button as destroying before it releases anything, and that mark
 * silences the hooks.
 */
#include "gridvale/uui/btns/BtnUIRendMultiState.h"

#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/uui/btns/BtnArea.h"
#include "gridvale/data/LiveData.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::btns {

using audio::SFXPlayer;
using core::Callback;
using data::LiveData;

BtnUIRendMultiState::BtnUIRendMultiState(int x, int y, const std::string& btnName_, Callback onTouch_,
                                         core::ListPtr onTouchArgs_, bool isFg_, bool centrePivot)
    : Button(nullptr), onTouch(std::move(onTouch_)), onTouchArgs(std::move(onTouchArgs_)), btnName(btnName_),
      isFg(isFg_) {
    // Dressing gives the body the up skin's size, so it comes before the pivot is centred.
    dressPair();
    if (centrePivot) pivotCentre();
    setX(x);
    setY(y);
    addEventListener(platform::Event::TRIGGERED, Callback::method(this, &BtnUIRendMultiState::onTrigger));
}

std::pair<std::string, std::string> BtnUIRendMultiState::skinNames() const {
    // With the atlas "all", btnName "tab" and isFg true, the pair is "ui/mstateBtns/tab_fg_off"
    // and "ui/mstateBtns/tab_fg_on".
    const std::string stem = std::string(LiveData::active_spr_sheet == "all" ? "ui/" : "") + "mstateBtns/" +
                             btnName + (isFg ? "_fg" : "_bg");
    return {stem + "_off", stem + "_on"};
}

void BtnUIRendMultiState::dressPair() {
    const auto names = skinNames();
    skin_.dress(*this, BtnSkin::frame(LiveData::active_spr_sheet, names.first),
                BtnSkin::frame(LiveData::active_spr_sheet, names.second));
}

void BtnUIRendMultiState::setFg(bool value) {
    if (value == isFg) return;
    isFg = value;
    dressPair();
}

void BtnUIRendMultiState::onTrigger(platform::Event*) {
    // The command and its arguments are copied to locals because a command that destroys the
    // button makes Destroy clear both members during the call.
    const Callback command = onTouch;
    if (!command) return;
    const core::List args = onTouchArgs ? *onTouchArgs : core::List();
    auto keep = sharedSelf();
    command.call(args);
}

void BtnUIRendMultiState::provideAdditionalArea(std::shared_ptr<platform::Texture> texture, int x, int y) {
    addedArea = BtnArea::add(*this, std::move(texture), x, y);
}

void BtnUIRendMultiState::onStateChanged(platform::ButtonState state) {
    skin_.follow(*this, state);
    press_.runHooks(*this, state);
}

void BtnUIRendMultiState::onTouchBegun() {
    SFXPlayer::play("none", SFXPlayer::TYPE_COMMON);
    const Callback cb = onDown;
    if (cb) cb.call();
}

void BtnUIRendMultiState::onTouchEnded() {
    SFXPlayer::play("btn_2_up", SFXPlayer::TYPE_COMMON);
    const Callback cb = onUp;
    if (cb) cb.call();
}

void BtnUIRendMultiState::Destroy() {
    if (!life_.begin(*this)) return;
    auto keep = sharedSelf();
    // From here live() is false, so a change of state during the tear-down runs no hooks.
    destroying = true;
    removeEventListener(platform::Event::TRIGGERED, Callback::method(this, &BtnUIRendMultiState::onTrigger));
    BtnArea::drop(*this, addedArea);
    onTouch = Callback();
    onTouchArgs = nullptr;
    // The qualified call bypasses this class's own dispose, which would only lead back to Destroy.
    Button::dispose();
    life_.finish(*this);
}

void BtnUIRendMultiState::dispose() { Destroy(); }

}  // namespace gridvale::uui::btns
