#pragma once
// Animates named numeric properties of a target object from their values at
// the tween's first step to end values, along a named transition.
//
// Properties are read and written through core::Object::getProperty and
// setProperty, so subclasses' setters run and any property a class registers
// by name can be tweened. A tween whose target is freed or recycled takes
// itself out without completing. Its end is reached within the animation
// tolerance (a 0.1 s tween ends on the twelfth 1/120 s frame).
//
// A subclass may add a step of its own to the completion (`finished`): it
// runs right after the complete hook, unless that hook freed the tween.

#include <string>
#include <vector>

#include "core/Callback.h"
#include "platform/animation/Animatable.h"
#include "platform/animation/Transitions.h"

namespace platform {

class Tween : public Animatable {
public:
    Tween(core::Object* target, double timeSeconds, const std::string& transition = Transitions::LINEAR);
    void reset(core::Object* target, double timeSeconds, const std::string& transition = Transitions::LINEAR);

    void animate(const std::string& property, double endValue);
    void scaleTo(double factor);
    void moveTo(double x, double y);
    void fadeTo(double alpha);
    bool animatesProperty(const std::string& property) const;
    double getEndValue(const std::string& property) const;  // NaN when not animated

    void advanceTime(double seconds) override;
    bool isComplete() const;

    core::Object* target() const { return target_.get(); }
    const std::string& transition() const { return transitionName_; }
    void setTransition(const std::string& name);
    double totalTime() const { return totalTime_; }
    double currentTime() const { return currentTime_; }
    double progress() const { return progress_; }
    double delay() const { return delay_; }
    void setDelay(double seconds);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count) { repeatCount_ = count; }
    double repeatDelay() const { return repeatDelay_; }
    void setRepeatDelay(double seconds) { repeatDelay_ = seconds; }
    bool reverse = false;
    bool roundToInt = false;

    void setOnStart(core::Callback cb, core::List args = {}) { onStart_ = {std::move(cb), std::move(args)}; }
    void setOnUpdate(core::Callback cb, core::List args = {}) { onUpdate_ = {std::move(cb), std::move(args)}; }
    void setOnRepeat(core::Callback cb, core::List args = {}) { onRepeat_ = {std::move(cb), std::move(args)}; }
    void setOnComplete(core::Callback cb, core::List args = {}) { onComplete_ = {std::move(cb), std::move(args)}; }

    // While paused, advancing does nothing: time stands still, nothing
    // updates and nothing completes.
    void pause() { paused_ = true; }
    void unpause() { paused_ = false; }
    bool isPaused() const { return paused_; }

protected:
    virtual void finished() {}

private:
    struct Hook {
        core::Callback cb;
        core::List args;
        void run() const;
    };
    struct Prop {
        std::string name;
        double start;
        double end;
    };

    core::WeakRef<core::Object> target_;
    std::string transitionName_;
    // The curve as a plain function when it is one; otherwise the function
    // object, copied at setTransition.
    Transitions::Plain transitionPlain_ = nullptr;
    Transitions::Func transitionFunc_;
    std::vector<Prop> props_;
    double totalTime_ = 0;
    double currentTime_ = 0;
    double progress_ = 0;
    double delay_ = 0;
    int repeatCount_ = 1;
    double repeatDelay_ = 0;
    int currentCycle_ = -1;
    bool paused_ = false;
    Hook onStart_, onUpdate_, onRepeat_, onComplete_;
};

}  // namespace platform
