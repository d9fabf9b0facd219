#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"

namespace kv::ol::vor::kelvar::events {

const kv::ol::vor::core::KvEvtClass& KvDisplayObjEvent::cls() {
    static const kv::ol::vor::core::KvEvtClass info{
        "kv.ol.vor.kelvar.events.KvDisplayObjEvent",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<KvDisplayObjEvent>(),
        {
            {"KVIMAGE_CREATED", KVIMAGE_CREATED},
            {"KVIMAGE_DESTROYING", KVIMAGE_DESTROYING},
            {"KVIMAGE_DESTROYED", KVIMAGE_DESTROYED},
            {"REQUEST_KVDISPLAYBASE_SORT", REQUEST_KVDISPLAYBASE_SORT},
            {"KVANIMSPR_FRAME_UPDATED", KVANIMSPR_FRAME_UPDATED},
        },
        {},
    };
    return info;
}

}  // namespace kv::ol::vor::kelvar::events
