#pragma once
// Advances animatable objects. Objects are advanced in the order they were
// added; an object added during an advance is first advanced in the next one;
// an object removed during an advance is not advanced again. A juggler may
// be advanced again from inside one of its own calls: the nested advance
// runs every object once more (the one whose call it is included) and the
// outer one goes on where it stood.

#include <functional>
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

    // Delayed calls of a callback (compared by identity), pending or not.
    void removeDelayedCalls(const core::Callback& call);
    bool containsDelayedCalls(const core::Callback& call) const;

    std::shared_ptr<DelayedCall> delayCall(core::Callback call, double delaySeconds, core::List args = {});
    std::shared_ptr<DelayedCall> repeatCall(core::Callback call, double intervalSeconds, int repeatCount = 0,
                                            core::List args = {});

    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    std::size_t size() const;

private:
    void clearSlot(std::size_t slot);
    // Takes out every object `match` holds for (cleared in place, as `remove`).
    void removeWhere(const std::function<bool(Animatable&)>& match);
    std::vector<std::shared_ptr<Animatable>> objects_;
    double elapsed_ = 0;
    int depth_ = 0;  // advances under way
};

}  // namespace platform
