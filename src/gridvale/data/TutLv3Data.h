#pragma once
// The third tutorial (level 96): the anti speck over the cactus, the stock
// menu's megaspeck healing the queen, waves and the wave indicator, a
// bandit prophet (a caster) appearing, healing the orc and hiding again,
// status effects, the warlord blinding the orc, a medusa freezing the VIP,
// and an open fight over the waves. Sixty-seven steps; fourteen step
// actions, one of them (closing the information overlay) at two steps.
//
// Static only. `script` is the conductor's entry; the lists are built on
// first use, the step map on the first `get_shim`, and both are kept. The
// three delaying actions act under the conductor's run, so an ended
// tutorial's anti speck, wave indicator or medusa never comes.

#include <memory>

#include "core/Value.h"
#include "gridvale/data/TutScript.h"

namespace gridvale::data {

class TutLv3Data {
public:
    TutLv3Data() = delete;

    static const std::shared_ptr<TutScript>& script();
    static const std::shared_ptr<const TutScript::StepMap>& get_shim() { return script()->get_shim(); }
    static core::ListPtr units();
    static core::ListPtr enemies();
    static core::ListPtr protectees();
    // Wave 1, and the tile cursor hidden 100 ms after the start.
    static void preExecution();

    // --- Step actions ------------------------------------------------------------
    static void issueAntiSpeckLater();  // 1100 ms
    // The speck in hand becomes an anti speck; with none in hand (a turn
    // running) nothing happens but a trace line.
    static void issueAntiSpeckNow();
    static void showWavesIndicatorLater();  // 1000 ms
    static void showWavesIndicatorNow();
    static void spawnBanditProphet();
    static void enableFullInteraction();
    static void disableFullInteraction();
    static void closeInfoOverlay();
    static void enableEntityInteraction();
    static void grantTurnAtoms();     // +80, capped by the gauge
    static void spawnMedusaLater();   // 1500 ms
    static void spawnMedusaNow();     // column 3, 1 hit point, turn count 1
    // Open play; the caster loses 4 hit points (none on the board: the
    // flags only, and a trace line).
    static void beginFinalBattle();

private:
    static TutScript::StepMap build();
};

}  // namespace gridvale::data
