/*
 * Steps a picture through a list of textures on an interval timer. The constructor validates the
 * list and splits off a fixed background if sliced; from then on textures holds only the animated
 * frames. Each tick runs nextFrame, which advances, wraps, or stops through stopAnimating. An
 * intervalId of 0 or more means the timer is running.
 */
#include "gridvale/uui/scenes/CSAnim.h"

#include <stdexcept>

#include "platform/app/Timers.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::scenes {

namespace {
// Runs in the initialiser list, so a bad list throws before the constructor body reads its front.
CSAnim::Textures checked(CSAnim::Textures textures, bool sliced) {
    if (textures.empty() || !textures.front()) throw std::invalid_argument("CSAnim: a node needs a texture");
    if (sliced && textures.size() < 2)
        throw std::invalid_argument("CSAnim: a sliced node needs a background and a frame");
    return textures;
}
}  // namespace

CSAnim::CSAnim(Textures given, int delay, bool loop, bool last2, bool sliced, int last2Delay)
    : KvDisplayObjContainer(16, 580),
      textures(checked(std::move(given), sliced)),
      frameDelay(delay < 0 ? 300 : delay),
      loops(last2 ? true : loop),
      loopsLast2Frames(last2),
      isSliced(sliced),
      last2FrmsFps(last2Delay) {
    setPivotX(0);
    setPivotY(0);
    setScaleX(2);
    setScaleY(2);
    if (isSliced) {
        bg = std::make_shared<platform::Image>(textures.front());
        addChild(bg);
        // Three sliced textures leave two frames, with index 0 the first animated one.
        textures.erase(textures.begin());
    }
    frame = std::make_shared<platform::Image>(textures.front());
    addChild(frame);
    setVisible(false);
}

CSAnim::~CSAnim() {
    endLife();
    if (intervalId >= 0) platform::Timers::clear(intervalId);
}

void CSAnim::showFrame(int index) {
    if (frame && index >= 0 && index < static_cast<int>(textures.size())) frame->setTexture(textures[index]);
}

void CSAnim::startAnimating() {
    if (textures.size() <= 1 || intervalId >= 0) return;
    intervalId = platform::Timers::setInterval(core::Callback::method(this, &CSAnim::nextFrame), frameDelay);
}

void CSAnim::stopAnimating() {
    if (textures.empty()) return;
    showFrame(static_cast<int>(textures.size()) - 1);
    if (textures.size() < 2) return;
    if (intervalId >= 0) {
        platform::Timers::clear(intervalId);
        intervalId = -1;
    }
}

void CSAnim::nextFrame() {
    const int n = static_cast<int>(textures.size());
    ++currFrame;
    if (currFrame < n) {
        showFrame(currFrame);
        return;
    }
    if (!loops) {
        stopAnimating();
        return;
    }
    // With five frames, ticks show 1, 2, 3, 4, then 3, 4, 3, 4.
    if (loopsLast2Frames) {
        currFrame = n - 2;
        if (last2FrmsFps >= 0) {
            frameDelay = last2FrmsFps;
            last2FrmsFps = -1;
            // The running timer keeps its old delay and blocks startAnimating, so it is stopped
            // first. Setting last2FrmsFps to -1 makes this happen once.
            stopAnimating();
            startAnimating();
        }
        showFrame(currFrame);
        return;
    }
    currFrame = 0;
    showFrame(0);
}

void CSAnim::Destroy() {
    if (destroying()) return;
    // Must precede textures.clear(), because stopAnimating returns early on an empty list and
    // would leave the timer running.
    stopAnimating();
    if (bg) removeChild(bg.get(), true);
    if (frame) removeChild(frame.get(), true);
    bg.reset();
    frame.reset();
    textures.clear();
    KvDisplayObjContainer::Destroy();
}

}  // namespace gridvale::uui::scenes
