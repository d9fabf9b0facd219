#include "gridvale/uui/midgame/UIUndoBtn.h"

namespace gridvale::uui::midgame {

UIUndoBtn::UIUndoBtn() {
    setName("UIUndoBtn");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
