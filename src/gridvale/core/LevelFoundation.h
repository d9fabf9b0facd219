#pragma once
// The level object: one is built at every level load or resume, and it puts
// that level on the board as the level's mode asks. Its construction sets
// the running level, resets the per-level state, sets the stage (the stage
// map is told 1 ms later) and registers its three one-shot listeners:
// LEVEL_ABOUTTOBEGIN builds the starting board of the mode (puzzle,
// endless, assault, the staged level 66 or a normal level) or rebuilds it
// from the unfinished-level record the game root holds; LEVEL_BEGIN issues
// the first speck (the stored one on a resume), starts the music and stores
// the first unfinished-level record of a new level; LEVEL_CLEARPREVIOUS
// drops the last listener. Each handler removes its own listener first.
//
// The construction is two-step so that the mode hooks of a subclass run:
// the subclass prepares its level records, then calls `construct`, which
// runs `setupTestbed` and `setupListeners` as the subclass overrides them.
//
// A resume trusts the record's check (the store's reader refuses a damaged
// one); the staged level never resumes and always starts from its fixed
// board. The game root holds the current level object until the next load.
//
// This folder's namespace is `gridvale::core`: code inside `gridvale` that
// includes this header names the foundation's types as `::core::`.

#include "core/Object.h"
#include "core/Value.h"

namespace gridvale::core {

class LevelFoundation : public ::core::Object {
public:
    explicit LevelFoundation(int levelId);
    ~LevelFoundation() override;
    int levelId() const { return levelId_; }

    int forcedFirstUnitKind = -1;
    int forcedFirstUnitX = -1;
    int forcedFirstUnitY = -1;

    virtual void setupListeners();
    virtual void setupTestbed() {}
    void setupCore(int stage);
    void setupLevel();
    void setupNormalLevel();
    void setupEndlessLevel();
    void setupAssaultLevel();
    void setupPuzzleLevel();
    void setupStagedLevel();
    void beginLevel();
    void clearLevel();

    // The record being resumed (the game root's), or nullptr.
    static ::core::RecordPtr resumeRecord();

protected:
    // Steps of the construction after a subclass prepared its records.
    void construct();

private:
    void resumeLevel(const ::core::RecordPtr& record);
    int levelId_;
};

}  // namespace gridvale::core
