#pragma once
// The picture of a stock item won during a level: it pops up where it was
// won, may drift sideways while it grows, waits, flies to the stock button
// and shrinks away there. It comes from its pool (`PLMidGameLootAward`):
// `Create` with `x`, `y`, `kind`, `withText` and `flyOutX` lists it in
// `LiveData.activeMidGameLootAwards`, announces it to the layer
// "ovrallgame", plays "common_stockitem_awarded" and starts its stages 200
// ms later: pop-in (750 ms), wait (1000 ms with caption, 500 without),
// flight (700 ms) to (286, 448) shifted by the layout variant, shrink
// (500 ms). The picture is "ui/stock/awards[wt]/<kind>", with "_<stage>"
// for kind 2 and "_exp" for kind 3 on a shadow level.
//
// `Destroy` runs once per life: it drops the pending stage timers and
// tweens (an award destroyed during its start or its wait never resumes),
// leaves the list (an award not in it leaves nothing), lets the layer go,
// disposes the image and goes back to its pool once. A reused award sets
// its texture again and is drawn exactly like a new one.

#include "core/Value.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "kv/ol/vor/kelvar/display/Kvimg.h"

namespace gridvale::display::indicative {

class MidGameLootAward : public kv::ol::vor::kelvar::display::Kvimg, public ntrfaces::IPooledObj {
public:
    static constexpr int START_MS = 200;
    static constexpr int POP_MS = 750;
    static constexpr int DRIFT_MS = 700;
    static constexpr int FLY_MS = 700;
    static constexpr int SHRINK_MS = 500;
    static constexpr int TARGET_X = 286;
    static constexpr int TARGET_Y = 448;

    MidGameLootAward();

    bool Create(const ::core::RecordPtr& args) override;
    void anim_1();
    void anim_2();
    void anim_3();
    void anim_4();
    void Destroy() override;

    static int get_stockBtnExtraX();
    static int get_menuAreaExtraY();
    // The frame name under "ui/" of an award.
    static std::string frameOf(int kind, bool withText);

    int waitTime() const { return waitTime_; }
    int flyOutX() const { return flyOutX_; }
    bool live() const { return live_; }

private:
    int waitTime_ = 500;
    int flyOutX_ = 0;
    bool live_ = false;
};

}  // namespace gridvale::display::indicative
