#include "gridvale/util/iss/ClassForIsAndroid.h"

#include "GridVale.h"

namespace gridvale::util::iss {

// 2 and 6 differ only in the bit of value 4.
bool ClassForIsAndroid::isAndroid() { return (GridVale::version & ~4) == 2; }

}  // namespace gridvale::util::iss
