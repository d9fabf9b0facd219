#include "gridvale/util/DestructionManager.h"

#include <algorithm>

#include "Oper.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueriable.h"

namespace gridvale::util {

using Queriable = kv::ol::vor::query::ntrfaces::IKvQueriable;

void DestructionManager::queue(core::Object* object) {
    if (!object) return;
    const bool queued = std::any_of(queue_.begin(), queue_.end(), [object](const auto& r) { return r.get() == object; });
    if (!queued) queue_.emplace_back(object);
    processQueue();
}

void DestructionManager::pause() { paused_ = true; }

void DestructionManager::resume() {
    paused_ = false;
    processQueue();
}

void DestructionManager::processQueue() {
    while (!paused_ && !processing_ && !queue_.empty()) {
        processing_ = true;
        core::WeakRef<core::Object> next = queue_.front();
        queue_.erase(queue_.begin());
        if (core::Object* object = next.get()) {
            if (auto* doomed = dynamic_cast<Queriable*>(object))
                Oper::evtOnceTimed(object, core::Callback::method(doomed, &Queriable::Destroy), 10);
        }
        processing_ = false;
    }
}

void DestructionManager::reset() {
    queue_.clear();
    paused_ = false;
    processing_ = false;
}

}  // namespace gridvale::util
