// The game's headers come before this folder's own (its namespace is
// called "core").
#include "gridvale/data/LiveData.h"

#include "gridvale/core/PlayableLevel.h"

namespace gridvale::core {

PlayableLevel::PlayableLevel(int levelId) : levelId_(levelId) {
    if (onBuild) onBuild(levelId);
    data::LiveData::current_level = levelId;
}

}  // namespace gridvale::core
