#pragma once
// The plainest frame animation: an image that swaps its texture on a
// repeating platform interval timer (not the juggler), one frame per tick,
// wrapping after the last; it can also glide along x or y through the hub's
// tweens. It never takes touches. At most one interval timer runs per
// animation: `loop` replaces a running one, `stop` ends it and keeps the
// frame on show, `replaceFrames` stops, shows the new first frame and
// restarts only when asked.
//
// It needs at least one frame (an empty list is refused with
// std::invalid_argument); `replaceFrames` with an empty list logs and keeps
// the frames it has. `Destroy` and `dispose` are one teardown that runs
// once: the timer dies, the frames are dropped and the image is disposed;
// the owner takes it off its parent.

#include <memory>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "core/Value.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

namespace gridvale::display::eyecandy {

class SimplestAnim : public platform::Image {
public:
    using Textures = std::vector<std::shared_ptr<platform::Texture>>;

    SimplestAnim(const Textures& frames, int interval, int x = 0, int y = 0, bool startAtOnce = false,
                 bool centrePivot = true);
    ~SimplestAnim() override;

    void loop(int interval = 1000);
    void stop();
    void nextFrame();
    void replaceFrames(const Textures& frames, int interval, bool restart = false);
    // One hub tween of "x" or "y"; an empty transition is "linear".
    void toX(double value, int ms, const std::string& transition = "linear", const ::core::Callback& onComplete = {},
             const ::core::ListPtr& args = nullptr);
    void toY(double value, int ms, const std::string& transition = "linear", const ::core::Callback& onComplete = {},
             const ::core::ListPtr& args = nullptr);
    void Destroy();
    void dispose() override;

    int itr() const { return itr_; }
    int cbid() const { return cbid_; }
    const Textures& textures() const { return textures_; }

private:
    Textures textures_;
    int itr_ = 0;
    int cbid_ = -1;
    bool tornDown_ = false;
};

}  // namespace gridvale::display::eyecandy
