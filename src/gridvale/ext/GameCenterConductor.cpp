/*
 * Hands each report straight to its observer when one is set; the delay is passed on, not waited
 * for.
 */
#include "gridvale/ext/GameCenterConductor.h"

namespace gridvale::ext {

void GameCenterConductor::earnAchievement(const std::string& id, int delayMs) {
    if (earnObserver) earnObserver(id, delayMs);
}

void GameCenterConductor::submitScore(const std::string& board, double score) {
    if (scoreObserver) scoreObserver(board, score);
}

}  // namespace gridvale::ext
