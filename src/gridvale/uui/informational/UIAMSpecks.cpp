#include "gridvale/uui/informational/UIAMSpecks.h"

#include "Oper.h"

namespace gridvale::uui::informational {

UIAMSpecks::UIAMSpecks() : KvDisplayObjContainer(0, 0, "UIAMSpecks") { setVisible(false); }

UIAMSpecks::~UIAMSpecks() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void UIAMSpecks::update() {}

}  // namespace gridvale::uui::informational
