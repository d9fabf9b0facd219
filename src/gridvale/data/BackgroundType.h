#pragma once
// The background (stage) ids of the level records, an enumeration over
// plain integers: 1 to 6 name a stage with its map image "maps/<id>", its
// loading tile "tiles/<id>" and its two obstacle kinds; 0 has none of them.

namespace gridvale::data {

class BackgroundType {
public:
    BackgroundType() = delete;
    static constexpr int DEBUG = 0;
    static constexpr int GRASSLAND = 1;
    static constexpr int ICELAND = 2;
    static constexpr int VOLCANO = 3;
    static constexpr int DESERT = 4;
    static constexpr int INDUSTRIAL = 5;
    static constexpr int TEMPLE = 6;

    static constexpr int fromInt(int value) { return value; }
    static constexpr int toInt(int value) { return value; }
};

}  // namespace gridvale::data
