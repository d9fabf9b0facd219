#pragma once
// The display of one protectee: its five animations ("/idle/", "/walk/",
// "/fume/", "/death/", "/dead/" after "e/protectees/" and the kind's
// abbreviation), a hit-point bar, a half-transparent figure while the
// protectee is invisible, and a killed step that stops the figure without
// laying it down. A tap on it asks for the protectee's information.
//
// Like the entity display it extends, this form draws no frames yet: it
// keeps the shown share of hit points, whether the bar is shown and the
// figure's alpha, so the protectee plays and can be inspected with no atlas
// and no renderer.

#include <string>
#include <vector>

#include "core/Object.h"
#include "gridvale/display/AnimatedEntityDisplay.h"

namespace gridvale::entities {
class Protectee;
}

namespace gridvale::display {

class ProtecteeDisplay : public AnimatedEntityDisplay {
public:
    ProtecteeDisplay(entities::Protectee* protectee, double x = 0, double y = 0);

    // The animation ids, idle first.
    const std::vector<std::string>& animIds() const { return animIds_; }

    void hpSetAsFraction(double fraction) { hpFraction_ = fraction; }
    double hpFraction() const { return hpFraction_; }
    void hpDisplayVisible(bool visible) { hpVisible_ = visible; }
    bool hpVisible() const { return hpVisible_; }

    // The figure at alpha 0.5 / 1 (the whole display's alpha is apart).
    void setAsInvisible() { figureAlpha_ = 0.5; }
    void setAsVisible() { figureAlpha_ = 1; }
    double figureAlpha() const { return figureAlpha_; }

    // Stops the figure on its first frame in its permanent colour; never
    // laid down or dimmed.
    void killedPose(bool withPose = true);
    bool killed() const { return killed_; }

    // A completed tap: PROTECTEE_TOUCHED with the protectee.
    void onHitTouched();

    void Destroy() override;

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    ::core::WeakRef<entities::Protectee> protectee_;
    std::vector<std::string> animIds_;
    double hpFraction_ = 1;
    bool hpVisible_ = true;
    double figureAlpha_ = 1;
    bool killed_ = false;
};

}  // namespace gridvale::display
