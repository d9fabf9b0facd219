#pragma once
// Calls a callback after a delay, once or a number of times (0: for ever).
// All calls that fall due within one advance are made in it; a call falls
// due once its time is reached within a small tolerance (1e-9 s, as clip
// frames do), so floating-point carry never costs a call or a frame. A call
// whose callback's object is gone takes itself out silently.

#include "core/Callback.h"
#include "platform/animation/Animatable.h"

namespace platform {

class DelayedCall : public Animatable {
public:
    DelayedCall(core::Callback call, double delaySeconds, core::List args = {});
    void reset(core::Callback call, double delaySeconds, core::List args = {});

    void advanceTime(double seconds) override;
    // Jumps to the end of the current delay, making the call.
    void complete();
    bool isComplete() const { return repeatCount_ == 1 && currentTime_ >= totalTime_; }

    double totalTime() const { return totalTime_; }
    double currentTime() const { return currentTime_; }
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count) { repeatCount_ = count; }
    const core::List& arguments() const { return args_; }
    const core::Callback& callback() const { return call_; }

    // Marks the game's hub sets on its calls; the call's own advance reads none.
    bool replyItr = false;
    bool infinite = false;
    bool kill = false;

private:
    core::Callback call_;
    core::List args_;
    double totalTime_ = 0;
    double currentTime_ = 0;
    int repeatCount_ = 1;
    unsigned resets_ = 0;  // grows with every reset, so a call can tell it was reused
};

}  // namespace platform
