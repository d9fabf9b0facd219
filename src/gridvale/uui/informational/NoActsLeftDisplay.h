#pragma once
// The notice that a speck has no actions left ("misc/popnal", 50 x 25): a
// long-lived image the game root holds, hidden and untouchable until
// `POPNFO_NOACTIONSLEFT` names a speck. Then, after 500 ms (at once when
// the payload's second element is true), it fades in while rising from 48
// to 62 above the speck's centre (300 ms "easeOut"), stays 600 ms, and
// rises on to 80 above it while fading out (250 ms "easeIn"), then hides.
//
// `UNITINFO_HIDING` hides it at once and drops every step still pending:
// each showing advances a sequence number that every delayed step and tween
// completion checks, so a notice cut in its wait is never shown and one cut
// in its stay never runs its out phase. A new event while it shows starts a
// fresh sequence on the same image. The speck is held weakly: one that went
// back to its pool during the wait shows nothing. The texture is read again
// on `GAMEDISPLAY_MEMBERS_SHOW`.

#include "core/Object.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"

namespace platform {
class Event;
}

namespace gridvale::uui::informational {

class NoActsLeftDisplay : public kv::ol::vor::kelvar::display::KvImage {
public:
    NoActsLeftDisplay();
    ~NoActsLeftDisplay() override;

    void showEvent(platform::Event* event);
    // Without the at-once flag the notice waits 500 ms first.
    void show(::core::Object* speck, bool atOnce = false);
    // Without the at-once flag the notice stays 600 ms first.
    void hide(int targetY, bool atOnce = false);
    void hidden();
    void cleanUp();
    void refreshTextures();

private:
    unsigned seq_ = 0;
};

}  // namespace gridvale::uui::informational
