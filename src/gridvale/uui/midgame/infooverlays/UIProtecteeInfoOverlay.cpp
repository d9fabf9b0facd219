/*
 * Presents a protectee above the cover, with the cover's events driving the way back. Opening
 * registers two one-shot listeners: hide starts the boxes' exit and cleanUp lowers the protectee.
 * The visible and hiding flags are reset separately in onHidden, so both onHidden and cleanUp must
 * run before the overlay is fully at rest.
 */
#include "gridvale/uui/midgame/infooverlays/UIProtecteeInfoOverlay.h"

#include "Oper.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "platform/events/Event.h"

namespace gridvale::uui::midgame::infooverlays {

using events::EntityEvt;
using events::UICmdEvt;

UIProtecteeInfoOverlay::UIProtecteeInfoOverlay() {
    Oper::evtAlways(this, EntityEvt::PROTECTEEINFO_VIEW_SHOW, ::core::Callback::method(this, &UIProtecteeInfoOverlay::showEvent));
    setVisible(false);
}

void UIProtecteeInfoOverlay::showEvent(platform::Event* event) {
    if (!event || !event->data().isList()) return;
    const auto& args = event->data().asList();
    if (!args || args->empty()) return;
    if (auto* entity = args->front().as<entities::Protectee>()) show(entity);
}

void UIProtecteeInfoOverlay::show(entities::Protectee* entity) {
    // A request that arrives while another protectee is shown is dropped, not queued, so the
    // lifted entity always matches the stored one.
    if (visible()) return;
    setVisible(true);
    Oper::dis(UICmdEvt::BUMPING_CEASE);
    protectee = entity;
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    entity->displayOverCover();
    infosShow(entity);
    Oper::evtOnce(this, UICmdEvt::COVER_OVRGAME_HIDE, ::core::Callback::method(this, &UIProtecteeInfoOverlay::hide));
    Oper::evtOnce(this, UICmdEvt::COVER_OVRGAME_HIDDEN, ::core::Callback::method(this, &UIProtecteeInfoOverlay::cleanUp));
}

void UIProtecteeInfoOverlay::hide() {
    // BUMPING_CHECK answers the BUMPING_CEASE sent by show; this test keeps it to one per closing.
    if (!visible() || hiding) return;
    hiding = true;
    infosHide();
    Oper::dis(UICmdEvt::BUMPING_CHECK);
}

void UIProtecteeInfoOverlay::onHidden() {
    hiding = false;
    setVisible(false);
    UIActEntInfoOverlay::onHidden();
}

void UIProtecteeInfoOverlay::cleanUp() {
    // The protectee may be gone by now, since only a weak reference was kept.
    if (auto* entity = protectee.get()) entity->displayNormally();
    protectee = nullptr;
    Oper::evtRemove(this, UICmdEvt::COVER_OVRGAME_HIDE, ::core::Callback::method(this, &UIProtecteeInfoOverlay::hide));
    Oper::evtRemove(this, UICmdEvt::COVER_OVRGAME_HIDDEN, ::core::Callback::method(this, &UIProtecteeInfoOverlay::cleanUp));
}

}  // namespace gridvale::uui::midgame::infooverlays
