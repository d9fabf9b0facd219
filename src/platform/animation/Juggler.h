#pragma once
// Advances animatable objects. Objects are advanced in the order they were
// added; an object added during an advance is first advanced in the next one;
// an object removed during an advance is not advanced again.

#include <memory>
#include <vector>

#include "core/Callback.h"
#include "platform/animation/Animatable.h"

namespace platform {

class DelayedCall;
class Tween;

class Juggler : public Animatable {
public:
    Juggler() = default;
    ~Juggler() override;

    // The juggler keeps the object alive while it runs it.
    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    void purge();
    // Tweens of a target.
    void removeTweens(const core::Object* target);
    bool containsTweens(const core::Object* target) const;

    std::shared_ptr<DelayedCall> delayCall(core::Callback call, double delaySeconds, core::List args = {});
    std::shared_ptr<DelayedCall> repeatCall(core::Callback call, double intervalSeconds, int repeatCount = 0,
                                            core::List args = {});

    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    std::size_t size() const;

private:
    std::vector<std::shared_ptr<Animatable>> objects_;
    double elapsed_ = 0;
};

}  // namespace platform
