#pragma once
// The plain container that the game builds its screens of.

#include "platform/scene/DisplayObjectContainer.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
};

}  // namespace platform
