/*
 * Turns the owner's `turnCount` into an atlas frame and, for low counts, an animated alert.
 * `Create` and the charge changes all lead to `refresh`, which reads the count, picks the frame
 * and may start `animAlert`; the alert's stages then chain through tween and timer callbacks. The
 * tweens address "alertScale" by name, which `getProperty` and `setProperty` expose. Since badges
 * are pooled, `Create` resets the drawn count and scale, and `Destroy` stops the alert before
 * handing the object back.
 */
#include "gridvale/display/indicative/TurnNumDisplay.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"
#include "gridvale/util/kvas/KvasUtil.h"

namespace gridvale::display::indicative {

using ::core::Callback;
using ::core::Value;
using util::kvas::KvasUtil;

TurnNumDisplay::TurnNumDisplay() : Image(KvasUtil::kvaUI("nums/tc/99")) {
    max_severity = 5;
    wasCharging = false;
    frame_ = "nums/tc/99";
    id_ = Oper::generateUniqueId(6);
    isCharging = false;
    setTouchable(false);
    setPivotX(9);
    setPivotY(5);
}

bool TurnNumDisplay::Create(const ::core::RecordPtr& args) {
    live_ = true;
    Value owner = Oper::getVar(args, "unit", Value());
    unit_ = owner.asObject();
    // The look starts normal; a badge that has ever charged keeps that
    // history (its alerts stay halved and silent).
    isCharging = false;
    // Differs from any count of 0 or more, so the first refresh draws even if the former owner
    // showed the same number.
    lastCount_ = NO_COUNT;
    facing_ = 1;
    alertScale_ = 1;
    Image::setScaleX(1);
    setScaleY(1);
    refresh();
    setVisible(true);
    return true;
}

int TurnNumDisplay::readCount() const {
    ::core::Object* owner = unit_.get();
    if (!owner) return 0;
    std::optional<Value> v = owner->getProperty("turnCount");
    if (!v || v->isNull()) return 0;
    return v->asInt();
}

void TurnNumDisplay::refresh(bool silent, bool force) {
    const int c = readCount();
    if (!force) {
        if (c < 0) return;
        // An unchanged count is skipped while both flags agree. After charging has ended they
        // differ, so `turnCountNormal` swaps the frame even at the same count.
        if (c == lastCount_ && isCharging == wasCharging) return;
    }
    frame_ = std::string("nums/tc") + (isCharging ? "_c/" : "/") + std::to_string(c);
    setTexture(KvasUtil::kvaUI(frame_));
    lastCount_ = c;
    if (c <= max_severity) animAlert(silent);
}

void TurnNumDisplay::turnCountCharging() {
    isCharging = true;
    wasCharging = true;
    refresh(false, true);
}

void TurnNumDisplay::turnCountNormal() {
    isCharging = false;
    refresh(false, false);
}

void TurnNumDisplay::animAlert(bool silent) {
    const int n = lastCount_;
    // For n = 3, a = 1 - 2 / 5 = 0.6: grow 280 ms, hold 200 ms, peak 2.8. A silent or calmed alert
    // uses 0.3 instead: 340 ms, 125 ms and 1.9. A count of 0 gives a = 1.2, the strongest alert,
    // without sound.
    const double a = 1 - static_cast<double>(n - 1) / max_severity;
    const bool calmed = wasCharging && !isCharging;
    const double k = (silent || calmed) ? a / 2 : a;
    if (!silent && n > 0 && !calmed)
        audio::SFXPlayer::play(Value("turnalert_" + std::to_string(n)), audio::SFXPlayer::TYPE_COMMON);
    const int grow = ::core::Num::toInt(200 + 200 * (1 - k));
    const int hold = ::core::Num::round(250 * k) + 50;
    const double peak = 1 + 3 * k;
    Oper::evtTween(this, this, "alertScale", peak, grow, std::string("easeOut"),
                   Callback::method(this, &TurnNumDisplay::animAlertMid), ::core::makeList({Value(hold)}));
}

void TurnNumDisplay::animAlertMid(int holdMs) {
    Oper::evtOnceTimed(this, Callback::method(this, &TurnNumDisplay::animAlertBack), holdMs);
}

void TurnNumDisplay::animAlertBack() {
    Oper::evtTween(this, this, "alertScale", 1, 400, std::string("easeOutElastic"),
                   Callback::method(this, &TurnNumDisplay::alertDone));
}

// The facing sign stays as the owner set it.
void TurnNumDisplay::alertDone() {}

void TurnNumDisplay::setAlertScale(double v) {
    alertScale_ = v;
    Image::setScaleX(facing_ * v);
    setScaleY(v);
}

void TurnNumDisplay::setScaleX(double v) {
    facing_ = v < 0 ? -1 : 1;
    Image::setScaleX(v * alertScale_);
}

void TurnNumDisplay::dropAlert() {
    // Cancelling the tween is not enough: between the swell and the spring back only the hold
    // timer is pending, and it would start a new tween.
    Oper::evtTweenCancel(this, this, "alertScale");
    Oper::evtRmvAllFromClass(this);
}

void TurnNumDisplay::Destroy() {
    if (!live_) return;
    live_ = false;
    // Keeps a shared badge alive until this method returns, whatever the pool does with its own
    // reference.
    auto keep = weak_from_this().lock();
    setVisible(false);
    dropAlert();
    unit_.reset();
    objpools::display::PLTurnNumDisplay::dispose(this);
}

std::optional<Value> TurnNumDisplay::getProperty(std::string_view name) const {
    if (name == "id") return Value(id_);
    if (name == "alertScale") return Value(alertScale_);
    if (name == "lastCount") return Value(lastCount_);
    return Image::getProperty(name);
}

bool TurnNumDisplay::setProperty(std::string_view name, const Value& value) {
    if (name == "alertScale") {
        setAlertScale(value.asFloat());
        return true;
    }
    return Image::setProperty(name, value);
}

}  // namespace gridvale::display::indicative
