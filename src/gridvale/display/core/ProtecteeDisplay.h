#pragma once
// The display of one protectee: its five animations ("/idle/", "/walk/",
// "/fume/", "/death/", "/dead/" after "e/protectees/<abbr>") at 8 fps and
// scale 2, a hit-point bar at y -22 (drawn at -29), an invisible 44 x 44
// touch target centred on it whose completed tap sends "UICmdEvt-b" with
// the protectee, a half-transparent figure while the protectee is
// invisible (the sprite carries the alpha of the clip on show over to the
// next one), and a "killed" step that stops the figure in its permanent
// colour without laying it down or dimming it.

#include <string>
#include <vector>

#include "core/Object.h"
#include "gridvale/display/core/AnimatedEntityDisplay.h"

namespace gridvale::entities {
class Protectee;
}

namespace gridvale::display::core {

class ProtecteeDisplay : public AnimatedEntityDisplay {
public:
    static constexpr const char* SUFFIXES[] = {"/idle/", "/walk/", "/fume/", "/death/", "/dead/"};

    ProtecteeDisplay(entities::Protectee* protectee, double x = 0, double y = 0, int fps = 8, int offsetX = 0,
                     int offsetY = 0, const ::core::ListPtr& fpsList = nullptr);

    static std::vector<std::string> animIdsFor(const entities::Protectee& protectee);

    void setAsInvisible();
    void setAsVisible();
    // The alpha of the clip on show (1 with none).
    double figureAlpha() const;
    void onHitTouched();
    void killedPose(bool withPose = true) override;
    bool killed() const { return killed_; }
    // The share of hit points last shown, and whether the bar is shown.
    double hpFraction() const { return hpFraction_; }
    bool hpVisible() const;
    void hpSetAsFraction(double fraction);

    void Destroy() override;

private:
    ::core::WeakRef<entities::Protectee> protectee_;
    double hpFraction_ = 1;
    bool killed_ = false;
};

}  // namespace gridvale::display::core
