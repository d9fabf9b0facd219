/*
 * Describes EntityEvt to the event system through one record, built on the first cls() call and
 * shared by later callers.
 */
#include "gridvale/events/EntityEvt.h"

namespace gridvale::events {

const kv::ol::vor::core::KvEvtClass& EntityEvt::cls() {
    // Being local to the function, the record is complete even for a caller that runs during
    // static initialisation elsewhere. A type added to the class must also be listed here to be
    // part of it.
    static const kv::ol::vor::core::KvEvtClass info{
        "gridvale.events.EntityEvt",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<EntityEvt>(),
        {
            KV_EVT_TYPE(ENTITY_CREATED),
            KV_EVT_TYPE(ENTITY_DESTROYING),
            KV_EVT_TYPE(VISENT_MOVED),
            KV_EVT_TYPE(LOWGRNDOCCUPIER_CREATED),
            KV_EVT_TYPE(LOWGRNDOCCUPIER_DESTROYING),
            KV_EVT_TYPE(SKYOCCUPIER_CREATED),
            KV_EVT_TYPE(SKYOCCUPIER_DESTROYING),
            KV_EVT_TYPE(UNIT_ACTIVE),
            KV_EVT_TYPE(ENEMY_ACTIVE),
            KV_EVT_TYPE(PROTECTEE_ACTIVE),
            KV_EVT_TYPE(ENEMY_CREATED),
            KV_EVT_TYPE(ENEMY_KILLED),
            KV_EVT_TYPE(ENEMY_REMOVED),
            KV_EVT_TYPE(UNITINFO_VIEW_SHOW),
            KV_EVT_TYPE(ENEMYINFO_VIEW_SHOW),
            KV_EVT_TYPE(PROTECTEEINFO_VIEW_SHOW),
            KV_EVT_TYPE(HP_CHANGED),
        },
        {},
    };
    return info;
}

}  // namespace gridvale::events
