/*
 * Keeps a container's children stacked in comparator order when auto-sort is on. Adopting,
 * releasing and the optional hub request event all lead to doSort, which restacks through the sort
 * list. destroyLayer takes down listeners, list and children, then ends the life.
 */
#include "kv/ol/vor/kelvar/display/KvLayer.h"

#include "Oper.h"
#include "kv/ol/vor/kelvar/util/KvUtil.h"

namespace kv::ol::vor::kelvar::display {

KvLayer::KvLayer(const std::string& baseId, bool autoSort, Comparator sortFn, const std::string& reqSortEvt,
                 bool touchable)
    : baseId_(baseId),
      autoSort_(autoSort),
      sortFn_(sortFn ? std::move(sortFn) : Comparator(util::KvUtil::simpleZSortOnY)),
      reqSortEvt_(reqSortEvt) {
    if (!reqSortEvt_.empty()) Oper::evtAlways(this, reqSortEvt_, ::core::Callback::method(this, &KvLayer::doSort));
    setTouchable(touchable);
}

std::optional<::core::Value> KvLayer::getProperty(std::string_view name) const {
    if (name == "id") return ::core::Value(hubKey_.of(""));
    if (name == "baseId") return ::core::Value(baseId_);
    return DisplayObjectContainer::getProperty(name);
}

const ::core::List* KvLayer::argsOf(platform::Event* event, std::size_t min) {
    if (!event || !event->data().isList()) return nullptr;
    const ::core::ListPtr& list = event->data().asList();
    return list && list->size() >= min ? list.get() : nullptr;
}

void KvLayer::adopt(platform::DisplayObject* object) {
    // The child is added before it is listed, because the sort drops entries whose parent is not
    // this layer.
    addChild(object);
    if (autoSort_) {
        inBase_.append(object);
        doSort();
    }
}

void KvLayer::release(platform::DisplayObject* object) {
    if (object->parent() == this) removeChild(object, false);
    if (autoSort_) {
        // This takes out one entry. If the object was listed twice, the sort that follows drops
        // the other, since its parent is no longer this layer.
        inBase_.removeFirst(object);
        doSort();
    }
}

void KvLayer::doSort() {
    if (!autoSort_) return;
    inBase_.sortAndRestack(*this, sortFn_);
}

bool KvLayer::destroyLayer() {
    if (!life_.begin(*this)) return false;
    // Holds the layer until the function returns, should a step below drop its last other owner.
    auto keep = weak_from_this().lock();
    destroying_ = true;
    Oper::evtRmvAllFromClass(this);
    inBase_.clearFromEnd();
    while (numChildren() > 0) removeChildAt(0, false);
    sortFn_ = nullptr;
    reqSortEvt_.clear();
    life_.finish(*this);
    return true;
}

}  // namespace kv::ol::vor::kelvar::display
