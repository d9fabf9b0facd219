#pragma once
// The story cut-scene player. `spawn(name)` plays the named scene over
// everything; the player records the intro scene as seen.
//
// Least form, until the player is built: `spawn` shows nothing and records
// the intro scene ("intro") as seen at once.

#include <string>

namespace gridvale::uui::scenes {

class CutScene {
public:
    CutScene() = delete;
    static void spawn(const std::string& name);
    // How many scenes were asked for this run.
    static inline int spawned = 0;
};

}  // namespace gridvale::uui::scenes
