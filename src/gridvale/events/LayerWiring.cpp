/*
 * Ties each display layer to the event types that fill and empty it, as a fixed table that can be
 * walked in stacking order or searched by layer name.
 */
#include "gridvale/events/LayerWiring.h"

#include <cstring>

#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"

namespace gridvale::events {

// Row order matters, since the game root stacks layers by it. Only the two sorted layers name a
// sort request, and only "lowgrnd" names a force-topmost type. "ovrcover" is an entity layer
// although its types come from FleetingObjEvt, because those carry an entity pair.
const std::vector<LayerWiring::Layer>& LayerWiring::layers() {
    static const std::vector<Layer> table{
        {"lowgrnd", Kind::SortedEntityLayer, EntityEvt::LOWGRNDOCCUPIER_CREATED, EntityEvt::LOWGRNDOCCUPIER_DESTROYING,
         DisplayUpdateEvt::REQ_ZSORT_LOWGRND, DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST},
        {"ovrunits", Kind::DisplayObjectLayer, FleetingObjEvt::OVRUNITOBJ_CREATED,
         FleetingObjEvt::OVRUNITOBJ_DESTROYING, nullptr, nullptr},
        {"ovrgame", Kind::DisplayObjectLayer, FleetingObjEvt::OVRGAMEOBJ_CREATED, FleetingObjEvt::OVRGAMEOBJ_DESTROYING,
         nullptr, nullptr},
        {"sky", Kind::SortedEntityLayer, EntityEvt::SKYOCCUPIER_CREATED, EntityEvt::SKYOCCUPIER_DESTROYING,
         DisplayUpdateEvt::REQ_ZSORT_SKY, nullptr},
        {"ovrallgame", Kind::DisplayObjectLayer, FleetingObjEvt::OVRALLGAME_ENTITY_CREATED,
         FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING, nullptr, nullptr},
        {"ovrcover", Kind::EntityLayer, FleetingObjEvt::OVRCOVER_ENTITY_CREATED,
         FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING, nullptr, nullptr},
        {"ovrevry", Kind::DisplayObjectLayer, FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED,
         FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING, nullptr, nullptr},
    };
    return table;
}

// Compares text, not addresses, so name must be a non-null C string. For "sky" three rows fail and
// the fourth is returned; an unknown name gives nullptr. The pointer stays valid because the table
// never changes.
const LayerWiring::Layer* LayerWiring::find(const char* name) {
    for (const auto& layer : layers())
        if (std::strcmp(layer.name, name) == 0) return &layer;
    return nullptr;
}

}  // namespace gridvale::events
