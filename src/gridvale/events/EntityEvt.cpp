#include "gridvale/events/EntityEvt.h"

namespace gridvale::events {

const kv::ol::vor::core::KvEvtClass& EntityEvt::cls() {
    static const kv::ol::vor::core::KvEvtClass info{
        "gridvale.events.EntityEvt",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<EntityEvt>(),
        {
            {"ENTITY_CREATED", ENTITY_CREATED},
            {"ENTITY_DESTROYING", ENTITY_DESTROYING},
            {"VISENT_MOVED", VISENT_MOVED},
            {"LOWGRNDOCCUPIER_CREATED", LOWGRNDOCCUPIER_CREATED},
            {"LOWGRNDOCCUPIER_DESTROYING", LOWGRNDOCCUPIER_DESTROYING},
            {"SKYOCCUPIER_CREATED", SKYOCCUPIER_CREATED},
            {"SKYOCCUPIER_DESTROYING", SKYOCCUPIER_DESTROYING},
            {"UNIT_ACTIVE", UNIT_ACTIVE},
            {"ENEMY_ACTIVE", ENEMY_ACTIVE},
            {"PROTECTEE_ACTIVE", PROTECTEE_ACTIVE},
            {"ENEMY_CREATED", ENEMY_CREATED},
            {"ENEMY_KILLED", ENEMY_KILLED},
            {"ENEMY_REMOVED", ENEMY_REMOVED},
            {"UNITINFO_VIEW_SHOW", UNITINFO_VIEW_SHOW},
            {"ENEMYINFO_VIEW_SHOW", ENEMYINFO_VIEW_SHOW},
            {"PROTECTEEINFO_VIEW_SHOW", PROTECTEEINFO_VIEW_SHOW},
            {"HP_CHANGED", HP_CHANGED},
        },
        {},
    };
    return info;
}

}  // namespace gridvale::events
