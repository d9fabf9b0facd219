#include "gridvale/consts/VUNDERTHEHOOD.h"

#include <cstdlib>

namespace gridvale::consts {

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

const std::string& VUNDERTHEHOOD::leaderboard_url() {
    static const std::string value = setting("GRIDVALE_DONORS_URL");
    return value;
}

const std::string& VUNDERTHEHOOD::leaderboard_key() {
    static const std::string value = setting("GRIDVALE_DONORS_KEY");
    return value;
}

}  // namespace gridvale::consts
