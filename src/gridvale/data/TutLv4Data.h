#pragma once
// The explanation of endless mode (level 77), seven pages; its closing step begins the game and marks the mode explained ("ex_endmode").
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

class TutLv4Data {
public:
    TutLv4Data() = delete;

    static const std::shared_ptr<TutScript>& script();
    static const std::shared_ptr<const TutScript::StepMap>& get_shim() { return script()->get_shim(); }

    static void finishEndlessTutorial();

private:
    static TutScript::StepMap build();
};

}  // namespace gridvale::data
