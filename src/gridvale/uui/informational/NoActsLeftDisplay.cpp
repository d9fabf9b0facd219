#include "gridvale/uui/midgame/NoActsLeftDisplay.h"

namespace gridvale::uui::midgame {

NoActsLeftDisplay::NoActsLeftDisplay() {
    setName("NoActsLeftDisplay");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
