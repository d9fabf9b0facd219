/*
 * Shows one enemy's details above the cover and later puts the enemy back on the board. After
 * construction, visible() is raised by show and lowered by onHidden, and hiding marks the time
 * between hide and onHidden. Another enemy is therefore refused until onHidden has run.
 */
#include "gridvale/uui/midgame/infooverlays/UIEnemyInfoOverlay.h"

#include "Oper.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "platform/events/Event.h"

namespace gridvale::uui::midgame::infooverlays {

using events::EntityEvt;
using events::UICmdEvt;

UIEnemyInfoOverlay::UIEnemyInfoOverlay() {
    Oper::evtAlways(this, EntityEvt::ENEMYINFO_VIEW_SHOW, ::core::Callback::method(this, &UIEnemyInfoOverlay::showEvent));
    setVisible(false);
}

void UIEnemyInfoOverlay::showEvent(platform::Event* event) {
    if (!event || !event->data().isList()) return;
    const auto& args = event->data().asList();
    if (!args || args->empty()) return;
    if (auto* entity = args->front().as<entities::Enemy>()) show(entity);
}

void UIEnemyInfoOverlay::show(entities::Enemy* entity) {
    if (visible()) return;
    setVisible(true);
    Oper::dis(UICmdEvt::BUMPING_CEASE);
    // A weak reference does not keep the enemy alive while the overlay is open, which is why
    // cleanUp tests it before lowering.
    enemy = entity;
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    entity->displayOverCover();
    infosShow(entity);
    Oper::evtOnce(this, UICmdEvt::COVER_OVRGAME_HIDE, ::core::Callback::method(this, &UIEnemyInfoOverlay::hide));
    Oper::evtOnce(this, UICmdEvt::COVER_OVRGAME_HIDDEN, ::core::Callback::method(this, &UIEnemyInfoOverlay::cleanUp));
    Oper::dis(UICmdEvt::GAMEBASE_MOVE, core::makeList({22}));
}

void UIEnemyInfoOverlay::hide() {
    // Without the hiding test, a repeated call would start infosHide and send BUMPING_CHECK again.
    if (!visible() || hiding) return;
    hiding = true;
    infosHide();
    Oper::dis(UICmdEvt::BUMPING_CHECK);
    Oper::dis(UICmdEvt::GAMEBASE_MOVE, core::makeList({0, true}));
}

void UIEnemyInfoOverlay::onHidden() {
    hiding = false;
    setVisible(false);
    UIActEntInfoOverlay::onHidden();
}

void UIEnemyInfoOverlay::cleanUp() {
    if (auto* entity = enemy.get()) entity->displayNormally();
    enemy = nullptr;
    // If the cover vanishes without a hide event, that one-shot listener has not fired and would
    // still be registered at the next opening.
    Oper::evtRemove(this, UICmdEvt::COVER_OVRGAME_HIDE, ::core::Callback::method(this, &UIEnemyInfoOverlay::hide));
    Oper::evtRemove(this, UICmdEvt::COVER_OVRGAME_HIDDEN, ::core::Callback::method(this, &UIEnemyInfoOverlay::cleanUp));
}

}  // namespace gridvale::uui::midgame::infooverlays
