#pragma once
// The information overlay of an enemy: opened by
// `EntityEvt::ENEMYINFO_VIEW_SHOW` [enemy] (anything but an enemy is ignored),
// it fades the cover in, lifts the enemy above it and slides in the frame's
// boxes with its pages. The board moves with [22] and back to 0 (quick) as it closes.
// `COVER_OVRGAME_HIDE` closes it once (a second one while closing does
// nothing); `COVER_OVRGAME_HIDDEN` lowers the enemy and drops both
// listeners, so a closed overlay hears neither until it opens again.

#include "core/Object.h"
#include "gridvale/uui/midgame/infooverlays/UIActEntInfoOverlay.h"

namespace gridvale::uui::midgame::infooverlays {

class UIEnemyInfoOverlay : public UIActEntInfoOverlay {
public:
    UIEnemyInfoOverlay();

    void showEvent(platform::Event* event);
    void show(entities::Enemy* enemy);
    void hide();
    void onHidden() override;
    void cleanUp();

    ::core::WeakRef<entities::Enemy> enemy;
};

}  // namespace gridvale::uui::midgame::infooverlays
