#pragma once
// A fighting board entity (enemies and protectees). So far only its place
// between the visual entity and the enemy.

#include "gridvale/entities/VisualEntity.h"

namespace gridvale::entities {

class ActiveEntity : public VisualEntity {
protected:
    ActiveEntity() = default;
};

}  // namespace gridvale::entities
