#pragma once
// The cut scene's tap-to-continue prompt: the frames "anims/ttc/" of the
// atlas "cs" at 6 frames a second, centred at (160, 380), untouchable. It
// fades in (1000 ms, "easeIn") looping on the main juggler; `hide` stops
// it and fades it out (100 ms) before it destroys itself. Destroy stops
// it, takes it off the juggler and out of its parent, once. `create` makes
// it and shows it (the juggler needs the owned prompt, so the showing comes
// after the making).

#include <memory>

#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"

namespace gridvale::uui::scenes {

class CSPromptNext : public kv::ol::vor::kelvar::display::KvAnimatedSprite {
public:
    CSPromptNext();
    static std::shared_ptr<CSPromptNext> create();
    ~CSPromptNext() override;

    void show();
    void hide();
    void hidden();
    void Destroy() override;

    bool destroying = false;
};

}  // namespace gridvale::uui::scenes
