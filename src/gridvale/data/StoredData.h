#pragma once
// The player's profile. So far only what the live state's resets ask of it,
// answering a new profile's values without storage: `init` loads nothing,
// both mute settings are off and every colour slot holds its default 0. The
// save store and the profile's keys replace the inside of this class.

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
};

}  // namespace gridvale::data
