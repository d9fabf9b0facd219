#pragma once
// The word that pops up over an entity when a status or another outcome of
// a strike is applied to it ("FROZEN", "MISS", "NO_EFFECT", ...): the frame
// "ui/statuses/<abbreviation>" (82 x 32), centred. Pooled (`PLStatusAnim`):
// `Create` with `statusType` (missing: 0), `x`, `y` (missing: 0) and `fx1`
// (the stronger entrance: true or a number other than 0) plays the status's
// sound (the sound front end names it from this pop-up and the type),
// places it 19 units above y, announces it to the layer "ovrallgame" and
// fades it in over 200 ms ("easeInOut"; with fx1 it also shrinks from
// scale 2 over 200 ms). It holds 400 ms (800 with fx1), then rises 20
// units over 700 ms while fading out over 680 ms ("easeIn"), and goes:
// announced as destroying, its image released, back to its pool; in all
// 1300 ms, or 1700 ms with fx1.
//
// Every use takes its texture afresh and starts at scale 1 (2 with fx1),
// so a pop-up from the pool looks exactly like a new one, also after the
// atlas was loaded again. A status without a frame draws nothing. Destroy
// runs once per use; nothing of a use reaches the next.

#include "core/Value.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"

namespace gridvale::display::indicative {

class StatusAnim : public kv::ol::vor::kelvar::display::KvImage, public ntrfaces::IPooledObj {
public:
    static constexpr int hide_y = 20;
    static constexpr int IN_MS = 200;
    static constexpr int HOLD_MS = 400;
    static constexpr int FX1_HOLD_MS = 800;
    static constexpr int OUT_MS = 700;
    static constexpr int OUT_FADE_MS = 680;

    StatusAnim();

    bool Create(const ::core::RecordPtr& args) override;
    void animOut();
    void Destroy() override;

    int statusType() const { return statusType_; }
    bool fx1() const { return fx1_; }
    bool live() const { return live_; }

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    void scheduleOut();

    int statusType_ = 0;
    bool fx1_ = false;
    bool live_ = false;
};

}  // namespace gridvale::display::indicative
