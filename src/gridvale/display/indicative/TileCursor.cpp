#include "gridvale/display/indicative/TileCursor.h"

namespace gridvale::display::indicative {

TileCursor::TileCursor() {
    setName("TileCursor");
    setTouchable(false);
}

}  // namespace gridvale::display::indicative
