#pragma once
// The single yes/no pop-up that asks whether to leave (the game, from the
// main menu, or the tutorial). While it is open LiveData::dismisserpop_shown
// is set.
//
// Least form, until the pop-up is built: `spawn` sets the flag and logs;
// `close` (its "no") clears it.

namespace gridvale::uui::midgame {

class UIDismisserPop {
public:
    UIDismisserPop() = delete;
    static void spawn(bool fromMainMenu = false);
    static void close();
    static inline int spawned = 0;
};

}  // namespace gridvale::uui::midgame
