#include "gridvale/mstrmnds/MstMndMapper.h"

namespace gridvale::mstrmnds {

platform::Point MstMndMapper::getClosestFreeTile(int column, int row) { return platform::Point(column, row); }

}  // namespace gridvale::mstrmnds
