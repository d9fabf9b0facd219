#pragma once
// What an action's striker is aimed at: the `type` field of an action record.

namespace gridvale::data {

class ActionTypes {
public:
    ActionTypes() = delete;
    static constexpr int TARGETS_ENEMY = 0;
    static constexpr int TARGETS_UNIT = 1;
    static constexpr int TARGETS_SELF = 2;
    static constexpr int TARGETS_PROTECTEE = 3;
    static constexpr int TARGETS_TILE = 4;
};

}  // namespace gridvale::data
