#pragma once
// The information overlay of a speck, where the player also makes a speck
// act. Opened by `EntityEvt::UNITINFO_VIEW_SHOW` [speck]: the cover fades
// in, the speck is lifted above it, the board slides up 24 units and the
// frame's boxes describe the speck, with the action and move buttons.
//
// Actioning: the action button (with a banked turn) hides the boxes, sends
// `GameFlowEvt::FORCE_UNITACTIONING`, lifts the entities the speck's action
// can target (enemies, other targetable specks, protectees; none for an
// action on itself or a tile) and slides in the action box with the
// action's title; the board returns to y 0. A first tap on a lifted target
// (`OVRCOVER_*_CHOSEN`) marks it with the confirm marker, a tap on another
// moves the mark, a second tap on the marked one sets
// `LiveData::unitaction_actioner`/`unitaction_target`, sends
// `ACTIONING_INITED` and closes the cover. Taps on the speck itself count
// only for an action on itself. Opening while the turn engine is already
// actioning goes straight to the target choice.
//
// The targets lifted for a choice are remembered and exactly those are
// lowered again, even when one has left the board meanwhile.
//
// Closing on `COVER_OVRGAME_HIDE` (once: a second one while closing does
// nothing); on `COVER_OVRGAME_HIDDEN` the targets and the speck go back to
// the board and every listener of the opening is gone.

#include <vector>

#include "core/Object.h"
#include "gridvale/uui/midgame/infooverlays/UIActEntInfoOverlay.h"

namespace gridvale::display::indicative {
class IndicatorConfirm;
}

namespace gridvale::uui::midgame::infooverlays {

class UIUnitInfoOverlay : public UIActEntInfoOverlay {
public:
    UIUnitInfoOverlay();

    void showEvent(platform::Event* event);
    void show(entities::Unit* unit);
    void onAction() override;
    void initateActioningFlow();
    void displayReleventUnitTypes(bool lift);
    void otc1Event(platform::Event* event);
    void otc2Event(platform::Event* event);
    void otc3Event(platform::Event* event);
    void otc1(::core::Object* target) { onTargetChosen(target); }
    void otc2(::core::Object* target) { onTargetChosen(target); }
    void otc3(::core::Object* target) { onTargetChosen(target); }
    void onTargetChosen(::core::Object* target);
    void displayIndicatorOverTarget();
    void hide();
    void onHidden() override;
    void cleanUp();
    void refreshTextures() override;

    entities::Unit* get_unit() const { return unit.get(); }

    int actioninfo_home_y = 452;
    int actioninfo_hide_y = 484;
    ::core::WeakRef<entities::Unit> unit;
    std::shared_ptr<display::indicative::IndicatorConfirm> indicatorConfirm;
    ::core::WeakRef<::core::Object> provisionalTarget;
    bool switchingToActionMode = false;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> actionInfo;
    std::shared_ptr<platform::Image> actionInfoBg;
    std::shared_ptr<platform::Image> actionInfoHeader;

private:
    int actionType() const;
    void targetEvent(platform::Event* event);
    void stopTargetListeners();

    std::vector<::core::WeakRef<::core::Object>> lifted_;  // the targets lifted for the choice
};

}  // namespace gridvale::uui::midgame::infooverlays
