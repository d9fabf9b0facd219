#pragma once
// The life of board entities: which layer adopts or releases their displays, moves,
// activation, enemy creation and kills, hit-point changes and the requests to open an
// entity's information overlay.
//
// Every payload is an argument list built fresh for each dispatch, or nothing. "entity
// pair": the entity, then its paramount collection name (the last of its collections).

#include <string>

#include "kv/ol/vor/core/KvEvt.h"
#include "kv/ol/vor/core/KvEvtClass.h"

namespace gridvale::events {

class EntityEvt : public kv::ol::vor::core::KvEvt {
public:
    static constexpr bool hardCodedEvtIds = true;
    // An entity that keeps the default creation type was created. Payload: entity pair.
    static constexpr const char* ENTITY_CREATED = "EntityEvt-c";
    // An entity that keeps the default destruction type is being destroyed. Payload: entity pair.
    static constexpr const char* ENTITY_DESTROYING = "EntityEvt-d";
    // A visual entity moved to another tile. Payload: one element: the entity.
    static constexpr const char* VISENT_MOVED = "EntityEvt-mv";
    // A speck, enemy or protectee enters the low-ground layer. Payload: entity pair.
    static constexpr const char* LOWGRNDOCCUPIER_CREATED = "EntityEvt-lgoc";
    // A speck, enemy or protectee leaves the low-ground layer. Payload: entity pair.
    static constexpr const char* LOWGRNDOCCUPIER_DESTROYING = "EntityEvt-lgod";
    // A striker enters the sky layer. Payload: entity pair.
    static constexpr const char* SKYOCCUPIER_CREATED = "EntityEvt-soc";
    // A striker leaves the sky layer. Payload: entity pair.
    static constexpr const char* SKYOCCUPIER_DESTROYING = "EntityEvt-sod";
    // A speck has been placed and is active on the board. Payload: one element: the speck.
    static constexpr const char* UNIT_ACTIVE = "EntityEvt-ua";
    // An enemy has been placed and is active. Payload: one element: the enemy.
    static constexpr const char* ENEMY_ACTIVE = "EntityEvt-ea";
    // A protectee has been placed and is active. Payload: one element: the protectee.
    static constexpr const char* PROTECTEE_ACTIVE = "EntityEvt-pa";
    // An enemy was created. Payload: one element: the enemy.
    static constexpr const char* ENEMY_CREATED = "EntityEvt-ecre";
    // An enemy was killed. Payload: one element: the enemy.
    static constexpr const char* ENEMY_KILLED = "EntityEvt-ekill";
    // A killed enemy is taken off the board. Payload: one element: the enemy.
    static constexpr const char* ENEMY_REMOVED = "EntityEvt-ermv";
    // Open the information overlay of a placed speck. Payload: one element: the speck.
    static constexpr const char* UNITINFO_VIEW_SHOW = "EntityEvt-uivs";
    // Open the information overlay of an enemy. Payload: one element: the enemy.
    static constexpr const char* ENEMYINFO_VIEW_SHOW = "EntityEvt-eivs";
    // Open the information overlay of a protectee. Payload: one element: the protectee.
    static constexpr const char* PROTECTEEINFO_VIEW_SHOW = "EntityEvt-pivs";
    // An entity's hit points changed. Payload: two elements: the amount actually applied (Int: after the entity's
    // damage modifiers plusDmgTakenP and minusDmgTakenP, without the part that would take the hit points below 0 or
    // above the entity's hpOrig) and whether it was damage (Bool).
    static constexpr const char* HP_CHANGED = "EntityEvt-hp";

    explicit EntityEvt(std::string type, ::core::ListPtr data = nullptr) : KvEvt(std::move(type), std::move(data)) {}
    std::string toString() const override { return "EntityEvt"; }

    // The class as the facade registers it: "gridvale.events.EntityEvt".
    static const kv::ol::vor::core::KvEvtClass& cls();
};

}  // namespace gridvale::events
