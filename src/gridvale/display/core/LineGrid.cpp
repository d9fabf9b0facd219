#include "gridvale/display/core/LineGrid.h"

namespace gridvale::display::core {

LineGrid::LineGrid() {
    setName("LineGrid");
    setTouchable(false);
}

}  // namespace gridvale::display::core
