#pragma once
// The badge that shows how many turns an enemy has left before it acts: one
// atlas frame per number, "ui/nums/tc/<n>" (1 to 99) or, while the owner
// charges, "ui/nums/tc_c/<n>" (1 to 20), 18 x 10 with the pivot at its
// centre. It reads the number by name (`turnCount`) from its owner, so any
// object with that property can own one; nothing read counts as 0. A number
// without a frame draws nothing.
//
// At 5 turns or fewer a change plays the alert: the badge swells (peak
// 1 + 3k over 200 + 200 (1 - k) ms, "easeOut"), holds (250 k + 50 ms) and
// springs back to its size ("easeOutElastic", 400 ms), with the sound
// "common_turnalert_<n>" for n above 0; k = 1 - (n - 1) / 5, halved (and
// silent) when asked so or once the owner has charged and is back to its
// normal look. The alert scales both axes by the same factor and keeps the
// sign of the horizontal scale its owner gave it for facing, so a mirrored
// badge never shows mirrored digits.
//
// Pooled (`PLTurnNumDisplay`): `Create` with `unit` starts afresh for the
// new owner (the normal look, no number drawn yet, scale 1, no alert of the
// former owner running) but keeps whether the badge object has ever
// charged, so a badge that served a caster alerts halved and silent for
// its next owners too; `Destroy` hides it, drops its alert and hands it
// back (its owner takes it off its parent first).

#include <string>

#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "platform/scene/Image.h"

namespace gridvale::display::indicative {

class TurnNumDisplay : public platform::Image, public ntrfaces::IPooledObj {
public:
    static constexpr int NO_COUNT = -2147483647 - 1;  // no number drawn yet

    TurnNumDisplay();

    bool Create(const ::core::RecordPtr& args) override;
    void refresh(bool silent = false, bool force = false);
    void turnCountModified(bool silent = false, bool force = false) { refresh(silent, force); }
    void turnCountCharging();
    void turnCountNormal();
    void animAlert(bool silent = false);
    void animAlertMid(int holdMs);
    void animAlertBack();
    void alertDone();
    void Destroy();

    // The facing sign the owner gives by its horizontal scale (-1 or 1);
    // the alert's size multiplies it.
    void setScaleX(double v) override;

    const std::string& id() const { return id_; }
    ::core::Object* unit() const { return unit_.get(); }
    int lastCount() const { return lastCount_; }
    const std::string& frameName() const { return frame_; }
    double alertScale() const { return alertScale_; }
    void setAlertScale(double v);

    int max_severity = 5;
    bool isCharging = false;
    bool wasCharging = false;

    std::optional<::core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const ::core::Value& value) override;

private:
    void dropAlert();
    int readCount() const;

    std::string id_;
    ::core::WeakRef<::core::Object> unit_;
    int lastCount_ = NO_COUNT;
    std::string frame_;
    double facing_ = 1;
    double alertScale_ = 1;
    bool live_ = false;
};

}  // namespace gridvale::display::indicative
