/*
 * Describes the display event class to the event system: its name, the hardCodedEvtIds flag, a
 * factory and its type constants. The description is built on the first call and the same object
 * is returned afterwards.
 */
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"

namespace kv::ol::vor::kelvar::events {

const kv::ol::vor::core::KvEvtClass& KvDisplayObjEvent::cls() {
    static const kv::ol::vor::core::KvEvtClass info{
        "kv.ol.vor.kelvar.events.KvDisplayObjEvent",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<KvDisplayObjEvent>(),
        {
            KV_EVT_TYPE(KVIMAGE_CREATED),
            KV_EVT_TYPE(KVIMAGE_DESTROYING),
            KV_EVT_TYPE(KVIMAGE_DESTROYED),
            KV_EVT_TYPE(REQUEST_KVDISPLAYBASE_SORT),
            KV_EVT_TYPE(KVANIMSPR_FRAME_UPDATED),
        },
        {},
    };
    return info;
}

}  // namespace kv::ol::vor::kelvar::events
