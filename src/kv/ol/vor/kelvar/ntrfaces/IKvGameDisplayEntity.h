#pragma once
// A game entity that hands its display object to a layer.

#include "platform/scene/DisplayObject.h"

namespace kv::ol::vor::kelvar::ntrfaces {

class IKvGameDisplayEntity {
public:
    virtual ~IKvGameDisplayEntity() = default;
    // The display object that shows the entity, or nullptr.
    virtual platform::DisplayObject* getDisplayObject() = 0;
};

}  // namespace kv::ol::vor::kelvar::ntrfaces
