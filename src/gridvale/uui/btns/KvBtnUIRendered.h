#pragma once
// A rendered button that animates itself: the in-house tween shortcuts
// (toX, toY, toAlpha, toRotation, toPos, toScale, toCancel), each one tween
// through the hub with the button as caller and target; a random id of five
// characters, so the button is a hub caller of its own
// ("gridvale.uui.btns.KvBtnUIRendered#<id>"); and a Destroy that also takes
// it out of its parent (without disposing it there) and drops everything
// the hub holds under its key before the rendered button's tear-down.

#include <optional>
#include <string>
#include <string_view>

#include "gridvale/uui/btns/BtnUIRendered.h"
#include "kv/ol/vor/kelvar/display/KvDisplayShortcuts.h"

namespace gridvale::uui::btns {

class KvBtnUIRendered : public BtnUIRendered,
                        public kv::ol::vor::kelvar::display::KvDisplayShortcuts<KvBtnUIRendered> {
public:
    // The arguments of BtnUIRendered, with the same defaults.
    KvBtnUIRendered(int x, int y, const std::string& name, core::Callback onTouch = {},
                    core::ListPtr onTouchArgs = nullptr, core::Callback onDown = {}, core::Callback onUp = {},
                    bool swapOnOff = false, bool centrePivot = true, const std::string& sfx_down = "",
                    const std::string& sfx_up = "", const std::string& atlas = "");

    void toRotation(double rotation, int ms, const std::string& transition = "",
                    const core::Callback& onComplete = {}, const core::ListPtr& args = nullptr);

    void Destroy() override { BtnUIRendered::Destroy(); }

    std::optional<core::Value> getProperty(std::string_view name) const override;

    std::string id;

protected:
    void tearDown() override;
};

}  // namespace gridvale::uui::btns
