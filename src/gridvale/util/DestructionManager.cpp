/*
 * Moves objects from one list of weak references to a second as their destruction is scheduled.
 * queue adds an object to queue_ and tries to drain it at once; processQueue takes entries from
 * the front and sets a timer for those still alive, unless the pause flag holds them back. resume
 * drains again, so what was queued during a pause leaves then. The lists and flags are static,
 * shared by all callers.
 */
#include "gridvale/util/DestructionManager.h"

#include <algorithm>

#include "Oper.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueriable.h"

namespace gridvale::util {

using Queriable = kv::ol::vor::query::ntrfaces::IKvQueriable;

bool DestructionManager::listed(const std::vector<core::WeakRef<core::Object>>& list, const core::Object* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& r) { return r.get() == object; });
}

void DestructionManager::queue(core::Object* object) {
    if (!object || !object->lifeState()->alive) return;
    // Lives that ended meanwhile need no bookkeeping.
    std::erase_if(handedOn_, [](const auto& r) { return !r.valid(); });
    // handedOn_ is checked too, since an object leaves queue_ before its timer fires.
    if (!listed(queue_, object) && !listed(handedOn_, object)) queue_.emplace_back(object);
    processQueue();
}

void DestructionManager::pause() { paused_ = true; }

bool DestructionManager::doomed(const core::Object* object) {
    auto here = [object](const auto& r) { return r.valid() && r.get() == object; };
    return object && (std::any_of(queue_.begin(), queue_.end(), here) || std::any_of(handedOn_.begin(), handedOn_.end(), here));
}

void DestructionManager::releaseOnBoardAdoptions() {
    kv::ol::vor::kelvar::display::KvDisplayBase::setOnEntityAdopted([] { resume(); });
}

void DestructionManager::resume() {
    paused_ = false;
    processQueue();
}

void DestructionManager::processQueue() {
    while (!paused_ && !processing_ && !queue_.empty()) {
        // A nested call made during this step finds the flag set and returns; the outer loop then
        // takes whatever was queued meanwhile.
        processing_ = true;
        // Copied before the erase, which destroys the element at the front.
        core::WeakRef<core::Object> next = queue_.front();
        queue_.erase(queue_.begin());
        // Null once the object went back to its pool or began a new life.
        if (core::Object* object = next.get()) {
            if (auto* doomed = dynamic_cast<Queriable*>(object)) {
                handedOn_.push_back(next);
                Oper::evtOnceTimed(object, core::Callback::method(doomed, &Queriable::Destroy), 10);
            }
        }
        processing_ = false;
    }
}

void DestructionManager::clear() {
    queue_.clear();
    handedOn_.clear();
    paused_ = false;
    processing_ = false;
}

}  // namespace gridvale::util
