#pragma once
// The display of one enemy above the board: its clips ("/proc/", "/walk/",
// "/idle/", and for casters "/charge/", "/chargeloop/", "/in/", "/out/",
// the last two at 16 fps) at the kind's "animFps" (30 without) and scale 2,
// a hit-point bar, a turn-count badge from its pool, an invisible touch
// target whose completed tap sends "UICmdEvt-c" with the enemy, and for a
// boss (a sprite two tiles wide) the "boss" tag and a second geometry.
//
// It reads of its enemy, on every ask, the properties "isBoss", "isCaster"
// and "isChicken" (falling back to the kind's table: its "isBoss" value,
// its charge turns, the chicken kind), and its hit points at construction.
//
// Facing keeps every attachment on its screen side and its digits and
// dots unmirrored; a boss facing left pivots its sprite, tag and bar at -52
// and its status row at 52 so that the two-tile figure stays in place.
// `Destroy` hands the badge back to its pool (its alert dropped), then runs
// the entity display's teardown.

#include <memory>

#include "core/Object.h"
#include "gridvale/display/core/AnimatedEntityDisplay.h"

namespace gridvale::entities {
class Enemy;
}
namespace gridvale::display::indicative {
class TurnNumDisplay;
}
namespace platform {
class Image;
}

namespace gridvale::display::core {

class EnemyDisplay : public AnimatedEntityDisplay {
public:
    static constexpr int TAG_X = -40;

    EnemyDisplay(entities::Enemy* enemy, double x = 0, double y = 0);

    static bool isBoss(const entities::Enemy& enemy);
    static bool isCaster(const entities::Enemy& enemy);
    static bool isChicken(const entities::Enemy& enemy);
    static std::vector<std::string> animIdsFor(const entities::Enemy& enemy);

    void turnCountModified();
    void turnCountVisible(bool visible);
    void turnCountCharging();
    void turnCountNormal();
    int getProcAnimFrameMs(double frames) const;
    void onHitTouched();

    bool get_enemyIsBoss() const;
    int get_turnDisplayOffset() const { return get_enemyIsBoss() ? -10 : 0; }
    int get_hpDisplayOffset() const override { return get_enemyIsBoss() ? -52 : 0; }
    int get_statusDisplayOffsetX() const override { return get_enemyIsBoss() ? -33 : 0; }
    int get_statusDisplayOffsetY() const override { return get_enemyIsBoss() ? 6 : 0; }

    void setScaleX(double v) override;
    void killedPose(bool withPose = true) override;
    void hpDisplayVisible(bool visible) override;
    void Destroy() override;

    indicative::TurnNumDisplay* turnDisplay() const { return turnDisplay_.get(); }
    // What the enemy shows, read back: the badge's count, look and
    // visibility, the bar's visibility and whether the killed pose is on.
    int badgeCount() const;
    bool badgeCharging() const;
    bool badgeVisible() const;
    bool hpVisible() const;
    bool killed() const { return killed_; }
    platform::Image* tag() const { return tag_.get(); }
    entities::Enemy* enemy() const { return enemy_.get(); }

    int tag_x = TAG_X;

private:
    ::core::WeakRef<entities::Enemy> enemy_;
    bool boss_ = false;  // the kind's, kept for after the enemy is gone
    bool killed_ = false;
    std::shared_ptr<indicative::TurnNumDisplay> turnDisplay_;
    std::shared_ptr<platform::Image> tag_;
};

}  // namespace gridvale::display::core
