/*
 * Gives a rendered button an id, a rotation tween and an orderly end. The id is drawn once, at
 * construction, and can be read by name through getProperty, which hands other names to the base
 * class.
 */
#include "gridvale/uui/btns/KvBtnUIRendered.h"

#include "Oper.h"
#include "kv/ol/vor/kelvar/display/KvTweens.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace gridvale::uui::btns {

using kv::ol::vor::kelvar::display::KvTweens;

KvBtnUIRendered::KvBtnUIRendered(int x, int y, const std::string& name, core::Callback onTouch,
                                 core::ListPtr onTouchArgs, core::Callback onDown, core::Callback onUp,
                                 bool swapOnOff, bool centrePivot, const std::string& sfx_down,
                                 const std::string& sfx_up, const std::string& atlas)
    : BtnUIRendered(x, y, name, std::move(onTouch), std::move(onTouchArgs), std::move(onDown), std::move(onUp),
                    swapOnOff, centrePivot, sfx_down, sfx_up, atlas),
      id(Oper::generateUniqueId(5)) {}

void KvBtnUIRendered::toRotation(double rotation, int ms, const std::string& transition,
                                 const core::Callback& onComplete, const core::ListPtr& args) {
    KvTweens::single(this, "rotation", rotation, ms, transition, onComplete, args);
}

std::optional<core::Value> KvBtnUIRendered::getProperty(std::string_view name) const {
    if (name == "id") return core::Value(id);
    return BtnUIRendered::getProperty(name);
}

// The order matters: the flag goes up first, so whatever the removal sets off already finds it
// set, and the base tear-down comes last, after the parent link and the hub entries are gone.
void KvBtnUIRendered::tearDown() {
    destroying = true;
    if (parent()) parent()->removeChild(this, false);
    Oper::evtRmvAllFromClass(this);
    BtnUIRendered::tearDown();
}

}  // namespace gridvale::uui::btns
