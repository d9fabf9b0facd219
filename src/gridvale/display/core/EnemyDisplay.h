#pragma once
// The display of one enemy: its figure (the animations "e/enemies/<abbr>/
// <name>/"), a hit-point bar and the turn badge that shows the enemy's turn
// counter in its normal or its charging look, and the killed pose.
//
// This is the least form the enemies need until the entity displays draw
// frames: like the entity display it extends, it keeps what it is told to
// show (the badge's count, look and visibility, the bar's share and
// visibility, the killed pose), so the enemies play and can be inspected
// with no atlas and no renderer.

#include <string>

#include "core/Object.h"
#include "gridvale/display/AnimatedEntityDisplay.h"

namespace gridvale::entities {
class Enemy;
}

namespace gridvale::display::core {

class EnemyDisplay : public display::AnimatedEntityDisplay {
public:
    EnemyDisplay(entities::Enemy* enemy, double x = 0, double y = 0);

    // --- Turn badge ----------------------------------------------------------
    void turnCountVisible(bool visible) { badgeVisible_ = visible; }
    bool badgeVisible() const { return badgeVisible_; }
    // The badge shows the enemy's current turn count.
    void turnCountModified();
    int badgeCount() const { return badgeCount_; }
    void turnCountCharging() { badgeCharging_ = true; }
    void turnCountNormal() { badgeCharging_ = false; }
    bool badgeCharging() const { return badgeCharging_; }

    // --- Hit points and death ------------------------------------------------
    void hpSetAsFraction(double fraction) { hpFraction_ = fraction; }
    double hpFraction() const { return hpFraction_; }
    void hpDisplayVisible(bool visible) { hpVisible_ = visible; }
    bool hpVisible() const { return hpVisible_; }
    void killedPose(bool withPose = true);
    bool killed() const { return killed_; }

    // The moment of the action animation's frame, in ms: floor(frame x the
    // whole part of (1000 / frames per second) + 0.5), at the kind's frame
    // rate (12 when it has none).
    int getProcAnimFrameMs(double frame) const;

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    ::core::WeakRef<entities::Enemy> enemy_;
    bool badgeVisible_ = true;
    int badgeCount_ = 0;
    bool badgeCharging_ = false;
    double hpFraction_ = 1;
    bool hpVisible_ = true;
    bool killed_ = false;
};

}  // namespace gridvale::display::core
