#pragma once
// The "+n" that pops up where a gain was earned, flies to its meter and
// lands there: turn atoms into the gauge, points into the score in endless
// mode, line actions into their count on shadow levels. It comes from its
// pool (`PLGlbTrnNumAnim`): `Create` with `x`, `y` and `amnt` lists it in
// `LiveData.activeGlbTrnNumAnims`, announces it to the layer "ovrallgame"
// and runs its stages, each started by the end of the one before: the
// pop-in from scale 0.05 with an elastic curve whose strength grows with
// the amount (`anim_1`), the flight to the meter (`anim_2`), the shrink
// (`anim_4`) and the landing (`finalize`), which counts only while the
// level is in active play.
//
// While it flies its amount still counts for the level (`toScore`, 0 once
// destroyed): a capture of the level adds it, a restore lands it first
// (`finalizeThenDestroy`, without sound and whatever the play state).
// `Destroy` ends the number's use once per life and always takes it out of
// the list (so the reset's "destroy the first until empty" ends); it
// cancels the stage tweens, lets the layer go and hands it back to its
// pool without disposing the image, which the next use reuses.

#include <array>
#include <string>

#include "core/Value.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"

namespace gridvale::display::indicative {

class GlbTrnNumAnim : public kv::ol::vor::kelvar::display::KvImage, public ntrfaces::IPooledObj {
public:
    static constexpr int fly_speed = 300;
    static constexpr int exp_fly_speed = 660;
    static constexpr int exp_fly_speed_end = 220;
    static constexpr int in_y = -20;
    static constexpr int exaggerated_ms = 900;

    GlbTrnNumAnim();

    bool Create(const ::core::RecordPtr& args) override;
    void anim_1();
    void anim_2();
    // The flight of anim_2; nothing starts it.
    void anim_3() { anim_2(); }
    void anim_4();
    void finalize();
    void finalizeThenDestroy();
    void Destroy() override;

    int get_toScore() const { return isDestroying_ ? 0 : amnt_; }
    int get_targ_x() const;
    static int get_targ_y();
    // The pop-in intensity (0 to 4) of an amount in the current mode.
    static int intensityOf(int amnt);
    // The frame name under "ui/" of an amount in the current mode.
    static std::string frameOf(int amnt);
    // What the numbers in flight still add to the gauge (their toScore).
    static int scoreInFlight();

    int amnt() const { return amnt_; }
    bool isDestroying() const { return isDestroying_; }
    const std::array<std::string, 5>& intens_trns() const { return intens_trns_; }
    const std::array<int, 5>& intens_times() const { return intens_times_; }

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    // The amount lands: line actions (with `withSound`, their sound), points or atoms.
    void land(bool withSound);

    int amnt_ = 0;
    bool isDestroying_ = true;
    std::array<std::string, 5> intens_trns_;
    std::array<int, 5> intens_times_{};
};

}  // namespace gridvale::display::indicative
