#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"

#include <stdexcept>

#include "Oper.h"
#include "kv/ol/vor/kelvar/display/KvTweens.h"
#include "kv/ol/vor/kelvar/util/KvUtil.h"

namespace kv::ol::vor::kelvar::display {

namespace {

std::function<void()>& adoptedHook() {
    static std::function<void()> hook;
    return hook;
}

// The announcement's argument list when it has at least `min` entries.
const ::core::List* argsOf(platform::Event* event, std::size_t min) {
    if (!event || !event->data().isList()) return nullptr;
    const ::core::ListPtr& list = event->data().asList();
    return list && list->size() >= min ? list.get() : nullptr;
}

}  // namespace

using ::core::Callback;

KvDisplayBase::KvDisplayBase(const std::string& baseId, const std::string& autoAddAndRemoveInCollection,
                             const std::string& createdEvt, const std::string& destroyingEvt, bool autoSort,
                             Comparator sortFn, const std::string& reqSortEvt, bool entityMode,
                             bool strictCollectionCheck, bool touchable, const std::string& forceTopmostEvt)
    : baseId_(baseId),
      strictCollectionCheck_(strictCollectionCheck),
      autoAddAndRemoveInCollection_(autoAddAndRemoveInCollection),
      autoSort_(autoSort),
      sortFn_(sortFn ? std::move(sortFn) : Comparator(util::KvUtil::simpleZSortOnY)),
      reqSortEvt_(reqSortEvt) {
    if (!createdEvt.empty() && !destroyingEvt.empty()) {
        if (entityMode) {
            Oper::evtAlways(this, createdEvt, Callback::method(this, &KvDisplayBase::entityObj_created_handler));
            Oper::evtAlways(this, destroyingEvt, Callback::method(this, &KvDisplayBase::entityObj_destroying_handler));
        } else {
            Oper::evtAlways(this, createdEvt, Callback::method(this, &KvDisplayBase::displayObj_created_handler));
            Oper::evtAlways(this, destroyingEvt, Callback::method(this, &KvDisplayBase::displayObj_destroying_handler));
        }
    }
    if (autoSort_ && !forceTopmostEvt.empty())
        Oper::evtAlways(this, forceTopmostEvt, Callback::method(this, &KvDisplayBase::entityObj_forceTopmostEvent));
    if (!reqSortEvt_.empty()) Oper::evtAlways(this, reqSortEvt_, Callback::method(this, &KvDisplayBase::doSort));
    setTouchable(touchable);
}

void KvDisplayBase::setOnEntityAdopted(std::function<void()> hook) { adoptedHook() = std::move(hook); }

std::optional<::core::Value> KvDisplayBase::getProperty(std::string_view name) const {
    if (name == "id") return ::core::Value(hubKey_.of(""));
    if (name == "baseId") return ::core::Value(baseId_);
    return DisplayObjectContainer::getProperty(name);
}

bool KvDisplayBase::passes(const ::core::Value& collection) const {
    if (!strictCollectionCheck_) return true;
    return !collection.isNull() && collection.toString() == autoAddAndRemoveInCollection_;
}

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

void KvDisplayBase::adopt(platform::DisplayObject* object) {
    addChild(object);
    if (autoSort_) {
        inBase_.append(object);
        doSort();
    }
}

void KvDisplayBase::release(platform::DisplayObject* object) {
    if (object->parent() == this) removeChild(object, false);
    if (autoSort_) {
        inBase_.removeFirst(object);
        doSort();
    }
}

void KvDisplayBase::entityObj_created(ntrfaces::IKvGameDisplayEntity* entity, const ::core::Value& collection) {
    if (!passes(collection) || !entity) return;
    platform::DisplayObject* d = entity->getDisplayObject();
    if (!d) return;
    adopt(d);
    if (adoptedHook()) adoptedHook()();
}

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

void KvDisplayBase::entityObj_forceTopmostEvent(platform::Event* event) {
    if (const ::core::List* a = argsOf(event, 1)) {
        if (auto* entity = dynamic_cast<ntrfaces::IKvGameDisplayEntity*>((*a)[0].asObject()))
            entityObj_forceTopmost(entity);
    }
}

void KvDisplayBase::entityObj_forceTopmost(ntrfaces::IKvGameDisplayEntity* entity) {
    platform::DisplayObject* d = entity ? entity->getDisplayObject() : nullptr;
    if (!d || d->parent() != this) throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    setChildIndex(d, numChildren() - 1);
}

void KvDisplayBase::doSort() {
    if (!autoSort_) return;
    inBase_.sortAndRestack(*this, sortFn_);
}

void KvDisplayBase::toY(int y, int ms, const std::string& transition) {
    if (name() != baseId_) setName(baseId_);
    Oper::evtTween(this, this, "y", y, ms, KvTweens::transitionOf(transition));
}

void KvDisplayBase::Destroy() {
    if (!life_.begin(*this)) return;
    auto keep = weak_from_this().lock();
    destroying_ = true;
    Oper::evtRmvAllFromClass(this);
    inBase_.clearFromEnd();
    while (numChildren() > 0) removeChildAt(0, false);
    sortFn_ = nullptr;
    autoAddAndRemoveInCollection_.clear();
    reqSortEvt_.clear();
    life_.finish(*this);
}

}  // namespace kv::ol::vor::kelvar::display
