#pragma once
// The names of the game's query collections.

namespace gridvale::consts {

class QCollectionsGame {
public:
    static constexpr const char* ENTITY = "e";        // entities that name no collection of their own
    static constexpr const char* UNIT = "u";          // every speck
    static constexpr const char* BOARD_MEMBER = "bm"; // specks and protectees: what stands on a tile
    static constexpr const char* PROTECTEE = "p";
    static constexpr const char* ENEMY = "n";
    static constexpr const char* HURTFUL = "h";       // strikers
};

}  // namespace gridvale::consts
