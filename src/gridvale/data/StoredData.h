#pragma once
// The player's profile. So far only what the live state's resets ask of it,
// answering a new profile's values without storage: `init` loads nothing,
// both mute settings are off, every colour slot holds its default 0 and the
// creation counters count in memory from 0. The save store and the
// profile's keys replace the inside of this class.

#include <string>

namespace gridvale::data {

class StoredData {
public:
    StoredData() = delete;

    // Loads the profile and brings it up to date.
    static void init();
    static bool isSfxMuted();
    static bool isMusicMuted();
    // Copies the stored colour modifications of slots 1 to 6 into the live
    // state's "colmod_1".."colmod_6".
    static void defaultAllColMods();

    // The creation counters: specks of a kind by abbreviation, mega specks
    // and anti specks made (held in memory until the profile is stored).
    static void increaseNum_createdUnit(const std::string& abbr);
    static void increaseNum_usedMegaspecks();
    static void increaseNum_usedVoids();
    static int getNum_createdUnit(const std::string& abbr);
    static int getNum_usedMegaspecks();
    static int getNum_usedVoids();
    static void resetCounters();
};

}  // namespace gridvale::data
