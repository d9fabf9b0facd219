#include "gridvale/ext/GameCenterConductor.h"

namespace gridvale::ext {

void GameCenterConductor::earnAchievement(const std::string&, int) {}

}  // namespace gridvale::ext
