/*
 * Turns the touch events of an image into press, release and tap callbacks. One listener feeds
 * onTouch, where mIsDown carries the press from one event to the next: only a begin raises it, and
 * a move or release counts only while it is up. Destroy and dispose both lead to the same single
 * tear-down.
 */
#include "gridvale/uui/btns/SimpleBtn.h"

#include "gridvale/util/GameUtil.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchEvent.h"
#include "platform/input/TouchPhase.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::btns {

using core::Callback;
using platform::TouchPhase;

namespace {
void run(const Callback& callback) {
    // The copy keeps the callback alive while it runs, since the call may destroy the image and so
    // clear the member it came from.
    const Callback cb = callback;
    if (cb) cb.call();
}
}  // namespace

SimpleBtn::SimpleBtn(std::shared_ptr<platform::Texture> texture, Callback onTouched_, Callback onBeginTouch_,
                     Callback onEndTouch_)
    : Image(std::move(texture)), onTouched(std::move(onTouched_)), onBeginTouch(std::move(onBeginTouch_)),
      onEndTouch(std::move(onEndTouch_)) {
    setTouchable(true);
    addEventListener(platform::TouchEvent::TOUCH, Callback::method(this, &SimpleBtn::onTouch));
}

bool SimpleBtn::setEnabled(bool value) {
    if (value != mEnabled) mEnabled = value;
    return value;
}

bool SimpleBtn::touchDisabled(platform::Touch& touch) { return util::GameUtil::touchIsDeniedByTutorial(touch); }

void SimpleBtn::touchBegan(platform::Touch&) { run(onBeginTouch); }

void SimpleBtn::touchEnded(platform::Touch&) { run(onEndTouch); }

bool SimpleBtn::draggedAway(const platform::Touch& touch) const {
    // With bounds from x 100 and a width of 40, a touch at x 50 or 190 still holds the press,
    // while 49 or 191 ends it.
    const platform::Rectangle b = getBounds(nullptr);
    const double gx = touch.globalX(), gy = touch.globalY(), d = MAX_DRAG_DIST;
    return gx < b.x - d || gy < b.y - d || gx > b.x + b.width + d || gy > b.y + b.height + d;
}

void SimpleBtn::onTouch(platform::TouchEvent* event) {
    platform::Touch* touch = event ? event->getTouch(this) : nullptr;
    if (!mEnabled || !touch || touchDisabled(*touch)) return;
    auto keep = sharedSelf();
    const TouchPhase phase = touch->phase();
    if (phase == TouchPhase::BEGAN && !mIsDown) {
        mIsDown = true;
        touchBegan(*touch);
    } else if (phase == TouchPhase::MOVED && mIsDown) {
        if (!draggedAway(*touch)) return;
        // Once dragged away the press is over: coming back does not restore it, and the later
        // release is ignored until a new touch begins.
        mIsDown = false;
        touchEnded(*touch);
    } else if (phase == TouchPhase::ENDED && mIsDown) {
        if (!onTouched) return;
        // Cleared before the callback, so a touch event handled during onTouched does not find the
        // press still open and tap twice.
        mIsDown = false;
        run(onTouched);
        if (live()) touchEnded(*touch);
    }
}

void SimpleBtn::Destroy() {
    if (!life_.begin(*this)) return;
    auto keep = sharedSelf();
    onTouched = Callback();
    onBeginTouch = Callback();
    onEndTouch = Callback();
    // Takes every listener off, the touch listener with them.
    Image::dispose();
    life_.finish(*this);
}

void SimpleBtn::dispose() { Destroy(); }

std::optional<core::Value> SimpleBtn::getProperty(std::string_view name) const {
    if (name == "enabled") return core::Value(mEnabled);
    return Image::getProperty(name);
}

bool SimpleBtn::setProperty(std::string_view name, const core::Value& value) {
    if (name == "enabled") {
        setEnabled(value.asBool());
        return true;
    }
    return Image::setProperty(name, value);
}

}  // namespace gridvale::uui::btns
