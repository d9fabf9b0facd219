/*
 * Creates a protectee without requiring an installed pool: an empty seam selects the static pool
 * instead of raising std::logic_error.
 */
#include "gridvale/objpools/PLProtectee.h"

#include "gridvale/entities/Protectee.h"
#include "gridvale/objpools/entities/PLProtectee.h"

namespace gridvale::objpools {

core::Object* PLProtectee::Create(const core::RecordPtr& params) {
    if (PLProtectee* fake = installed()) return fake->create(params);
    return entities::PLProtectee::Create(params);
}

}  // namespace gridvale::objpools
