#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"

#include "Oper.h"
#include "kv/ol/vor/kelvar/util/KvUtil.h"

namespace kv::ol::vor::kelvar::display {

namespace {

// Member 0 of the event's argument list, when it is a display object.
platform::DisplayObject* announced(platform::Event* event) {
    if (!event) return nullptr;
    const ::core::Value& data = event->data();
    const ::core::ListPtr& list = data.asList();
    if (!data.isList() || !list || list->empty()) return nullptr;
    return dynamic_cast<platform::DisplayObject*>((*list)[0].asObject());
}

}  // namespace

KvDisplayBaseNaive::KvDisplayBaseNaive(const std::string& baseId, const std::string& createdEvt,
                                       const std::string& destroyingEvt, bool autoSort, Comparator sortFn,
                                       const std::string& reqSortEvt, bool touchable)
    : baseId_(baseId),
      autoSort_(autoSort),
      sortFn_(sortFn ? std::move(sortFn) : Comparator(util::KvUtil::simpleZSortOnY)),
      reqSortEvt_(reqSortEvt) {
    if (!createdEvt.empty() && !destroyingEvt.empty()) {
        Oper::evtAlways(this, createdEvt, ::core::Callback::method(this, &KvDisplayBaseNaive::displayObj_created_handler));
        Oper::evtAlways(this, destroyingEvt,
                        ::core::Callback::method(this, &KvDisplayBaseNaive::displayObj_destroying_handler));
    }
    if (!reqSortEvt_.empty()) Oper::evtAlways(this, reqSortEvt_, ::core::Callback::method(this, &KvDisplayBaseNaive::doSort));
    setTouchable(touchable);
}

std::optional<::core::Value> KvDisplayBaseNaive::getProperty(std::string_view name) const {
    if (name == "id") return ::core::Value(hubKey_.of(""));
    if (name == "baseId") return ::core::Value(baseId_);
    return DisplayObjectContainer::getProperty(name);
}

void KvDisplayBaseNaive::displayObj_created_handler(platform::Event* event) {
    if (platform::DisplayObject* object = announced(event)) displayObj_created(object);
}

void KvDisplayBaseNaive::displayObj_destroying_handler(platform::Event* event) {
    if (platform::DisplayObject* object = announced(event)) displayObj_destroying(object);
}

void KvDisplayBaseNaive::displayObj_created(platform::DisplayObject* object) {
    if (!object) return;
    addChild(object);
    if (autoSort_) {
        inBase_.append(object);
        doSort();
    }
}

void KvDisplayBaseNaive::displayObj_destroying(platform::DisplayObject* object) {
    if (!object) return;
    if (object->parent() == this) removeChild(object, false);
    if (autoSort_) {
        inBase_.removeFirst(object);
        doSort();
    }
}

void KvDisplayBaseNaive::doSort() {
    if (!autoSort_) return;
    inBase_.sortAndRestack(*this, sortFn_);
}

void KvDisplayBaseNaive::Destroy() {
    if (!life_.begin(*this)) return;
    auto keep = weak_from_this().lock();
    destroying_ = true;
    Oper::evtRmvAllFromClass(this);
    while (numChildren() > 0) removeChildAt(0, false);
    inBase_.clearFromEnd();
    sortFn_ = nullptr;
    reqSortEvt_.clear();
    life_.finish(*this);
}

}  // namespace kv::ol::vor::kelvar::display
