#pragma once
// The live state of the running level. For now only the fields the content
// queries read; the rest of the level state joins this class later.

#include <vector>

namespace gridvale::data {

class LiveData {
public:
    LiveData() = delete;

    static bool tutorial_mode;
    static bool endless_mode;
    static bool assault_mode;
    // Id of the running level; above 300 is a shadow level.
    static int current_level;
    // Stage (1-6) of the running level; picks the obstacle kinds.
    static int current_stage;
    // Kind ids of levels 1-5 active in the running level, one entry per
    // lineage of the level in the level's order (entries may repeat).
    static std::vector<int> lv1Units;
    static std::vector<int> lv2Units;
    static std::vector<int> lv3Units;
    static std::vector<int> lv4Units;
    static std::vector<int> lv5Units;
};

}  // namespace gridvale::data
