#pragma once
// Which display layer adopts the objects of which pair of events. The game
// root builds its layers from this table: an entity layer reads the entity
// pair and adds the entity's display; a display-object layer adds element 0
// when it is a display object; sorted layers also re-sort on their sort
// request, and "lowgrnd" brings element 0 to the top on its force-topmost type.

#include <vector>

namespace gridvale::events {

class LayerWiring {
public:
    enum class Kind { SortedEntityLayer, EntityLayer, DisplayObjectLayer };
    struct Layer {
        const char* name;
        Kind kind;
        const char* createdType;
        const char* destroyingType;
        const char* sortRequestType;   // nullptr: none
        const char* forceTopmostType;  // nullptr: none
    };
    // In the order the game root stacks them, bottom first ("ovrevry" on top).
    static const std::vector<Layer>& layers();
    static const Layer* find(const char* name);
};

}  // namespace gridvale::events
