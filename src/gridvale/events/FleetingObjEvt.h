#pragma once
// Short-lived display objects announcing themselves to the overlay layer that holds
// them, and board entities moving to and from the layer above the gameplay cover.
//
// Every payload is an argument list built fresh for each dispatch, or nothing. "entity
// pair": the entity, then its paramount collection name (the last of its collections).

#include <string>

#include "kv/ol/vor/core/KvEvt.h"
#include "kv/ol/vor/core/KvEvtClass.h"

namespace gridvale::events {

class FleetingObjEvt : public kv::ol::vor::core::KvEvt {
public:
    static constexpr bool hardCodedEvtIds = true;
    // A display object enters the layer over the specks. Payload: display object.
    static constexpr const char* OVRUNITOBJ_CREATED = "FleetingObjEvt-ouoc";
    // A display object leaves that layer. Payload: display object.
    static constexpr const char* OVRUNITOBJ_DESTROYING = "FleetingObjEvt-ouod";
    // An effect enters the layer over the game board. Payload: display object.
    static constexpr const char* OVRGAMEOBJ_CREATED = "FleetingObjEvt-ogoc";
    // An effect leaves that layer. Payload: display object.
    static constexpr const char* OVRGAMEOBJ_DESTROYING = "FleetingObjEvt-ogod";
    // Declared only: nothing raises or hears it. Payload: none.
    static constexpr const char* DEBUG_DISPOBJ_CREATED = "FleetingObjEvt-ddc";
    // Declared only: nothing raises or hears it. Payload: none.
    static constexpr const char* DEBUG_DISPOBJ_DESTROYING = "FleetingObjEvt-ddd";
    // A board entity is shown above the gameplay cover. Payload: entity pair with the empty string as collection
    // name.
    static constexpr const char* OVRCOVER_ENTITY_CREATED = "FleetingObjEvt-ocec";
    // A board entity goes back below the cover. Payload: entity pair with the empty string as collection name.
    static constexpr const char* OVRCOVER_ENTITY_DESTROYING = "FleetingObjEvt-oced";
    // A floating indicator enters the layer over the whole game. Payload: display object.
    static constexpr const char* OVRALLGAME_ENTITY_CREATED = "FleetingObjEvt-oagec";
    // A floating indicator leaves that layer. Payload: display object.
    static constexpr const char* OVRALLGAME_ENTITY_DESTROYING = "FleetingObjEvt-oaged";
    // A screen-wide object enters the topmost layer. Payload: display object.
    static constexpr const char* OVREVERYTHING_ENTITY_CREATED = "FleetingObjEvt-oeec";
    // A screen-wide object leaves the topmost layer. Payload: display object.
    static constexpr const char* OVREVERYTHING_ENTITY_DESTROYING = "FleetingObjEvt-oeed";

    explicit FleetingObjEvt(std::string type, ::core::ListPtr data = nullptr) : KvEvt(std::move(type), std::move(data)) {}
    std::string toString() const override { return "FleetingObjEvt"; }

    // The class as the facade registers it: "gridvale.events.FleetingObjEvt".
    static const kv::ol::vor::core::KvEvtClass& cls();
};

}  // namespace gridvale::events
