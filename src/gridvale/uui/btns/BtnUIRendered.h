#pragma once
// The game's standard push button: a framework button whose two skins are
// atlas frames named after the button, whose command runs 20 ms after a
// completed press, and which refuses the touches the running tutorial does
// not allow.
//
// Skins: in the atlas "all" the frames "ui/btns/<name>_off" (at rest) and
// "ui/btns/<name>_on" (pressed); in any other atlas the same without "ui/".
// `swapOnOff` exchanges the two. An empty atlas name means the atlas in use
// (LiveData::active_spr_sheet). A missing frame draws nothing (BtnSkin).
//
// Command: a callback and its argument list. The list's elements are the
// callback's arguments (an empty or null list calls it without any), by the
// core callback's arity rule; a button made with Oper::disFn() and [type]
// dispatches that event. A second press within the 20 ms replaces the
// pending one: the command runs once, 20 ms after the last press.
//
// Press hooks: the button calls onTouchBegun each time it enters "down" and
// onTouchEnded each time it leaves it (BtnPress); they play the press sounds
// (common group) and run onDown / onUp. They come from the button
// behaviour's change of state, never after Destroy.
//
// Veto: unless `tutExempt` is set, the tutorial's touch test decides.
//
// Destroy runs once per life: it cancels the pending trigger, drops the
// additional area and the command, disposes the button and ends its life,
// so nothing scheduled reaches it afterwards. `dispose` runs Destroy. A
// callback may destroy its own button (or the screen holding it): the
// button is held while a callback runs and checks that it still lives
// before it goes on.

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
class Touch;
}  // namespace platform

namespace gridvale::uui::btns {

class BtnUIRendered : public platform::Button {
public:
    // Position (the centre, or with centrePivot false the top-left corner),
    // the skins' base name, the command, the press callbacks, the skin
    // options, the press sounds (empty: the defaults) and the atlas.
    BtnUIRendered(int x, int y, const std::string& name, core::Callback onTouch = {},
                  core::ListPtr onTouchArgs = nullptr, core::Callback onDown = {}, core::Callback onUp = {},
                  bool swapOnOff = false, bool centrePivot = true, const std::string& sfx_down = "",
                  const std::string& sfx_up = "", const std::string& atlas = "");
    ~BtnUIRendered() override;

    // Another skin (or atlas) by the same rule; position, pivot, state,
    // command and sounds stay.
    void reskin(const std::string& name, bool swapOnOff = false, const std::string& atlas = "");
    // An image of the texture as the topmost child at (x, y) with that
    // scale; it widens the area that catches the button's touches.
    void provideAdditionalArea(std::shared_ptr<platform::Texture> texture, double x = 0, double y = 0,
                               double scale = 1.0);

    // The command of a button made without one.
    void onDefaultTouch();
    // The "triggered" listener: (re)starts the 20 ms trigger.
    void preOnTrigger(platform::Event* event);
    // Runs the command.
    void onTrigger();

    bool touchDisabled(platform::Touch& touch) override;
    virtual void onTouchBegun();
    virtual void onTouchEnded();
    virtual void Destroy();
    void dispose() override;

    // Whether the button is alive and not being destroyed.
    bool live() const { return !destroying && !life_.destroyed(*this); }
    // The frame names of a skin: {up, down}.
    static std::pair<std::string, std::string> skinNames(const std::string& name, bool swapOnOff,
                                                         const std::string& atlas);

    std::string def_sfx_down = "btn_1_down";
    std::string def_sfx_up = "btn_1_up";
    bool destroying = false;
    core::Callback onTouch;
    core::ListPtr onTouchArgs;
    core::Callback onDown;
    core::Callback onUp;
    std::shared_ptr<platform::Image> addedArea;
    int toid = -1;  // the pending trigger's timer; -1: none
    std::string sfx_down;
    std::string sfx_up;
    bool tutExempt = false;
    core::ListPtr blank_arr = std::make_shared<core::List>();

protected:
    void onStateChanged(platform::ButtonState state) override;
    // The steps of Destroy; subclasses add theirs in front.
    virtual void tearDown();

private:
    static std::string atlasOf(const std::string& atlas);
    static std::shared_ptr<platform::Texture> skin(const std::string& name, bool swapOnOff,
                                                   const std::string& atlas, bool up);

    BtnSkin skin_;
    BtnPress press_;
    kv::ol::vor::kelvar::display::KvLife life_;
};

}  // namespace gridvale::uui::btns
