#pragma once
// How an entity's idle animation behaves.

namespace gridvale::data {

class EntityMotionTypes {
public:
    EntityMotionTypes() = delete;
    static constexpr int STILL = 0;
    static constexpr int LOOPING = 1;
};

}  // namespace gridvale::data
