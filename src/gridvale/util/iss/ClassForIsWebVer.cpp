/*
 * Tests the platform id against two separate values; any other id gives false.
 */
#include "gridvale/util/iss/ClassForIsWebVer.h"

#include "GridVale.h"

namespace gridvale::util::iss {

bool ClassForIsWebVer::isWebVer() { return GridVale::version == 5 || GridVale::version == 0; }

}  // namespace gridvale::util::iss
