#pragma once
// The seam between game code and a pool of board objects: the pool class
// names the operations, the entity code installs the pool that does the work
// at start-up, and tests install fakes. `Create` takes an object from the
// installed pool (the pool grows when empty), runs the object's Create with
// the anonymous parameter record and returns it; the object stays owned by
// the pool and its collections. Asking an empty seam is a set-up error
// (std::logic_error "<pool>: no pool installed").

#include <memory>
#include <stdexcept>
#include <string>

#include "core/Object.h"
#include "core/Value.h"

namespace gridvale::objpools {

template <class Pool>
class InstalledPool {
public:
    virtual ~InstalledPool() = default;
    virtual core::Object* create(const core::RecordPtr& params) = 0;

    static core::Object* Create(const core::RecordPtr& params) {
        if (!slot()) throw std::logic_error(std::string(Pool::name) + ": no pool installed");
        return slot()->create(params);
    }
    static void install(std::shared_ptr<Pool> pool) { slot() = std::move(pool); }
    static void uninstall() { slot().reset(); }
    static Pool* installed() { return slot().get(); }

private:
    static std::shared_ptr<Pool>& slot() {
        static std::shared_ptr<Pool> installed;
        return installed;
    }
};

}  // namespace gridvale::objpools
