#pragma once
// A filter on a display object: the object is drawn offscreen, then onto its
// target through the filter's effect. The effect is made on first use, so a
// new filter can be read and set before it is first drawn. Subclasses
// provide their effect and register their properties by name for tweens.

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace platform {

class FilterEffect;

class FragmentFilter : public EventDispatcher {
public:
    FragmentFilter();
    ~FragmentFilter() override;

    const std::shared_ptr<FilterEffect>& effect();
    // Extra room around the object's bounds, in stage units.
    double padding = 0;
    // Sends "change": the filter's output must be drawn again.
    void setRequiresRedraw();
    // Counts the changes (a painter compares it with what it drew).
    std::uint64_t changes() const { return changes_; }
    virtual void dispose();

protected:
    virtual std::shared_ptr<FilterEffect> createEffect();

private:
    std::shared_ptr<FilterEffect> effect_;
    std::uint64_t changes_ = 0;
};

}  // namespace platform
