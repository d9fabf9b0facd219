#pragma once
// An image that works as a button without states or skins: the touch area
// of the board's entity displays. It reports the start of a press, its end
// and a completed tap to three callbacks of its owner (no arguments).
//
// A press begins with a touch that begins on the image; a move farther than
// MAX_DRAG_DIST (50) beyond any edge of its stage bounds (strictly) cancels
// it: onEndTouch, no tap. A release while pressed is a tap when onTouched is
// set: onTouched, then onEndTouch; without onTouched the release does
// nothing and the image stays pressed. Disabled, or with the touch refused
// by the tutorial, nothing happens and nothing changes.
//
// A callback may destroy the image or its owner: the image is held while a
// callback runs, and onEndTouch follows onTouched only when the image was
// not destroyed meanwhile. Destroy runs once per life: it stops listening,
// drops the callbacks, disposes the image and ends its life; it does not
// take the image out of its parent (the owner does). `dispose` runs Destroy.

#include <memory>
#include <optional>
#include <string_view>

#include "core/Callback.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "platform/scene/Image.h"

namespace platform {
class Texture;
class Touch;
class TouchEvent;
}  // namespace platform

namespace gridvale::uui::btns {

class SimpleBtn : public platform::Image {
public:
    static constexpr double MAX_DRAG_DIST = 50;

    SimpleBtn(std::shared_ptr<platform::Texture> texture, core::Callback onTouched, core::Callback onBeginTouch,
              core::Callback onEndTouch);

    bool enabled() const { return mEnabled; }
    // Leaves a press in progress as it is.
    bool setEnabled(bool value);

    virtual bool touchDisabled(platform::Touch& touch);
    void touchBegan(platform::Touch& touch);
    void touchEnded(platform::Touch& touch);
    void onTouch(platform::TouchEvent* event);

    virtual void Destroy();
    void dispose() override;
    bool live() const { return !life_.destroyed(*this); }

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    core::Callback onTouched;
    core::Callback onBeginTouch;
    core::Callback onEndTouch;
    bool mEnabled = true;
    bool mIsDown = false;

private:
    bool draggedAway(const platform::Touch& touch) const;

    kv::ol::vor::kelvar::display::KvLife life_;
};

}  // namespace gridvale::uui::btns
