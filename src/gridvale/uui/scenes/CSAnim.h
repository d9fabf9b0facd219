#pragma once
// One panel (node) of a cut scene: a picture that steps through its frame
// textures on a repeating framework timer. Placed at (16, 580) at scale 2
// and invisible until the player brings it in.
//
// Options: the delay between frames (300 ms when absent or negative; 0
// ticks once a frame), whether it loops (a non-looping node stops on its
// last frame), whether after the first pass only its last two frames
// alternate (this forces looping; with `last2FrmsFps` of 0 or more the
// alternation runs at that delay), and whether it is sliced (its first
// texture is a fixed background under the animated frames).
//
// `startAnimating` while the timer runs keeps the one timer; `stopAnimating`
// shows the last frame and stops. A node without a texture, or a sliced one
// with fewer than two, is refused with std::invalid_argument. Destroy stops
// the timer and empties the node; the textures belong to their atlas.

#include <memory>
#include <vector>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform

namespace gridvale::uui::scenes {

class CSAnim : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    using Textures = std::vector<std::shared_ptr<platform::Texture>>;

    explicit CSAnim(Textures textures, int frameDelay = 300, bool loops = true, bool loopsLast2Frames = false,
                    bool isSliced = false, int last2FrmsFps = -1);
    ~CSAnim() override;

    void startAnimating();
    void stopAnimating();
    void nextFrame();
    bool get_isAnimatable() const { return textures.size() > 1; }
    bool animating() const { return intervalId >= 0; }
    void Destroy() override;

    Textures textures;
    int frameDelay;
    bool loops;
    bool loopsLast2Frames;
    bool isSliced;
    int last2FrmsFps;
    std::shared_ptr<platform::Image> bg, frame;
    int currFrame = 0;
    int intervalId = -1;

private:
    void showFrame(int index);
};

}  // namespace gridvale::uui::scenes
