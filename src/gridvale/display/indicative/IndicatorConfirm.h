#pragma once
// The looping marker over the tile a speck's action will target: the frames
// "ui/indicator_confirm/01" to "06" at 8 frames a second. It starts hidden
// and paused; `show` centres it on a screen point (x - 26, y - 26 with a
// pivot of 6 on the 64 x 64 frames) and, when it was hidden, starts it on
// the current juggler; `hide` pauses it, hides it and takes it off the
// juggler. It takes its frames again on every "UICmdEvt-ggg" (the atlas may
// have been loaded again since). Not pooled; Destroy drops its listener
// with its life.

#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"

namespace gridvale::display::indicative {

class IndicatorConfirm : public kv::ol::vor::kelvar::display::KvAnimatedSprite {
public:
    static constexpr double FPS = 8;

    IndicatorConfirm();

    void refreshTextures();
    void show(int x, int y);
    void hide();
    void Destroy() override;

private:
    static Textures frames();
};

}  // namespace gridvale::display::indicative
