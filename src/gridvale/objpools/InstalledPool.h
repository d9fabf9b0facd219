#pragma once
// The seam between game code and a pool of board objects: the pool class
// names the operations, the entity code installs the pool that does the work
// at start-up, and tests install fakes. Asking an empty seam is a set-up
// error (std::logic_error "<pool>: no pool installed").

#include <memory>
#include <stdexcept>
#include <string>

namespace gridvale::objpools {

template <class Pool>
class InstalledPool {
public:
    static void install(std::shared_ptr<Pool> pool) { slot() = std::move(pool); }
    static void uninstall() { slot().reset(); }
    static Pool* installed() { return slot().get(); }

protected:
    static Pool& pool(const char* name) {
        if (!slot()) throw std::logic_error(std::string(name) + ": no pool installed");
        return *slot();
    }

private:
    static std::shared_ptr<Pool>& slot() {
        static std::shared_ptr<Pool> installed;
        return installed;
    }
};

}  // namespace gridvale::objpools
