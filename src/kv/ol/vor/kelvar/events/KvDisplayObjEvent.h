#pragma once
// The in-house display library's events: in-house images announcing themselves and
// frame changes of animated sprites.
//
// Every payload is an argument list built fresh for each dispatch, or nothing.

#include <string>

#include "kv/ol/vor/core/KvEvt.h"
#include "kv/ol/vor/core/KvEvtClass.h"

namespace kv::ol::vor::kelvar::events {

class KvDisplayObjEvent : public kv::ol::vor::core::KvEvt {
public:
    static constexpr bool hardCodedEvtIds = true;
    // An in-house image that belongs to query collections was created. Payload: entity pair shape: the image and its
    // paramount collection name (the last of its collection names).
    static constexpr const char* KVIMAGE_CREATED = "KvDisplayObjEvent-kvimgCre";
    // Such an image is being destroyed. Payload: the image and its paramount collection name.
    static constexpr const char* KVIMAGE_DESTROYING = "KvDisplayObjEvent-kvimgDstrin";
    // Declared only: nothing raises or hears it. Payload: none.
    static constexpr const char* KVIMAGE_DESTROYED = "KvDisplayObjEvent-kvimgDstrd";
    // Declared only: nothing raises or hears it. Payload: none.
    static constexpr const char* REQUEST_KVDISPLAYBASE_SORT = "KvDisplayObjEvent-reqkvdbsrt";
    // Prefix of the per-sprite frame-change types: the type actually dispatched is this constant followed directly
    // by the sprite's unique id. Payload: one element: the new frame index (Int).
    static constexpr const char* KVANIMSPR_FRAME_UPDATED = "KvDisplayObjEvent-kvanfrup";

    explicit KvDisplayObjEvent(std::string type, ::core::ListPtr data = nullptr) : KvEvt(std::move(type), std::move(data)) {}
    std::string toString() const override { return "KvDisplayObjEvent"; }

    // The frame-change type of one sprite: the prefix followed directly by its id.
    static std::string frameChangeType(const std::string& spriteId) { return KVANIMSPR_FRAME_UPDATED + spriteId; }

    // The class as the facade registers it: "kv.ol.vor.kelvar.events.KvDisplayObjEvent".
    static const kv::ol::vor::core::KvEvtClass& cls();
};

}  // namespace kv::ol::vor::kelvar::events
