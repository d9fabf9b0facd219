#pragma once
// The white veil over the board: "ui/misc/coverwh" (24 x 36, opaque white)
// at scale 16 from (-32, -44) of the game root, shown at alpha 0.7. It
// fades in on "UICmdEvt-d" and out on "UICmdEvt-f", 300 ms "easeOut" each,
// and announces the end of each fade: "UICmdEvt-e" once shown, "UICmdEvt-g"
// once hidden. While it is up the flags of the live state say so
// (`cover_ovrgame_shown`, `placement_interaction_enabled` off; placement
// comes back at the end of the fade-out unless a speck action runs) and the
// music plays at 0.6 of its volume, back to full from the start of the
// fade-out. A tap that begins on the shown cover asks for it to be hidden
// ("UICmdEvt-f") while `covergameplay_touchallowed` is set and
// `covergameplay_tempDeny` is not; every touch over it stays on it.
//
// The fades follow their requests literally: a request during a fade
// replaces it (the replaced fade's end never comes), a show starts again
// from alpha 0, a hide fades from where the alpha is, and a hide while
// hidden runs the whole fade-out again, "UICmdEvt-g" included. The cover
// lives for the run and never removes its listeners.

#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/input/TouchEvent.h"

namespace gridvale::display::core {

class CoverGameplay : public kv::ol::vor::kelvar::display::KvImage {
public:
    static constexpr double SHOWN_ALPHA = 0.7;
    static constexpr int FADE_MS = 300;
    static constexpr double MUSIC_FACTOR = 0.6;

    CoverGameplay();

    void show();
    void shown();
    void onTouch(platform::TouchEvent* event);
    void hide();
    void hidden();
};

}  // namespace gridvale::display::core
