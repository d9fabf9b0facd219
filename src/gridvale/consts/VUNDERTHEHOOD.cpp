#include "gridvale/consts/VUNDERTHEHOOD.h"

#include "gridvale/util/GameSettings.h"

namespace gridvale::consts {

// Read once, from where every installation setting is read.
const std::string& VUNDERTHEHOOD::leaderboard_url() {
    static const std::string value = util::GameSettings::get(util::GameSettings::leaderboard_url).value_or("");
    return value;
}

const std::string& VUNDERTHEHOOD::leaderboard_key() {
    static const std::string value = util::GameSettings::get(util::GameSettings::leaderboard_key).value_or("");
    return value;
}

}  // namespace gridvale::consts
