#pragma once
// The word that pops up over an entity when a status or another outcome of
// a strike is applied to it ("FROZEN", "MISS", "NO_EFFECT", ...). It comes
// from its pool (`PLStatusAnim`): `Create` with `statusType`, `x`, `y` and
// `fx1` (the stronger entrance: true or a number other than 0) plays the
// status's sound, announces itself to the layer "ovrallgame" with
// FleetingObjEvt.OVRALLGAME_ENTITY_CREATED, stays for its timeline (1300 ms,
// 1700 ms with fx1) and then goes: OVRALLGAME_ENTITY_DESTROYING, back to
// its pool.
//
// This form draws no frames yet: it keeps the status and where it was
// shown (19 units above the given y), so the rules can be followed with no
// atlas and no renderer.

#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "kv/ol/vor/kelvar/display/KvHubKey.h"

namespace gridvale::display {

class StatusAnim : public ::core::Object, public ntrfaces::IPooledObj {
public:
    static constexpr int hide_y = 20;
    static constexpr int PLAIN_MS = 1300;
    static constexpr int FX1_MS = 1700;

    bool Create(const ::core::RecordPtr& args) override;
    // Once per life; the last step hands it back to its pool.
    void Destroy();

    int statusType() const { return statusType_; }
    double x() const { return x_; }
    double y() const { return y_; }
    bool fx1() const { return fx1_; }
    bool live() const { return live_; }

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    int statusType_ = 0;
    double x_ = 0;
    double y_ = 0;
    bool fx1_ = false;
    bool live_ = false;
    kv::ol::vor::kelvar::display::KvHubKey hubKey_;
};

}  // namespace gridvale::display
