#pragma once
// The level object the game root builds, once per level load or resume,
// with the level id. Before the base set-up it fills the records of the
// levels made in code: the test level 99 (a fixed record, and turn atoms
// and a wave display set a second later), the endless level 77 and the
// assault level 78 (one lineage drawn from the assault list three times,
// a random stage and protectee; 78 also its first enemy), and the staged
// level 66 (a fixed record, casters and nine enemies); a puzzle level gets
// its puzzle flags. Its mode hook sets the mode flags after the per-level
// reset and starts the tutorial conductor on tutorial levels, which are
// handed to the conductor at LEVEL_BEGIN instead of the base set-up.
//
// `onBuild` lets a test see each build or make one fail (a throw fails it).
//
// This folder's namespace is `gridvale::core`: code inside `gridvale` that
// includes this header names the foundation's types as `::core::`.

#include <functional>

#include "gridvale/core/LevelFoundation.h"

namespace gridvale::core {

class PlayableLevel : public LevelFoundation {
public:
    explicit PlayableLevel(int levelId);

    void setupListeners() override;
    void setupTestbed() override;
    void setupTutorial();
    void preSetupTutorial();
    void preSetupEndlessMode();
    void preSetupAssaultMode();
    void preSetupPuzzle();
    void prepareEndlessMode();
    void prepareAssaultMode();
    void generate();
    void generateStaged();

    static bool isTutorialLevel(int levelId);
    // Runs at every build with the level id (tests); a throw fails the build.
    static inline std::function<void(int)> onBuild;

private:
    // Writes the prepared fields into the level's record.
    static void writeRecord(int levelId, const ::core::RecordPtr& prepared, bool trace = false);
    // One lineage of the assault list (never its last), three times.
    static ::core::ListPtr drawShuffleLineages();
};

}  // namespace gridvale::core
