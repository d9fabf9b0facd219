#pragma once
// The second tutorial (level 97): the VIP (a princess), an orc walking in,
// turn counts, the orc's strike, two attacks of a viking that then turns
// into a rock, a rock issued to match three obstacles into a blue lineage
// lock, nine free placements with a bandit arriving before the last, and an
// open fight that clears the level once the orc and the bandit are dead.
// Fifty-five steps; six of them carry a step action.
//
// Static only. `script` is the conductor's entry; the lists are built on
// first use, the step map on the first `get_shim`, and both are kept. The
// step actions are public so that they can be exercised alone; the two that
// act later do so under the conductor's run, so an ended tutorial's delayed
// action does nothing.

#include <memory>

#include "core/Value.h"
#include "gridvale/data/TutScript.h"

namespace gridvale::data {

class TutLv2Data {
public:
    TutLv2Data() = delete;

    static const std::shared_ptr<TutScript>& script();
    static const std::shared_ptr<const TutScript::StepMap>& get_shim() { return script()->get_shim(); }
    static core::ListPtr units();
    static core::ListPtr enemies();
    static core::ListPtr protectees();
    // Hides the tile cursor one second after the start.
    static void preExecution();

    // --- Step actions ------------------------------------------------------------
    // Leaves exactly one placed orc, in column 2 with turn count 2.
    static void orcFailsafe();
    static void closeInfoOverlay();
    static void grantTurnAtomsLater();  // +40 turn atoms, 800 ms later
    static void grantTurnAtomsNow();
    static void forceBoonLineage();  // the next lineage lock is blue
    static void spawnBandit();       // and 100 ms later the next speck is green
    static void forceNextRangedSpeck();
    static void beginFinalBattle();

private:
    static TutScript::StepMap build();
};

}  // namespace gridvale::data
