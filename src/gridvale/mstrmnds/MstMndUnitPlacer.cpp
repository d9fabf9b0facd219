#include "gridvale/mstrmnds/MstMndUnitPlacer.h"

#include <stdexcept>

namespace gridvale::mstrmnds {

MstMndUnitPlacer::MstMndUnitPlacer() {
    if (instance_) throw std::runtime_error("Singleton");
    instance_ = this;
}

MstMndUnitPlacer::~MstMndUnitPlacer() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace gridvale::mstrmnds
