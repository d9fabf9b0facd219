/*
 * Turns a completed press into a delayed command. The triggered event starts a timer, whose id is
 * kept in toid, and the timer runs the command with copies of the callback and its arguments.
 * Changes of state take a separate path, through the skin to the press hooks, so sounds and press
 * callbacks do not wait for the timer. Whoever clears the timer must also set toid to -1 or to a
 * new id, unless the button is going away.
 */
#include "gridvale/uui/btns/BtnUIRendered.h"

#include "Oper.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/uui/btns/BtnArea.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/util/GameUtil.h"
#include "platform/app/Timers.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::btns {

using audio::SFXPlayer;
using core::Callback;

namespace {
constexpr int kTriggerDelayMs = 20;
}

std::string BtnUIRendered::atlasOf(const std::string& atlas) {
    return atlas.empty() ? data::LiveData::active_spr_sheet : atlas;
}

std::pair<std::string, std::string> BtnUIRendered::skinNames(const std::string& name, bool swapOnOff,
                                                             const std::string& atlas) {
    // For the name "play" in the atlas "all", the pair is "ui/btns/play_off" and
    // "ui/btns/play_on"; swapOnOff returns the same two in reverse order.
    const std::string base = std::string(atlasOf(atlas) == "all" ? "ui/" : "") + "btns/" + name + "_o";
    std::string off = base + "ff", on = base + "n";
    if (swapOnOff) std::swap(off, on);
    return {off, on};
}

std::shared_ptr<platform::Texture> BtnUIRendered::skin(const std::string& name, bool swapOnOff,
                                                       const std::string& atlas, bool up) {
    const auto names = skinNames(name, swapOnOff, atlas);
    return BtnSkin::frame(atlasOf(atlas), up ? names.first : names.second);
}

BtnUIRendered::BtnUIRendered(int x, int y, const std::string& name, Callback onTouch_, core::ListPtr onTouchArgs_,
                             Callback onDown_, Callback onUp_, bool swapOnOff, bool centrePivot,
                             const std::string& sfxDown, const std::string& sfxUp, const std::string& atlas)
    : Button(nullptr) {
    onTouch = onTouch_ ? std::move(onTouch_) : Callback::method(this, &BtnUIRendered::onDefaultTouch);
    // A null list becomes the button's own empty list, which its member initialiser has already
    // made when the constructor body runs.
    onTouchArgs = onTouchArgs_ ? std::move(onTouchArgs_) : blank_arr;
    onDown = std::move(onDown_);
    onUp = std::move(onUp_);
    sfx_down = sfxDown.empty() ? def_sfx_down : sfxDown;
    sfx_up = sfxUp.empty() ? def_sfx_up : sfxUp;
    reskin(name, swapOnOff, atlas);
    if (centrePivot) pivotCentre();
    setX(x);
    setY(y);
    addEventListener(platform::Event::TRIGGERED, Callback::method(this, &BtnUIRendered::preOnTrigger));
}

BtnUIRendered::~BtnUIRendered() {
    // The timer's callback is bound to this object, so a timer left running could call into freed
    // memory when the button goes without Destroy.
    if (toid >= 0) platform::Timers::clear(toid);
}

void BtnUIRendered::reskin(const std::string& name, bool swapOnOff, const std::string& atlas) {
    skin_.dress(*this, skin(name, swapOnOff, atlas, true), skin(name, swapOnOff, atlas, false));
}

void BtnUIRendered::provideAdditionalArea(std::shared_ptr<platform::Texture> texture, double x, double y,
                                          double scale) {
    addedArea = BtnArea::add(*this, std::move(texture), x, y, scale);
}

void BtnUIRendered::onDefaultTouch() { Oper::tr("Btn Triggered"); }

void BtnUIRendered::preOnTrigger(platform::Event*) {
    // With presses at 0 ms and 15 ms, the first timer is cancelled and the command is due at 35
    // ms.
    if (toid >= 0) platform::Timers::clear(toid);
    toid = platform::Timers::setTimeout(Callback::method(this, &BtnUIRendered::onTrigger), kTriggerDelayMs);
}

void BtnUIRendered::onTrigger() {
    // A direct call also cancels a waiting timer, so the same press does not run the command
    // twice.
    if (toid >= 0) platform::Timers::clear(toid);
    // Reset before the command runs, so that a command which destroys its button leaves no stale
    // id to clear.
    toid = -1;
    const Callback command = onTouch;
    if (!command) return;
    const core::List args = onTouchArgs ? *onTouchArgs : core::List();
    auto keep = sharedSelf();
    command.call(args);
}

bool BtnUIRendered::touchDisabled(platform::Touch& touch) {
    // An exempt button skips the tutorial's test altogether, as the left side already decides the
    // result.
    return !tutExempt && util::GameUtil::touchIsDeniedByTutorial(touch);
}

void BtnUIRendered::onStateChanged(platform::ButtonState state) {
    // The look is settled before the hooks, because a hook's callback may destroy the button.
    skin_.follow(*this, state);
    press_.runHooks(*this, state);
}

void BtnUIRendered::onTouchBegun() {
    SFXPlayer::play(sfx_down, SFXPlayer::TYPE_COMMON);
    // The local copy keeps the callback intact if it replaces or clears onDown while it runs.
    const Callback cb = onDown;
    if (cb) cb.call();
}

void BtnUIRendered::onTouchEnded() {
    SFXPlayer::play(sfx_up, SFXPlayer::TYPE_COMMON);
    const Callback cb = onUp;
    if (cb) cb.call();
}

void BtnUIRendered::Destroy() {
    if (!life_.begin(*this)) return;
    // Holds the button until finish has returned, even if the tear-down drops the last other
    // reference.
    auto keep = sharedSelf();
    tearDown();
    life_.finish(*this);
}

void BtnUIRendered::tearDown() {
    // Set first, so that live() is already false while the following steps run and no press hook
    // fires from them.
    destroying = true;
    if (toid >= 0) platform::Timers::clear(toid);
    toid = -1;
    removeEventListener(platform::Event::TRIGGERED, Callback::method(this, &BtnUIRendered::preOnTrigger));
    BtnArea::drop(*this, addedArea);
    onTouch = Callback();
    onTouchArgs = nullptr;
    Button::dispose();
}

void BtnUIRendered::dispose() { Destroy(); }

}  // namespace gridvale::uui::btns
