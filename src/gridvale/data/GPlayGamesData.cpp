/*
 * Fills the id map on the first lookup and answers from it; the flag is set last, and later calls
 * to `init` then return at once.
 */
#include "gridvale/data/GPlayGamesData.h"

#include "gridvale/data/Achievements.h"

namespace gridvale::data {

void GPlayGamesData::init() {
    if (isInitialized) return;
    achievementMap.clear();
    for (const Achievements::Entry& e : Achievements::all()) {
        if (e.id == Achievements::FIRSTGET_TIER6 || e.id == Achievements::FIRSTOCC_EM_300K) continue;
        achievementMap.emplace(std::string(e.id), std::nullopt);
    }
    isInitialized = true;
}

std::optional<std::string> GPlayGamesData::grab(const std::string& id) {
    if (!isInitialized) init();
    auto it = achievementMap.find(id);
    // An unknown id and a known one without a service id give the same answer.
    if (it == achievementMap.end()) return std::nullopt;
    return it->second;
}

}  // namespace gridvale::data
