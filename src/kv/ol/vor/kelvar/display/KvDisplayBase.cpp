/*
 * Turns hub announcements into children of the layer. Each created or destroying handler unpacks
 * the event's argument list, casts member 0 and passes it with the collection name in member 1 to
 * the matching public method. That method applies the collection check and then calls the base
 * layer's adopt or release. Force-topmost requests take their own path, without a collection
 * check. One hook, shared by all layers, runs after entity adoptions only.
 */
#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"

#include <stdexcept>

#include "Oper.h"
#include "kv/ol/vor/kelvar/display/KvTweens.h"

namespace kv::ol::vor::kelvar::display {

namespace {

// A function-local static is built on first use, so the hook can be set even while other statics
// are still being initialised.
std::function<void()>& adoptedHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

using ::core::Callback;

KvDisplayBase::KvDisplayBase(const std::string& baseId, const std::string& autoAddAndRemoveInCollection,
                             const std::string& createdEvt, const std::string& destroyingEvt, bool autoSort,
                             Comparator sortFn, const std::string& reqSortEvt, bool entityMode,
                             bool strictCollectionCheck, bool touchable, const std::string& forceTopmostEvt)
    : KvLayer(baseId, autoSort, std::move(sortFn), reqSortEvt, touchable),
      strictCollectionCheck_(strictCollectionCheck),
      autoAddAndRemoveInCollection_(autoAddAndRemoveInCollection) {
    // Both names are needed: given only one of them, the layer subscribes to neither.
    if (!createdEvt.empty() && !destroyingEvt.empty()) {
        if (entityMode) {
            Oper::evtAlways(this, createdEvt, Callback::method(this, &KvDisplayBase::entityObj_created_handler));
            Oper::evtAlways(this, destroyingEvt, Callback::method(this, &KvDisplayBase::entityObj_destroying_handler));
        } else {
            Oper::evtAlways(this, createdEvt, Callback::method(this, &KvDisplayBase::displayObj_created_handler));
            Oper::evtAlways(this, destroyingEvt, Callback::method(this, &KvDisplayBase::displayObj_destroying_handler));
        }
    }
    if (autoSort && !forceTopmostEvt.empty())
        Oper::evtAlways(this, forceTopmostEvt, Callback::method(this, &KvDisplayBase::entityObj_forceTopmostEvent));
}

void KvDisplayBase::setOnEntityAdopted(std::function<void()> hook) { adoptedHook() = std::move(hook); }

// The comparison is on exact text: a strict layer made for "units" takes "units" but refuses
// "Units" and a null collection.
bool KvDisplayBase::passes(const ::core::Value& collection) const {
    if (!strictCollectionCheck_) return true;
    return !collection.isNull() && collection.toString() == autoAddAndRemoveInCollection_;
}

// A member 0 that is no entity casts to null, which entityObj_created drops without an error.
void KvDisplayBase::entityObj_created_handler(platform::Event* event) {
    if (const ::core::List* a = argsOf(event, 2))
        entityObj_created(dynamic_cast<ntrfaces::IKvGameDisplayEntity*>((*a)[0].asObject()), (*a)[1]);
}
void KvDisplayBase::entityObj_destroying_handler(platform::Event* event) {
    if (const ::core::List* a = argsOf(event, 2))
        entityObj_destroying(dynamic_cast<ntrfaces::IKvGameDisplayEntity*>((*a)[0].asObject()), (*a)[1]);
}
void KvDisplayBase::displayObj_created_handler(platform::Event* event) {
    if (const ::core::List* a = argsOf(event, 2))
        displayObj_created(dynamic_cast<platform::DisplayObject*>((*a)[0].asObject()), (*a)[1]);
}
void KvDisplayBase::displayObj_destroying_handler(platform::Event* event) {
    if (const ::core::List* a = argsOf(event, 2))
        displayObj_destroying(dynamic_cast<platform::DisplayObject*>((*a)[0].asObject()), (*a)[1]);
}

// The hook comes after adopt, so it runs with the display already handed to the layer; a refused
// announcement never reaches it.
void KvDisplayBase::entityObj_created(ntrfaces::IKvGameDisplayEntity* entity, const ::core::Value& collection) {
    if (!passes(collection) || !entity) return;
    platform::DisplayObject* d = entity->getDisplayObject();
    if (!d) return;
    adopt(d);
    if (adoptedHook()) adoptedHook()();
}

// Release works on whatever display object the entity returns at this moment, so the entity must
// still hold its display when its destruction is announced.
void KvDisplayBase::entityObj_destroying(ntrfaces::IKvGameDisplayEntity* entity, const ::core::Value& collection) {
    if (!passes(collection) || !entity) return;
    if (platform::DisplayObject* d = entity->getDisplayObject()) release(d);
}

void KvDisplayBase::displayObj_created(platform::DisplayObject* object, const ::core::Value& collection) {
    if (passes(collection) && object) adopt(object);
}

void KvDisplayBase::displayObj_destroying(platform::DisplayObject* object, const ::core::Value& collection) {
    if (passes(collection) && object) release(object);
}

// A member 0 of another type is ignored here, but an entity whose display is not a child of this
// layer still throws.
void KvDisplayBase::entityObj_forceTopmostEvent(platform::Event* event) {
    if (const ::core::List* a = argsOf(event, 1)) {
        if (auto* entity = dynamic_cast<ntrfaces::IKvGameDisplayEntity*>((*a)[0].asObject()))
            entityObj_forceTopmost(entity);
    }
}

void KvDisplayBase::entityObj_forceTopmost(ntrfaces::IKvGameDisplayEntity* entity) {
    platform::DisplayObject* d = entity ? entity->getDisplayObject() : nullptr;
    if (!d || d->parent() != this) throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    // Child indexes start at 0, so with 5 children the top place is 4; the parent check above
    // ensures there is at least one child.
    setChildIndex(d, numChildren() - 1);
}

void KvDisplayBase::toY(int y, int ms, const std::string& transition) {
    if (name() != baseId()) setName(baseId());
    Oper::evtTween(this, this, "y", y, ms, KvTweens::transitionOf(transition));
}

void KvDisplayBase::Destroy() {
    // destroyLayer's result guards the clearing. Afterwards a strict layer refuses direct calls
    // that still name its old collection.
    if (destroyLayer()) autoAddAndRemoveInCollection_.clear();
}

}  // namespace kv::ol::vor::kelvar::display
