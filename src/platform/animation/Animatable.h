#pragma once
// Anything the juggler advances: delayed calls, tweens, movie clips, nested
// jugglers.

#include <cstddef>

#include "platform/events/EventDispatcher.h"

namespace platform {

class Juggler;

class Animatable : public virtual EventDispatcher {
public:
    virtual void advanceTime(double seconds) = 0;

    // Takes this object out of the juggler that runs it (if any); the juggler
    // drops it at once and never advances it again.
    void removeFromJuggler();
    Juggler* juggler() const { return juggler_.get(); }

    // A time is reached when it is within this much (steps of 1/120 s add up
    // a hair short of 0.1 s): delayed calls, tweens and clip frames.
    static constexpr double kTimeTolerance = 1e-9;

private:
    friend class Juggler;
    core::WeakRef<Juggler> juggler_;
    // Where the juggler last listed it: a hint, checked before use.
    std::size_t slot_ = 0;
};

}  // namespace platform
