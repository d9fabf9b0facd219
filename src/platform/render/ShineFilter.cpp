/*
 * Gives the shine's intensity, position and tint as filter properties but stores none of them
 * here: getters and setters reach through shine() into the effect's two uniform vectors. A setter
 * that writes there also asks for a redraw, since writing the vector alone notifies nothing.
 * Access by name runs through the same getters and setters, and other names go to the base class.
 */
#include "platform/render/ShineFilter.h"

namespace platform {

std::shared_ptr<FilterEffect> ShineFilter::createEffect() { return std::make_shared<ShineFilterEffect>(); }

// The cast is unchecked and relies on createEffect() returning a ShineFilterEffect, so an override
// must keep to that type.
ShineFilterEffect& ShineFilter::shine() { return static_cast<ShineFilterEffect&>(*effect()); }

double ShineFilter::intensity() { return shine().vOffset()[0]; }

void ShineFilter::setIntensity(double value) {
    shine().vOffset()[0] = value;
    setRequiresRedraw();
}

double ShineFilter::position() { return shine().vOffset()[1]; }

void ShineFilter::setPosition(double value) {
    shine().vOffset()[1] = value;
    setRequiresRedraw();
}

std::vector<double> ShineFilter::rgbTint() {
    const auto& c = shine().vColor();
    return {c[0], c[1], c[2]};
}

const std::vector<double>& ShineFilter::setRgbTint(const std::vector<double>& tint) {
    if (tint.size() >= 3) {
        auto& c = shine().vColor();
        for (int i = 0; i < 3; ++i) c[i] = tint[i];
        setRequiresRedraw();
    }
    // Hands back the caller's list, even one too short to be stored.
    return tint;
}

std::optional<core::Value> ShineFilter::getProperty(std::string_view name) const {
    auto* self = const_cast<ShineFilter*>(this);  // the effect is made on first use
    if (name == "intensity") return core::Value(self->intensity());
    if (name == "position") return core::Value(self->position());
    return FragmentFilter::getProperty(name);
}

bool ShineFilter::setProperty(std::string_view name, const core::Value& value) {
    if (name == "intensity") {
        setIntensity(value.asFloat());
        return true;
    }
    if (name == "position") {
        setPosition(value.asFloat());
        return true;
    }
    return FragmentFilter::setProperty(name, value);
}

}  // namespace platform
