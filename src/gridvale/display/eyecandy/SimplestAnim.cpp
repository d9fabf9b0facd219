/*
 * Steps an image through a list of textures on an interval timer, with cbid_ holding the timer's
 * id and -1 meaning none. loop, stop and replaceFrames work through that one id, and once dispose
 * has raised tornDown_ the animation cannot be started or given frames again.
 */
#include "gridvale/display/eyecandy/SimplestAnim.h"

#include <stdexcept>

#include "core/Log.h"
#include "kv/ol/vor/kelvar/display/KvTweens.h"
#include "platform/app/Timers.h"

namespace gridvale::display::eyecandy {

namespace {

// Runs inside the base-class initialiser, before front() is taken, since front() of an empty
// vector is undefined.
const SimplestAnim::Textures& refuseEmpty(const SimplestAnim::Textures& frames) {
    if (frames.empty()) throw std::invalid_argument("SimplestAnim needs at least one frame");
    return frames;
}

}  // namespace

SimplestAnim::SimplestAnim(const Textures& frames, int interval, int x, int y, bool startAtOnce, bool centrePivot)
    : platform::Image(refuseEmpty(frames).front()), textures_(frames) {
    if (centrePivot) pivotCentre();
    setX(x);
    setY(y);
    setTouchable(false);
    if (startAtOnce) loop(interval);
}

SimplestAnim::~SimplestAnim() {
    endLife();
    // The timer's callback points at this object, so a timer left by an animation that was not
    // disposed must end here.
    if (cbid_ != -1) platform::Timers::clear(cbid_);
}

void SimplestAnim::loop(int interval) {
    if (tornDown_) return;
    stop();
    cbid_ = platform::Timers::setInterval(::core::Callback::method(this, &SimplestAnim::nextFrame), interval);
}

void SimplestAnim::stop() {
    if (cbid_ == -1) return;
    platform::Timers::clear(cbid_);
    cbid_ = -1;
}

void SimplestAnim::nextFrame() {
    if (textures_.empty()) return;
    ++itr_;
    // With three frames the index runs 0, 1, 2, 0; a single frame stays at 0.
    if (itr_ >= static_cast<int>(textures_.size())) itr_ = 0;
    setTexture(textures_[static_cast<std::size_t>(itr_)]);
}

void SimplestAnim::replaceFrames(const Textures& frames, int interval, bool restart) {
    if (tornDown_) return;
    if (frames.empty()) {
        ::core::Log::error("SimplestAnim: replaceFrames without frames; the frames on show stay");
        return;
    }
    stop();
    textures_ = frames;
    // An index from a longer old list could lie past the end of the new one.
    itr_ = 0;
    setTexture(textures_.front());
    if (restart) loop(interval);
}

void SimplestAnim::toX(double value, int ms, const std::string& transition, const ::core::Callback& onComplete,
                       const ::core::ListPtr& args) {
    kv::ol::vor::kelvar::display::KvTweens::single(this, "x", value, ms, transition, onComplete, args);
}

void SimplestAnim::toY(double value, int ms, const std::string& transition, const ::core::Callback& onComplete,
                       const ::core::ListPtr& args) {
    kv::ol::vor::kelvar::display::KvTweens::single(this, "y", value, ms, transition, onComplete, args);
}

void SimplestAnim::Destroy() { dispose(); }

void SimplestAnim::dispose() {
    if (tornDown_) return;
    // Raised first, so loop and replaceFrames refuse from here on and a second call returns at
    // once.
    tornDown_ = true;
    stop();
    textures_.clear();
    platform::Image::dispose();
}

}  // namespace gridvale::display::eyecandy
