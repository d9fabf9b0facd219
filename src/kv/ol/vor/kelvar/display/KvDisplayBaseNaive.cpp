/*
 * Feeds a layer from a pair of hub events whose argument list starts with a display object. Both
 * handlers fetch that object through one helper and pass it to the public methods, which call the
 * base layer's adopt and release. No collection name is looked at, so the choice of event names
 * alone decides what lands here.
 */
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"

#include "Oper.h"

namespace kv::ol::vor::kelvar::display {

namespace {

// Member 0 of the event's argument list, when it is a display object.
platform::DisplayObject* announced(platform::Event* event) {
    // Null covers both a refused argument list and a member 0 of another type, so the handlers
    // need a single test.
    const ::core::List* args = KvLayer::argsOf(event, 1);
    return args ? dynamic_cast<platform::DisplayObject*>((*args)[0].asObject()) : nullptr;
}

}  // namespace

using ::core::Callback;

KvDisplayBaseNaive::KvDisplayBaseNaive(const std::string& baseId, const std::string& createdEvt,
                                       const std::string& destroyingEvt, bool autoSort, Comparator sortFn,
                                       const std::string& reqSortEvt, bool touchable)
    : KvLayer(baseId, autoSort, std::move(sortFn), reqSortEvt, touchable) {
    if (!createdEvt.empty() && !destroyingEvt.empty()) {
        Oper::evtAlways(this, createdEvt, Callback::method(this, &KvDisplayBaseNaive::displayObj_created_handler));
        Oper::evtAlways(this, destroyingEvt,
                        Callback::method(this, &KvDisplayBaseNaive::displayObj_destroying_handler));
    }
}

void KvDisplayBaseNaive::displayObj_created_handler(platform::Event* event) {
    if (platform::DisplayObject* object = announced(event)) displayObj_created(object);
}

void KvDisplayBaseNaive::displayObj_destroying_handler(platform::Event* event) {
    if (platform::DisplayObject* object = announced(event)) displayObj_destroying(object);
}

// The null test is repeated because this method is public and can be called without the handler.
void KvDisplayBaseNaive::displayObj_created(platform::DisplayObject* object) {
    if (object) adopt(object);
}

void KvDisplayBaseNaive::displayObj_destroying(platform::DisplayObject* object) {
    if (object) release(object);
}

}  // namespace kv::ol::vor::kelvar::display
