/*
 * Makes a filter's effect on demand and keeps it, and counts and announces the changes that call
 * for a redraw.
 */
#include "platform/render/FragmentFilter.h"

#include "platform/events/Event.h"
#include "platform/render/FilterEffect.h"

namespace platform {

FragmentFilter::FragmentFilter() = default;
FragmentFilter::~FragmentFilter() = default;

const std::shared_ptr<FilterEffect>& FragmentFilter::effect() {
    if (!effect_) effect_ = createEffect();
    return effect_;
}

std::shared_ptr<FilterEffect> FragmentFilter::createEffect() { return std::make_shared<FilterEffect>(); }

void FragmentFilter::setRequiresRedraw() {
    // Counted before the event goes out, so listeners already read the new number.
    ++changes_;
    dispatchEventWith(Event::CHANGE);
}

void FragmentFilter::dispose() { removeEventListeners(); }

}  // namespace platform
