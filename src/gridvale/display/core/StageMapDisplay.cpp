#include "gridvale/display/core/StageMapDisplay.h"

namespace gridvale::display::core {

StageMapDisplay::StageMapDisplay() {
    setName("StageMapDisplay");
    setTouchable(false);
}

}  // namespace gridvale::display::core
