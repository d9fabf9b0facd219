#pragma once
// The speck, the player's piece on the board. So far only what the sound
// effects recognise: its class and its abbreviation.

#include "gridvale/entities/VisualEntity.h"

namespace gridvale::entities {

class Unit : public VisualEntity {
public:
    Unit() = default;
};

}  // namespace gridvale::entities
