#pragma once
// The player's profile: campaign progress and stars, the second campaign's
// stars, the stock of support items, the top scores of the endless and
// assault modes, the settings and one-time flags, the achievement record and
// its counters. It keeps nothing in memory: every value lives under its key
// of the save store (util::DataStore) and every change is written at once.
// All operations are static and report no errors.
//
// Stored values are outside input, so every read checks what it finds: a
// value of another kind than the key holds reads as the key's default, and
// values used as indices or counts must lie in their range or read as 0
// (campaign stars 0-6 with a missing element meaning locked, second-campaign
// records -1..6, the last level-select tab 0-3, stock counts and counters
// from 0, the music rotation 0-2, colour tints 0..0xFFFFFF, tutorial entries
// 0-2). Lists are read in their normal shape: the campaign's stars at most 36
// elements, the stock 4 counts, each top-score list 5 numbers, the tutorials
// 3 entries. A value that a read cannot take (of another kind, out of its
// range, a list with such elements) is logged on one line naming the key and
// what it holds, once for each value a key is found holding between two
// start-ups (`init`), however often it is read. The start-up reads every
// value the store holds for the profile, so each one that cannot be taken
// is named then, not only when a screen or a turn first reads it.
//
// Sounds are played through `sfxPlayerPlay` (the sound-effect player's play)
// and achievements reported through ext::GameCenterConductor.
//
// Sections: 1. start-up, 2. level progress and stars, 3. stock, scores and
// settings, 4. achievement bookkeeping, 5. the donor list.

#include <functional>
#include <string>

#include "core/Callback.h"
#include "core/Value.h"

namespace gridvale::data {

class StoredData {
public:
    StoredData() = delete;

    // The data version this program writes under "ds_ver".
    static constexpr const char* datastore_version = "1.1.1";
    // The sound-effect player's play(effect), set by the audio player;
    // nothing plays while it is empty.
    static inline std::function<void(const std::string& effect)> sfxPlayerPlay;

    // --- 1. Start-up ----------------------------------------------------------
    // The data-version check, the unlock-chain repair and the stock's default;
    // forgets the values already logged as unreadable, then reads every
    // stored value of the profile (storing nothing), naming each one that
    // cannot be taken.
    static void init();

    // --- 2. Level progress and stars -------------------------------------------
    // The campaign's stars, element i for level i + 1 (null: locked); [0]
    // when nothing is stored (not stored by the read).
    static core::ListPtr getStarsAwarded();
    // Half stars of campaign level 1-36; 0 when locked or outside.
    static int getLevelData_starsAwarded(int level);
    // Records a cleared campaign level and unlocks the next one (and the one
    // after a puzzle level).
    static void setLevelCompleted(int level, bool storeStars, int stars);
    // Unlocks the level after each level that holds stars (and the one after
    // a puzzle level); stores the list only when something changed.
    static void assertLegalLevelsData();
    static bool hasUnlockedAllLevels();
    static void cheat_unlockAllLevels();
    static void setRegularGameBeaten();
    static bool regularGameBeenBeaten();

    // -1 locked, 0 unlocked, 1-6 best result of a second-campaign level.
    static int getExpLvStarData_translatedLvNum(int id);
    static int getExpLvStarData_untranslatedLvNum(bool isNormal, int n);
    // The 20 values of one variant, ids 201-220 (normal) or 301-320.
    static core::ListPtr getExpLvStars(bool isNormal);
    static void setExpLvStars(int id, int stars);
    static void setExpGameBeaten();
    static bool expGameBeenBeaten();

    static int getLastLvSelTab();
    static void setLastLvSelTab(int tab);
    static void setLastLvSelTabBasedOnCurrLv();

    // --- 3. Stock, scores and settings -----------------------------------------
    // The 4 stock counts: the tutorial's own in tutorial mode.
    static core::ListPtr getStockItemsCount();
    static int getStockItemCount(int kind);
    // Adds `amount` to the count of kind 0-3, never below 0; in tutorial mode
    // to the tutorial's list only.
    static void alterStockItemCount(int kind, int amount = 1);

    // "endless": the endless list; any other mode the assault list.
    static core::ListPtr getTopScores(const core::Value& mode);
    static void submitTopScore(int score);
    static void submitAssaultTopScore(double score);

    static bool isSfxMuted();
    static void setSfxMuted(bool muted);
    static bool isMusicMuted();
    static void setMusicMuted(bool muted);
    static bool get_wasMidTut();
    static bool set_wasMidTut(bool value);
    static bool get_lastExpLvSelMode_isNormal();
    static bool set_lastExpLvSelMode_isNormal(bool value);
    static bool endlessModeExplained();
    static void setEndlessModeExplained(bool explained);
    static bool assaultModeExplained();
    static void setAssaultModeExplained(bool explained);
    static bool seenIntroCS();
    static void setSeenIntroCS();
    // Three entries: 0 not done, 1 done; entry 2 holds 2 once skipped.
    static core::ListPtr getTutorialsDone();
    static void setTutorialDone(int index, bool done);
    static void skippedTutorial();
    static bool tutorialsExplained();
    // The gameplay track to play (0-2); the next call gives the next one.
    static int getNextBgm();
    static int getColMod(int n);
    static void setColMod(int n, int value = 0);
    static void defaultColMod(int n);
    // Copies every lineage's stored tint (1 to 8) into the live state.
    static void defaultAllColMods();

    // --- 4. Achievement bookkeeping --------------------------------------------
    static bool hasAlreadyEarnedAchievement(const std::string& id);
    static void setAchievementEarned(const std::string& id);
    static void clearLocalAchievements();
    static int getNum_merges();
    static int getNum_usedMegaspecks();
    static int getNum_usedVoids();
    static int getNum_createdUnit(const std::string& abbr);
    static void increaseNum_merges();
    static void increaseNum_usedMegaspecks();
    static void increaseNum_usedVoids();
    static void increaseNum_createdUnit(const std::string& abbr);
    static void checkPostLvWinAchievements();
    static void checkFirstOccAchievements();
    static void earnRetroactiveAchievements();

    // --- 5. The donor list ------------------------------------------------------
    // Fetches the donor list; `callback` gets one list (DonorList).
    static void getTopDonators(int limit, const core::Callback& callback);
};

}  // namespace gridvale::data
