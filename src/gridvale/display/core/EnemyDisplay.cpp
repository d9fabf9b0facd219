#include "gridvale/display/core/EnemyDisplay.h"

#include <cmath>

#include "gridvale/data/EnemiesData.h"
#include "gridvale/entities/Enemy.h"

namespace gridvale::display::core {

namespace {
constexpr double DEFAULT_FPS = 12;
}

EnemyDisplay::EnemyDisplay(entities::Enemy* enemy, double x, double y)
    : AnimatedEntityDisplay(x, y), enemy_(enemy) {}

void EnemyDisplay::turnCountModified() {
    if (entities::Enemy* e = enemy_.get()) badgeCount_ = e->turnCount;
}

void EnemyDisplay::killedPose(bool withPose) {
    killed_ = true;
    if (withPose) stop();
}

int EnemyDisplay::getProcAnimFrameMs(double frame) const {
    const entities::Enemy* e = enemy_.get();
    const double fps = e ? data::EnemiesData::grab(e->kind, "animFps", DEFAULT_FPS).asFloat() : DEFAULT_FPS;
    return static_cast<int>(std::floor(frame * std::trunc(1000 / (fps > 0 ? fps : DEFAULT_FPS)) + 0.5));
}

std::optional<::core::Value> EnemyDisplay::getProperty(std::string_view name) const {
    if (name == "badgeCount") return ::core::Value(badgeCount_);
    if (name == "badgeVisible") return ::core::Value(badgeVisible_);
    return AnimatedEntityDisplay::getProperty(name);
}

}  // namespace gridvale::display::core
