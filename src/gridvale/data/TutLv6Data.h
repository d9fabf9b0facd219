#pragma once
// The explanation of the shadow stages (level 301, at every start), sixteen pages, three with an animation and three over the turn-meter pallet's controls; its closing step begins the level and stores nothing.
// It places nothing and asks for no move: each page ends at a tap once its
// prompt shows. The closing action leaves tutorial mode, begins the level
// (one `LEVEL_BEGIN`) and ends the tutorial.
//
// Static only. `script` is the conductor's entry; the step map is built on
// the first `get_shim` and kept.

#include <memory>

#include "core/Value.h"
#include "gridvale/data/TutScript.h"

namespace gridvale::data {

class TutLv6Data {
public:
    TutLv6Data() = delete;

    static const std::shared_ptr<TutScript>& script();
    static const std::shared_ptr<const TutScript::StepMap>& get_shim() { return script()->get_shim(); }
    // The turn-meter pallet shows under the cover (page 4).
    static void forcePalletShow();
    static void finishShadowTutorial();

private:
    static TutScript::StepMap build();
};

}  // namespace gridvale::data
