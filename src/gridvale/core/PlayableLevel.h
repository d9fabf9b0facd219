#pragma once
// One level being set up: made with the level id, it makes that level the
// running one (`LiveData.current_level`). When the game root holds an
// unfinished level, the set-up rebuilds it from that record instead of a
// fresh board.
//
// Least form, until the turn engine's level set-up is built: it records the
// id and builds no board. `onBuild` lets a test see each build or make one
// fail.
//
// This folder's namespace is `gridvale::core`: code inside `gridvale` that
// includes this header names the foundation's types as `::core::`.

#include <functional>

#include "core/Object.h"

namespace gridvale::core {

class PlayableLevel : public ::core::Object {
public:
    explicit PlayableLevel(int levelId);
    int levelId() const { return levelId_; }

    // Runs at every build with the level id (tests); a throw fails the build.
    static inline std::function<void(int)> onBuild;

private:
    int levelId_;
};

}  // namespace gridvale::core
