#pragma once
// The game's achievements: one text constant per achievement, whose value is
// the id the profile records and the achievement adapter reports, and the
// three report delays in milliseconds. Each id is its constant's name in
// lower case, but for fourteen whose ids differ (CLEARLV_1 is "complv_1",
// the wave-30 assault achievement is "firstocc_am_wv35", ...).
//
// Constants can also be looked up by their name as text (the profile builds
// "FIRSTOCC_100_" + a speck kind's abbreviation); a name that is not a
// constant yields null.

#include <string_view>
#include <vector>

#include "core/Value.h"

// Name and id of every achievement, in declaration order.
#define GRIDVALE_ACHIEVEMENTS(X)                       \
    X(TUT_1, "tut_1")                                  \
    X(TUT_2, "tut_2")                                  \
    X(TUT_3, "tut_3")                                  \
    X(FIRSTPLAY_EM, "firstplay_em")                    \
    X(FIRSTPLAY_AM, "firstplay_am")                    \
    X(THREESTAR_3, "threestar_3")                      \
    X(THREESTAR_10, "threestar_10")                    \
    X(THREESTAR_20, "threestar_20")                    \
    X(THREESTAR_PG1, "threestar_pg1")                  \
    X(THREESTAR_PG2, "threestar_pg2")                  \
    X(THREESTAR_PG3, "threestar_pg3")                  \
    X(THREESTAR_PG4, "threestar_pg4")                  \
    X(THREESTAR_ALL, "threestar_all")                  \
    X(UNLOCKED_ALLLVS, "unlocked_alllvs")              \
    X(CLEARLV_1, "complv_1")                           \
    X(FIRSTWIN_PZMD, "firstwin_pzmd")                  \
    X(FIRSTOCC_UNIT, "firstocc_unit")                  \
    X(FIRSTOCC_50UNITS, "firstocc_50units")            \
    X(FIRSTOCC_100UNITS, "firstocc_100units")          \
    X(FIRSTOCC_500UNITS, "firstocc_500units")          \
    X(FIRSTOCC_1000UNITS, "firstocc_1000units")        \
    X(FIRSTOCC_5000UNITS, "firstocc_5000units")        \
    X(FIRSTOCC_USE_MS, "firstocc_usems")               \
    X(FIRSTOCC_USE_VOID, "firstocc_usevoid")           \
    X(FIRSTOCC_USE_STOCKITEM, "firstocc_usestckitm")   \
    X(FIRSTGET_WRL, "firstget_wrl")                    \
    X(FIRSTGET_MSK, "firstget_msk")                    \
    X(FIRSTGET_ASN, "firstget_asn")                    \
    X(FIRSTGET_ALC, "firstget_alc")                    \
    X(FIRSTGET_WAR, "firstget_war")                    \
    X(FIRSTGET_WDR, "firstget_wdr")                    \
    X(FIRSTGET_MGI, "firstget_mgi")                    \
    X(FIRSTGET_SNP, "firstget_snp")                    \
    X(FIRSTGET_BNT, "firstget_bnt")                    \
    X(FIRSTGET_SCI, "firstget_sci")                    \
    X(FIRSTGET_PLD, "firstget_pld")                    \
    X(FIRSTGET_PLG, "firstget_plg")                    \
    X(FIRSTGET_TIER6, "firstget_tier6")                \
    X(FIRSTOCC_CHICKEN, "firstocc_chicken")            \
    X(FIRSTOCC_CHICKENDEATH, "firstocc_killbychick")   \
    X(FIRSTOCC_CREDS, "firstocc_seecreds")             \
    X(FIRSTOCC_CREDSTREE, "firstocc_seecredstree")     \
    X(FIRSTOCC_DONORS, "firstocc_seedonors")           \
    X(FIRSTOCC_EM_10K, "firstocc_em_10k")              \
    X(FIRSTOCC_EM_50K, "firstocc_em_50k")              \
    X(FIRSTOCC_EM_100K, "firstocc_em_100k")            \
    X(FIRSTOCC_EM_150K, "firstocc_em_150k")            \
    X(FIRSTOCC_EM_200K, "firstocc_em_200k")            \
    X(FIRSTOCC_EM_300K, "firstocc_em_300k")            \
    X(FIRSTOCC_EM_400K, "firstocc_em_400k")            \
    X(FIRSTOCC_EM_500K, "firstocc_em_500k")            \
    X(FIRSTOCC_AM_WAVE5, "firstocc_am_wv5")            \
    X(FIRSTOCC_AM_WAVE10, "firstocc_am_wv10")          \
    X(FIRSTOCC_AM_WAVE20, "firstocc_am_wv20")          \
    X(FIRSTOCC_AM_WAVE30, "firstocc_am_wv35")          \
    X(FIRSTOCC_AM_WAVE40, "firstocc_am_wv40")          \
    X(FIRSTOCC_AM_WAVE50, "firstocc_am_wv50")          \
    X(FIRSTOCC_100_MGI, "firstocc_100_mgi")            \
    X(FIRSTOCC_100_SNP, "firstocc_100_snp")            \
    X(FIRSTOCC_100_BNT, "firstocc_100_bnt")            \
    X(FIRSTOCC_100_SCI, "firstocc_100_sci")            \
    X(FIRSTOCC_100_PLD, "firstocc_100_pld")            \
    X(FIRSTOCC_100_PLG, "firstocc_100_plg")            \
    X(FIRSTOCC_250_MSS, "firstocc_250_mss")            \
    X(FIRSTOCC_250_VOIDS, "firstocc_250_voids")

namespace gridvale::data {

class Achievements {
public:
    Achievements() = delete;

    static constexpr int delay_getunit = 800;
    static constexpr int delay_lvcompscrn = 2000;
    static constexpr int delay_lvcompscrn_extra = 3000;

#define GRIDVALE_ACHIEVEMENT_CONSTANT(name, id) static constexpr const char* name = id;
    GRIDVALE_ACHIEVEMENTS(GRIDVALE_ACHIEVEMENT_CONSTANT)
#undef GRIDVALE_ACHIEVEMENT_CONSTANT

    struct Entry {
        std::string_view name;
        std::string_view id;
    };
    // The achievements in declaration order.
    static const std::vector<Entry>& all();
    // Every constant's name in declaration order: the delays, then the achievements.
    static std::vector<std::string_view> names();
    // The constant named `name` (text for an achievement, int for a delay), or null.
    static core::Value byName(std::string_view name);
};

}  // namespace gridvale::data
