#pragma once
// The first tutorial (level 98): placing, matching into warders, the
// megaspeck, the storage slot and action points, on a board of nine specks
// and a rock with a yellow speck in hand. Twenty-nine steps; no step action.
// Every placement it asks for is fixed by the step before it, so the board
// plays out the same way every time; from the last step on the player plays
// freely until the full turn meter clears the level.
//
// Static only. `script` is the conductor's entry; the lists are built on
// first use, the step map on the first `get_shim`, and both are kept.

#include <memory>

#include "core/Value.h"
#include "gridvale/data/TutScript.h"

namespace gridvale::data {

class TutLv1Data {
public:
    TutLv1Data() = delete;

    static const std::shared_ptr<TutScript>& script();
    static const std::shared_ptr<const TutScript::StepMap>& get_shim() { return script()->get_shim(); }
    static core::ListPtr units();
    static core::ListPtr enemies();
    static core::ListPtr protectees();
    // Hides the tile cursor one second after the start.
    static void preExecution();

private:
    static TutScript::StepMap build();
};

}  // namespace gridvale::data
