#include "platform/animation/Tween.h"

#include <cmath>
#include <limits>

#include "core/Num.h"

namespace platform {

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

void Tween::Hook::run() const {
    if (!cb) return;
    // The hook may set a new hook while it runs, which would destroy this
    // one's callback and argument list under it: call a copy.
    const core::Callback call = cb;
    if (args.empty()) {
        call.call();
        return;
    }
    const core::List copy = args;
    call.call(copy);
}

Tween::Tween(core::Object* target, double time, const std::string& transition) { reset(target, time, transition); }

void Tween::reset(core::Object* target, double time, const std::string& transition) {
    target_ = core::WeakRef<core::Object>(target);
    currentTime_ = 0;
    totalTime_ = std::max(0.0001, time);
    progress_ = 0;
    delay_ = repeatDelay_ = 0;
    onStart_ = Hook();
    onUpdate_ = Hook();
    onRepeat_ = Hook();
    onComplete_ = Hook();
    reverse = roundToInt = false;
    repeatCount_ = 1;
    currentCycle_ = -1;
    paused_ = false;
    props_.clear();
    setTransition(transition);
}

void Tween::setTransition(const std::string& name) {
    const Transitions::Curve& curve = Transitions::curve(name);
    transitionPlain_ = curve.plain;
    if (curve.plain)
        transitionFunc_ = nullptr;
    else
        transitionFunc_ = curve.func;
    transitionName_ = name;
}

void Tween::animate(const std::string& property, double endValue) {
    if (!target_) return;
    for (auto& p : props_) {
        if (p.name == property) {
            p.end = endValue;
            return;
        }
    }
    // The start value is read when the tween first moves.
    props_.push_back(Prop{property, kNaN, endValue});
}

void Tween::scaleTo(double factor) {
    animate("scaleX", factor);
    animate("scaleY", factor);
}

void Tween::moveTo(double x, double y) {
    animate("x", x);
    animate("y", y);
}

void Tween::fadeTo(double alpha) { animate("alpha", alpha); }

bool Tween::animatesProperty(const std::string& property) const {
    for (const auto& p : props_)
        if (p.name == property) return true;
    return false;
}

double Tween::getEndValue(const std::string& property) const {
    for (const auto& p : props_)
        if (p.name == property) return p.end;
    return kNaN;
}

void Tween::setDelay(double seconds) {
    currentTime_ = currentTime_ + delay_ - seconds;
    delay_ = seconds;
}

bool Tween::isComplete() const { return currentTime_ >= totalTime_ && repeatCount_ == 1; }

void Tween::advanceTime(double time) {
    auto self = lifeState();
    while (true) {
        core::Object* target = target_.get();
        if (!target) {
            // The target is gone: the tween ends without completing, paused
            // or not.
            removeFromJuggler();
            return;
        }
        if (paused_) return;
        if (time == 0 || (repeatCount_ == 1 && currentTime_ == totalTime_)) return;
        const double previous = currentTime_;
        const double rest = totalTime_ - currentTime_;
        double carryOver = time > rest ? time - rest : 0.0;
        currentTime_ += time;
        if (currentTime_ <= 0) return;  // still in its delay
        if (currentTime_ + kTimeTolerance >= totalTime_) currentTime_ = totalTime_;

        if (currentCycle_ < 0 && previous <= 0 && currentTime_ > 0) {
            ++currentCycle_;
            onStart_.run();
            if (!self->alive || !target_.get()) return;
        }

        const double ratio = currentTime_ / totalTime_;
        const bool reversed = reverse && (currentCycle_ % 2 == 1);
        const double at = reversed ? 1.0 - ratio : ratio;
        progress_ = transitionPlain_ ? transitionPlain_(at) : transitionFunc_(at);

        for (auto& p : props_) {
            if (std::isnan(p.start)) {
                auto v = target->getProperty(p.name);
                p.start = v ? v->asFloat() : 0.0;
            }
            double value = p.start + progress_ * (p.end - p.start);
            // The last step lands exactly on the end value (a transition's
            // 1.0 can come out a rounding off, and so can the sum above).
            if (currentTime_ >= totalTime_) value = reversed ? p.start : p.end;
            if (roundToInt) value = core::Num::round(value);
            target->setProperty(p.name, core::Value(value));
            if (!self->alive || !target_.get()) return;
        }

        if (onUpdate_.cb) onUpdate_.run();  // most tweens have none: no call
        if (!self->alive) return;

        if (previous < totalTime_ && currentTime_ >= totalTime_) {
            if (repeatCount_ == 0 || repeatCount_ > 1) {
                currentTime_ = -repeatDelay_;
                ++currentCycle_;
                if (repeatCount_ > 1) --repeatCount_;
                onRepeat_.run();
                if (!self->alive) return;
            } else {
                const Hook done = onComplete_;  // taken before the tween leaves its juggler
                const bool juggled = juggler() != nullptr;
                removeFromJuggler();
                if (done.cb) done.cb.call(done.args);  // a copy already
                if (!self->alive) return;
                finished();
                if (!self->alive) return;
                // Only a tween that its completion put back into a juggler
                // goes on with the rest of this frame's time.
                if (juggled && !juggler()) return;
                if (currentTime_ == 0) carryOver = 0;  // reset from the completion
            }
        }
        if (carryOver <= 0) return;
        time = carryOver;
    }
}

}  // namespace platform
