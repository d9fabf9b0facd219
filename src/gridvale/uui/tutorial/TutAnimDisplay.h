#pragma once
// The tutorial's animation panel: the sliding strip with a looping frame
// animation of the atlas "tut" (every frame under a prefix such as
// "pt6/anim_1", in name order), centred on the strip, one frame every
// `frameMs` milliseconds, wrapping after the last. `show` slides in at once.
// Made with `selfDestroyOnHide`, the panel destroys itself after its
// slide-out (it stays in its parent's child list, invisible and empty).
// Destroy stops the frame timer before anything is released.

#include <memory>
#include <string>

#include "gridvale/display/eyecandy/SimplestAnim.h"
#include "gridvale/uui/tutorial/TutSlidePanel.h"

namespace gridvale::uui::tutorial {

class TutAnimDisplay : public TutSlidePanel {
public:
    explicit TutAnimDisplay(bool selfDestroyOnHide = false);
    void show(const std::string& id, int y, int frameMs);
    void hidden(const ::core::Callback& onComplete) override;
    void Destroy() override;

    std::shared_ptr<display::eyecandy::SimplestAnim> anim;
    bool selfDestroyOnHide = false;
};

}  // namespace gridvale::uui::tutorial
