#pragma once
// The pulsing word TAP ("tap" of the atlas "tut", pivot at its middle) that
// the cover lays on a hole the player is to tap, shifted towards the middle
// of the hole by type. It is invisible until its first `starter`, then
// cycles for as long as it exists: grow in from scale 3 while turning opaque
// (400 ms, "easeOut"), hold 700 ms, shrink to 0.1 while fading out (600 ms,
// "easeIn"), pause 1250 ms. `decommission` stops the pulse where it is,
// `blend` then fades it to 0; both cancel the pending `starter` and `ender`
// (they are recorded one-shots), so nothing reaches a destroyed indicator.

#include <optional>
#include <string>

#include "platform/scene/Image.h"

namespace gridvale::uui::tutorial {

class TutTapIndicator : public platform::Image {
public:
    TutTapIndicator(const std::string& type, int x, int y, int delay);
    ~TutTapIndicator() override;

    void starter();
    void mid();
    void ender();
    void ended(std::optional<int> delay = std::nullopt);
    void decommission();
    void blend(int ms);
    void Destroy();

    static int addedX(const std::string& type);
    static int addedY(const std::string& type);
};

}  // namespace gridvale::uui::tutorial
