#pragma once
// A push button with two pairs of skins, the foreground pair ("fg") and
// the background pair ("bg"), one shown at a time: the level-select tabs and
// the normal / shadow mode switch. Its holder switches the pair (setFg); a
// press runs the command at once, inside the touch handling, with its
// arguments spread by the core callback's arity rule.
//
// Skins, from the atlas in use (LiveData::active_spr_sheet) when the button
// is made and whenever setFg changes the pair: "[ui/]mstateBtns/<name>_fg"
// or "_bg", then "_off" at rest and "_on" pressed ("ui/" only in the atlas
// "all"). A missing frame draws nothing (BtnSkin). setFg with the pair
// already shown looks nothing up.
//
// No tutorial veto and no delay. Press hooks as for the rendered button
// (BtnPress): onTouchBegun plays nothing ("none") and runs onDown,
// onTouchEnded plays "common_btn_2_up" and runs onUp. Destroy runs once per
// life and ends it; `dispose` runs Destroy. The command may destroy the
// button: it is held while the command runs.

#include <memory>
#include <string>

#include "core/Callback.h"
#include "core/Value.h"
#include "gridvale/uui/btns/BtnPress.h"
#include "gridvale/uui/btns/BtnSkin.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "platform/scene/Button.h"

namespace platform {
class Event;
class Image;
class Texture;
}  // namespace platform

namespace gridvale::uui::btns {

class BtnUIRendMultiState : public platform::Button {
public:
    BtnUIRendMultiState(int x, int y, const std::string& btnName, core::Callback onTouch,
                        core::ListPtr onTouchArgs, bool isFg = false, bool centrePivot = true);

    void setFg(bool value);
    // The "triggered" listener: runs the command.
    void onTrigger(platform::Event* event);
    // An image of the texture as a child at (x, y); it widens the area that
    // catches the button's touches. An earlier one stays a child.
    void provideAdditionalArea(std::shared_ptr<platform::Texture> texture, int x = 0, int y = 0);

    virtual void onTouchBegun();
    virtual void onTouchEnded();
    virtual void Destroy();
    void dispose() override;

    bool live() const { return !destroying && !life_.destroyed(*this); }
    // The frame names of the pair in the atlas in use: {up, down}.
    std::pair<std::string, std::string> skinNames() const;

    bool destroying = false;
    core::Callback onTouch;
    core::ListPtr onTouchArgs;
    core::Callback onDown;
    core::Callback onUp;
    std::shared_ptr<platform::Image> addedArea;
    std::string btnName;
    bool isFg;

protected:
    void onStateChanged(platform::ButtonState state) override;

private:
    void dressPair();

    BtnSkin skin_;
    BtnPress press_;
    kv::ol::vor::kelvar::display::KvLife life_;
};

}  // namespace gridvale::uui::btns
