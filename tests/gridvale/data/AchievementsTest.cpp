/*
 * Pins down the achievement table and the Play Games map keyed by its ids. The first two tests
 * read the table only: one checks how each id derives from its name, the other the order of names
 * and the lookup by name. The last test works on static state, the map and its initialized flag,
 * so it clears both before its first lookup.
 */
#include "gridvale/data/Achievements.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

#include "gridvale/data/GPlayGamesData.h"

namespace gridvale::data {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST(Achievements, IdsAreTheLowerCaseNamesButForFourteen) {
    // Names whose id is not simply the name in lower case. FIRSTOCC_USE_MS would give
    // firstocc_use_ms, yet its id is firstocc_usems; FIRSTOCC_AM_WAVE30 even changes its number,
    // to 35.
    const std::map<std::string_view, std::string_view> exceptions{
        {"CLEARLV_1", "complv_1"},
        {"FIRSTOCC_USE_MS", "firstocc_usems"},
        {"FIRSTOCC_USE_VOID", "firstocc_usevoid"},
        {"FIRSTOCC_USE_STOCKITEM", "firstocc_usestckitm"},
        {"FIRSTOCC_CHICKENDEATH", "firstocc_killbychick"},
        {"FIRSTOCC_CREDS", "firstocc_seecreds"},
        {"FIRSTOCC_CREDSTREE", "firstocc_seecredstree"},
        {"FIRSTOCC_DONORS", "firstocc_seedonors"},
        {"FIRSTOCC_AM_WAVE5", "firstocc_am_wv5"},
        {"FIRSTOCC_AM_WAVE10", "firstocc_am_wv10"},
        {"FIRSTOCC_AM_WAVE20", "firstocc_am_wv20"},
        {"FIRSTOCC_AM_WAVE30", "firstocc_am_wv35"},
        {"FIRSTOCC_AM_WAVE40", "firstocc_am_wv40"},
        {"FIRSTOCC_AM_WAVE50", "firstocc_am_wv50"},
    };
    ASSERT_EQ(Achievements::all().size(), 65u);
    std::set<std::string_view> ids;
    for (const Achievements::Entry& e : Achievements::all()) {
        auto it = exceptions.find(e.name);
        EXPECT_EQ(e.id, it == exceptions.end() ? lower(e.name) : std::string(it->second)) << e.name;
        ids.insert(e.id);
    }
    // A set drops duplicates, so a size equal to the entry count proves that no two achievements
    // share an id.
    EXPECT_EQ(ids.size(), 65u);
    EXPECT_STREQ(Achievements::FIRSTOCC_AM_WAVE30, "firstocc_am_wv35");
}

TEST(Achievements, DeclarationOrderAndLookupByName) {
    const std::vector<std::string_view> names = Achievements::names();
    // Three more than the 65 entries, since names also lists the delay settings, which are not
    // achievements. One of them reads as the number 2000 below, so a lookup by name does not
    // always give text.
    ASSERT_EQ(names.size(), 68u);
    EXPECT_EQ(names[0], "delay_getunit");
    EXPECT_EQ(names[2], "delay_lvcompscrn_extra");
    EXPECT_EQ(names[3], "TUT_1");
    EXPECT_EQ(names[17], "CLEARLV_1");
    EXPECT_EQ(names[28], "FIRSTGET_WRL");
    EXPECT_EQ(names.back(), "FIRSTOCC_250_VOIDS");

    EXPECT_EQ(Achievements::byName("FIRSTOCC_100_MGI"), core::Value("firstocc_100_mgi"));
    EXPECT_EQ(Achievements::byName("delay_lvcompscrn"), core::Value(2000));
    // Names built for kinds without a hundred-specks achievement yield nothing.
    for (const char* abbr : {"WRL", "MSK", "ASN", "ALC", "WAR", "WDR"})
        EXPECT_TRUE(Achievements::byName(std::string("FIRSTOCC_100_") + abbr).isNull()) << abbr;
    for (const char* abbr : {"MGI", "SNP", "BNT", "SCI", "PLD", "PLG"})
        EXPECT_EQ(Achievements::byName(std::string("FIRSTOCC_100_") + abbr).asText(),
                  "firstocc_100_" + lower(abbr));
    EXPECT_TRUE(Achievements::byName("tut_1").isNull());  // ids are not names
    EXPECT_TRUE(Achievements::byName("").isNull());
}

TEST(GPlayGamesData, NamesAllButTwoAchievementsAndAnswersNothing) {
    GPlayGamesData::isInitialized = false;
    GPlayGamesData::achievementMap.clear();
    EXPECT_FALSE(GPlayGamesData::grab("complv_1"));  // builds the map first
    EXPECT_TRUE(GPlayGamesData::isInitialized);
    // The 65 entries less the two checked next.
    EXPECT_EQ(GPlayGamesData::achievementMap.size(), 63u);
    EXPECT_FALSE(GPlayGamesData::achievementMap.count("firstget_tier6"));
    EXPECT_FALSE(GPlayGamesData::achievementMap.count("firstocc_em_300k"));
    EXPECT_TRUE(GPlayGamesData::achievementMap.count("firstocc_em_150k"));
    // Known ids answer false just as the unknown one below does, so the result cannot tell them
    // apart.
    for (const Achievements::Entry& e : Achievements::all()) EXPECT_FALSE(GPlayGamesData::grab(std::string(e.id)));
    EXPECT_FALSE(GPlayGamesData::grab("no_such_id"));
    // Removing one key leaves a mark: 63 becomes 62, and an init that rebuilt the map would bring
    // it back to 63.
    GPlayGamesData::achievementMap.erase("tut_1");
    GPlayGamesData::init();  // a second init changes nothing
    EXPECT_EQ(GPlayGamesData::achievementMap.size(), 62u);
}

}  // namespace
}  // namespace gridvale::data
