#pragma once
// The tutorial's conductor: ends a tutorial when its level is left
// (`tutorialCompleted`: the profile's mark of a tutorial in progress is
// cleared, the cover and panels go and the atlas "tut" is dropped) or
// skipped (`forceSkip`: the tutorial flags of the live state are cleared and
// the level begins).
//
// Least form, until the tutorial is built: the profile's mark, the atlas and
// the flags; there is no cover or panel to remove yet.

namespace gridvale::conductors {

class TutorialConductor {
public:
    TutorialConductor() = delete;
    static void tutorialCompleted();
    static void forceSkip();
    // Least forms until the tutorial's own conductor lands: the level hands
    // its tutorial over (init, begin) and the next issue may hide the
    // cursor; none of them does anything yet.
    static void initTutorial();
    static void beginTutorial();
    static void cursor_hide();
    // Calls of `tutorialCompleted` in this run (tests).
    static inline int completions = 0;
};

}  // namespace gridvale::conductors
