#include "gridvale/uui/informational/MergeResultDisplay.h"

namespace gridvale::uui::informational {

MergeResultDisplay::MergeResultDisplay() {
    setName("MergeResultDisplay");
    setTouchable(false);
}

}  // namespace gridvale::uui::informational
