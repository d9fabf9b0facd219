/*
 * Counts time towards a delay, makes the call when it is reached and carries the surplus into the
 * next round of a repeating call. A juggler drives advanceTime, and complete takes the same path
 * with the time that is left.
 */
#include "platform/animation/DelayedCall.h"

#include <algorithm>

namespace platform {

namespace {
// Above zero, so each round of a repeating call uses up time and the loop ends.
constexpr double kMinDelay = 0.0001;
}

DelayedCall::DelayedCall(core::Callback call, double delay, core::List args) { reset(std::move(call), delay, std::move(args)); }

void DelayedCall::reset(core::Callback call, double delay, core::List args) {
    call_ = std::move(call);
    args_ = std::move(args);
    totalTime_ = std::max(delay, kMinDelay);
    currentTime_ = 0;
    repeatCount_ = 1;
    replyItr = infinite = kill = false;
    ++resets_;
}

void DelayedCall::advanceTime(double seconds) {
    auto self = lifeState();
    double time = seconds;
    // Iterative so that many calls falling due in one long frame cannot
    // overflow the stack.
    for (;;) {
        if (!call_.alive()) {
            removeFromJuggler();
            return;
        }
        const double previous = currentTime_;
        const double reached = previous + time;
        if (previous >= totalTime_ || reached + kTimeTolerance < totalTime_) {
            currentTime_ = std::min(totalTime_, reached);
            return;
        }
        currentTime_ = totalTime_;
        if (repeatCount_ == 0 || repeatCount_ > 1) {
            // Copies, because the callback may reset or destroy this object while it runs.
            core::Callback cb = call_;
            core::List args = args_;
            const bool juggled = juggler() != nullptr;
            const unsigned resets = resets_;
            cb.call(args);
            if (!self->alive) return;
            if (resets_ != resets) return;  // reset from inside its own call: a fresh call now
            if (repeatCount_ > 0) --repeatCount_;
            if (juggled && !juggler()) return;  // cancelled from inside its own call
            currentTime_ = 0;
            // A repeating 0.1 s call advanced by 0.25 s from zero is made twice, with 0.15 s and
            // then 0.05 s left over; the last 0.05 s stays as progress.
            time = reached - totalTime_;
            if (time <= 0) return;
        } else {
            core::Callback cb = call_;
            core::List args = args_;
            // Leaves the juggler before the call, so the callback can reset this object and add it
            // again.
            removeFromJuggler();
            cb.call(args);
            return;
        }
    }
}

void DelayedCall::complete() {
    double rest = totalTime_ - currentTime_;
    if (rest > 0) advanceTime(rest);
}

}  // namespace platform
