#include "gridvale/display/core/CoverGameplay.h"

namespace gridvale::display::core {

CoverGameplay::CoverGameplay() {
    setName("CoverGameplay");
    setTouchable(false);
}

}  // namespace gridvale::display::core
