#pragma once
// The map from an achievement id to the id an outside play-games service
// knows it by, for the play-games adapter. This game has no such service on
// its platform and no service ids: the map names the 63 achievements the
// service would list (all but "firstget_tier6" and "firstocc_em_300k"), each
// without a service id, so `grab` answers nothing for every id.

#include <map>
#include <optional>
#include <string>

namespace gridvale::data {

class GPlayGamesData {
public:
    GPlayGamesData() = delete;

    static inline bool isInitialized = false;
    static inline std::map<std::string, std::optional<std::string>> achievementMap;

    // Builds the map once.
    static void init();
    // The service's id of an achievement, or nothing.
    static std::optional<std::string> grab(const std::string& id);
};

}  // namespace gridvale::data
