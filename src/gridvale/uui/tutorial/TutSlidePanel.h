#pragma once
// What the tutorial's two panels share: a dark strip 320 × 78 (the
// interface frame "misc/bg_menunode" drawn twice its size) that slides in
// from the right edge to x 0 (800 ms, "easeInOut"), stays until told to
// leave, then slides out to the left (400 ms, "easeIn") and turns
// invisible. The slide ends shift by the game root's horizontal offset, read
// once at construction. Panels never take touches.
//
// A new tween of x replaces a running one: a `hide` during the slide-in
// leaves from where the panel is, and a slide-out replaced by a new
// slide-in never reaches `hidden`. A `hide` does not cancel a `doShow` still
// waiting for its delay. Every delay and slide is the panel's own hub call,
// so the panel's Destroy ends them.

#include <memory>
#include <optional>
#include <string>

#include "core/Callback.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::tutorial {

class TutSlidePanel : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    TutSlidePanel();

    // Visible, and the slide-in starts.
    void doShow();
    // The slide-out, at once or after `delay` ms (none or 0: at once), with
    // the slide values as they are now; at its end `hidden(onComplete)`.
    void hide(const ::core::Callback& onComplete = {}, std::optional<int> delay = std::nullopt);
    // Invisible; then `onComplete` with the panel.
    virtual void hidden(const ::core::Callback& onComplete);

    int start_x = 320;
    int end_x = -320;
    int home_x = 0;
    int anim_in_ms = 800;
    std::string anim_in_trns = "easeInOut";
    int anim_out_ms = 400;
    std::string anim_out_trns = "easeIn";
    std::shared_ptr<platform::Image> bg;

protected:
    // The background again (a show starts from the same strip).
    void refreshBackground();

private:
    void slideOut(int endX, int ms, const std::string& transition, const ::core::Callback& onComplete);
};

}  // namespace gridvale::uui::tutorial
