#pragma once
// A fragment filter that brightens the object's colours inside a soft
// diagonal band of light (ShineFilterEffect). `position` and `intensity`
// can be tweened by name; every change asks for a redraw.

#include <memory>
#include <vector>

#include "platform/render/FragmentFilter.h"
#include "platform/render/ShineFilterEffect.h"

namespace platform {

class ShineFilter : public FragmentFilter {
public:
    ShineFilter() = default;

    double intensity();
    void setIntensity(double value);
    double position();
    void setPosition(double value);
    // A copy of the tint's three factors.
    std::vector<double> rgbTint();
    // Takes the first three values (fewer are ignored: the tint stays).
    const std::vector<double>& setRgbTint(const std::vector<double>& tint);

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

protected:
    std::shared_ptr<FilterEffect> createEffect() override;

private:
    ShineFilterEffect& shine();
};

}  // namespace platform
