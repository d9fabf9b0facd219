#include "gridvale/display/core/ColouredGrid.h"

namespace gridvale::display::core {

ColouredGrid::ColouredGrid() {
    setName("ColouredGrid");
    setTouchable(false);
}

}  // namespace gridvale::display::core
