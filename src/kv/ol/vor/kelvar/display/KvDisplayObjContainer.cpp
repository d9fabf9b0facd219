/*
 * Sets a container up and tears it down. The constructor only calls Proc, so a container that is
 * set up again goes through the same steps as a new one.
 */
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

#include "Oper.h"
#include "kv/ol/vor/kelvar/simplephys/KvSimpleHitTest.h"

namespace kv::ol::vor::kelvar::display {

KvDisplayObjContainer::KvDisplayObjContainer(double x, double y, const std::string& name, bool withId) {
    Proc(x, y, name, withId);
}

void KvDisplayObjContainer::Proc(double x, double y, const std::string& name, bool withId) {
    destroying_ = false;
    setX(x);
    setY(y);
    // An empty name leaves the present name in place.
    if (!name.empty()) setName(name);
    hitArea_.clear();
    pivotCentre();
    id_ = withId ? Oper::generateUniqueId(5) : std::string();
}

std::optional<::core::Value> KvDisplayObjContainer::getProperty(std::string_view name) const {
    // This gives the hub key, not the bare id: without an id it reads like "~7", while id()
    // returns an empty string.
    if (name == "id") return ::core::Value(hubKey_.of(id_));
    if (name == "destroying") return ::core::Value(destroying_);
    return DisplayObjectContainer::getProperty(name);
}

void KvDisplayObjContainer::setHitArea(int width, int height, int offsetX, int offsetY) {
    hitArea_.set(*this, width, height, offsetX, offsetY);
}

ntrfaces::KvHitRect* KvDisplayObjContainer::getHitArea() { return hitArea_.get(*this); }

bool KvDisplayObjContainer::kvHitTest(ntrfaces::IKvHitTestable* other) {
    return simplephys::KvSimpleHitTest::hitTest(this, other);
}

void KvDisplayObjContainer::debugDrawHitArea() { hitArea_.debugDraw(*this); }

void KvDisplayObjContainer::Destroy() {
    if (!life_.begin(*this)) return;
    // Holds a shared owner, if there is one, so that the object outlives the calls below until
    // life_.finish has run.
    auto keep = weak_from_this().lock();
    destroying_ = true;
    hitArea_.clear();
    Oper::evtRmvAllFromClass(this);
    removeChildren(0, -1, true);
    dispose();
    life_.finish(*this);
}

}  // namespace kv::ol::vor::kelvar::display
