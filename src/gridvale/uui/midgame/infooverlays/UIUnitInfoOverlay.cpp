/*
 * Describes a unit over the cover and can turn into a target picker for that unit's action. Both
 * ways into the picker, onAction and a show during unit_actioning, go through
 * initateActioningFlow, which lifts candidates and listens for taps. Taps pass through targetEvent
 * to onTargetChosen, which fills LiveData and asks the cover to hide. That event brings control
 * back to hide, and the later hidden event to cleanUp. The flag switchingToActionMode tells
 * onHidden whether the boxes left for the picker or for good.
 */
#include "gridvale/uui/midgame/infooverlays/UIUnitInfoOverlay.h"

#include <exception>

#include "Oper.h"
#include "Q.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/display/indicative/IndicatorConfirm.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ntrfaces/ITargetable.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::midgame::infooverlays {

using data::ActionTypes;
using data::LiveData;
using entities::Enemy;
using entities::Protectee;
using entities::Unit;
using events::EntityEvt;
using events::GameFlowEvt;
using events::UICmdEvt;
namespace QC = consts;

namespace {
std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }
// Gives null for a missing event, a payload that is not a list, or an empty list, so callers need
// just one null test or cast.
core::Object* firstOf(platform::Event* event) {
    if (!event || !event->data().isList()) return nullptr;
    const auto& args = event->data().asList();
    if (!args || args->empty()) return nullptr;
    return args->front().asObject();
}
}  // namespace

UIUnitInfoOverlay::UIUnitInfoOverlay() {
    Oper::evtAlways(this, EntityEvt::UNITINFO_VIEW_SHOW, ::core::Callback::method(this, &UIUnitInfoOverlay::showEvent));
    indicatorConfirm = std::make_shared<display::indicative::IndicatorConfirm>();
    addChild(indicatorConfirm);
    actionInfo = std::make_shared<kv::ol::vor::kelvar::display::KvDisplayObjContainer>();
    addChild(actionInfo);
    actionInfoBg = std::make_shared<platform::Image>(ui("infoovr/actbg"));
    actionInfo->addChild(actionInfoBg);
    actionInfoHeader = std::make_shared<platform::Image>(ui("infoovr/headers/en/unitacts/ALC"));
    actionInfo->addChild(actionInfoHeader);
    actionInfoBg->setX(-32);
    actionInfoHeader->setX(96);
    actionInfoHeader->setY(-5);
    // The box rests 32 units below its home (484 against 452), which is the distance it slides
    // when the picker opens.
    actionInfo->setY(actioninfo_hide_y);
    actionInfo->setVisible(false);
    setVisible(false);
}

void UIUnitInfoOverlay::showEvent(platform::Event* event) {
    if (auto* u = dynamic_cast<Unit*>(firstOf(event))) show(u);
}

void UIUnitInfoOverlay::show(Unit* u) {
    if (visible()) return;
    // A mark left from an earlier opening would let the first tap on that same target count as the
    // confirming one.
    provisionalTarget = nullptr;
    setVisible(true);
    switchingToActionMode = false;
    Oper::dis(UICmdEvt::BUMPING_CEASE);
    unit = u;
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    u->displayOverCover();
    if (LiveData::unit_actioning) initateActioningFlow();
    else infosShow(u);
    Oper::evtOnce(this, UICmdEvt::COVER_OVRGAME_HIDE, ::core::Callback::method(this, &UIUnitInfoOverlay::hide));
    Oper::evtOnce(this, UICmdEvt::COVER_OVRGAME_HIDDEN, ::core::Callback::method(this, &UIUnitInfoOverlay::cleanUp));
    Oper::dis(UICmdEvt::GAMEBASE_MOVE, core::makeList({-24}));
}

void UIUnitInfoOverlay::onAction() {
    // Must be set before infosHide: onHidden reads it and then leaves the overlay visible for the
    // picker.
    switchingToActionMode = true;
    infosHide();
    Oper::dis(GameFlowEvt::FORCE_UNITACTIONING);
    initateActioningFlow();
    Oper::dis(UICmdEvt::GAMEBASE_MOVE, core::makeList({0, true}));
}

// Yields -1 when the unit is gone, when its kind has no record or no type, or when the lookup
// throws a standard exception.
int UIUnitInfoOverlay::actionType() const {
    auto* u = unit.get();
    if (!u) return -1;
    // A kind without an action record has nothing to target: the overlay can only be cancelled.
    try {
        auto record = data::UnitsData::actionData(u->kind);
        if (record && record->has("type")) return record->get("type").asInt();
    } catch (const std::exception&) {
    }
    return -1;
}

void UIUnitInfoOverlay::initateActioningFlow() {
    auto* u = unit.get();
    if (!u) return;
    // Bumps towards the tile one step lower in y; a unit at (3, 5) is given (3, 4).
    u->beginBumping(u->occupyingX, u->occupyingY - 1);
    displayReleventUnitTypes(true);
    // These stay registered across taps because a choice takes at least two; stopTargetListeners
    // removes them with the same callbacks.
    Oper::evtAlways(this, UICmdEvt::OVRCOVER_UNIT_CHOSEN, ::core::Callback::method(this, &UIUnitInfoOverlay::otc1Event));
    Oper::evtAlways(this, UICmdEvt::OVRCOVER_PROTECTEE_CHOSEN,
                    ::core::Callback::method(this, &UIUnitInfoOverlay::otc2Event));
    Oper::evtAlways(this, UICmdEvt::OVRCOVER_ENEMY_CHOSEN, ::core::Callback::method(this, &UIUnitInfoOverlay::otc3Event));
    actionInfoHeader->setTexture(ui("infoovr/headers/" + LiveData::lang + "/unitacts/" + u->abbr));
    actionInfo->setVisible(true);
    actionInfo->toY(actioninfo_home_y, 350, "easeOut");
}

// Lifting asks the Q collections which entities suit the action type; lowering ignores the queries
// and walks lifted_, because the answers may have changed in between.
void UIUnitInfoOverlay::displayReleventUnitTypes(bool lift) {
    if (!lift) {
        // Lower exactly what was lifted, whatever became of the actor since.
        for (auto& ref : lifted_) {
            core::Object* o = ref.get();
            if (auto* p = dynamic_cast<Protectee*>(o)) p->displayNormally();
            else if (auto* s = dynamic_cast<Unit*>(o)) s->displayNormally();
            else if (auto* e = dynamic_cast<Enemy*>(o)) e->displayNormally();
        }
        lifted_.clear();
        return;
    }
    auto* u = unit.get();
    if (!u) return;
    // Each lifted entity is recorded as a weak reference, so one destroyed before the lowering
    // comes back as null, fails the casts there and is skipped.
    auto liftAll = [this](const Q::Collection& found) {
        for (const auto& ref : found) {
            core::Object* o = nullptr;
            if (auto* p = ref.as<Protectee>()) p->displayOverCover(), o = p;
            else if (auto* s = ref.as<Unit>()) s->displayOverCover(), o = s;
            else if (auto* e = ref.as<Enemy>()) e->displayOverCover(), o = e;
            if (o) lifted_.emplace_back(o);
        }
    };
    switch (actionType()) {
        case ActionTypes::TARGETS_PROTECTEE:
            liftAll(Q::getObjects(QC::QCollectionsGame::PROTECTEE));
            break;
        case ActionTypes::TARGETS_UNIT:
            // The actor is left out by id since show has already lifted it and cleanUp lowers it
            // through unit.
            liftAll(Q::getObjects(QC::QCollectionsGame::UNIT,
                                  Q::_AND({Q::_NEQ("id", u->getId()), Q::_EQ("isQueryTargetable", true)})));
            break;
        case ActionTypes::TARGETS_ENEMY:
            liftAll(Q::getObjects(QC::QCollectionsGame::ENEMY, Q::_EQ("isQueryTargetable", true)));
            break;
        default:
            break;
    }
}

void UIUnitInfoOverlay::targetEvent(platform::Event* event) {
    auto* target = firstOf(event);
    if (target && dynamic_cast<ntrfaces::ITargetable*>(target) && LiveData::unit_actioning) onTargetChosen(target);
}

void UIUnitInfoOverlay::otc1Event(platform::Event* event) { targetEvent(event); }
void UIUnitInfoOverlay::otc2Event(platform::Event* event) { targetEvent(event); }
void UIUnitInfoOverlay::otc3Event(platform::Event* event) { targetEvent(event); }

void UIUnitInfoOverlay::onTargetChosen(core::Object* target) {
    if (!LiveData::unit_actioning || !target || !dynamic_cast<ntrfaces::ITargetable*>(target)) return;
    auto* u = unit.get();
    if (!u) return;
    // Tapping the actor is ignored unless its action targets itself; the cast makes both sides of
    // the comparison core::Object pointers.
    if (target == static_cast<core::Object*>(u) && actionType() != ActionTypes::TARGETS_SELF) return;
    // With targets A and B, the taps A, B, B mark A, move the mark to B, then confirm B. If the
    // marked target has been destroyed, the reference is null and the next tap only marks.
    if (!provisionalTarget.get() || provisionalTarget.get() != target) {
        provisionalTarget = target;
        displayIndicatorOverTarget();
        return;
    }
    // Both fields are filled before ACTIONING_INITED goes out, so its listeners can read who acts
    // on whom.
    LiveData::unitaction_actioner = u;
    LiveData::unitaction_target = target;
    Oper::dis(GameFlowEvt::ACTIONING_INITED);
    Oper::dis(UICmdEvt::COVER_OVRGAME_HIDE);
}

void UIUnitInfoOverlay::displayIndicatorOverTarget() {
    auto* t = dynamic_cast<ntrfaces::ITargetable*>(provisionalTarget.get());
    if (!t) {
        indicatorConfirm->hide();
        return;
    }
    indicatorConfirm->show(t->get_currPixelX(), t->get_currPixelY());
    Oper::dis(UICmdEvt::CONFIRM_INDICATOR_SHOWN);
}

void UIUnitInfoOverlay::stopTargetListeners() {
    Oper::evtRemove(this, UICmdEvt::OVRCOVER_UNIT_CHOSEN, ::core::Callback::method(this, &UIUnitInfoOverlay::otc1Event));
    Oper::evtRemove(this, UICmdEvt::OVRCOVER_PROTECTEE_CHOSEN,
                    ::core::Callback::method(this, &UIUnitInfoOverlay::otc2Event));
    Oper::evtRemove(this, UICmdEvt::OVRCOVER_ENEMY_CHOSEN, ::core::Callback::method(this, &UIUnitInfoOverlay::otc3Event));
}

void UIUnitInfoOverlay::hide() {
    Oper::evtRemove(this, UICmdEvt::COVER_OVRGAME_HIDE, ::core::Callback::method(this, &UIUnitInfoOverlay::hide));
    if (!visible() || hiding) return;
    hiding = true;
    // After onAction this flag is still true. Left so, onHidden would keep the overlay visible
    // with hiding set, and both show and hide would then return early.
    switchingToActionMode = false;
    indicatorConfirm->hide();
    infosHide();
    // The action box is out only if the picker was opened; it turns invisible after its 250 ms
    // slide, not before.
    if (actionInfo->visible()) {
        actionInfo->toY(actioninfo_hide_y, 250, "easeIn", ::core::Callback::bound(this, [this] {
                            actionInfo->setVisible(false);
                        }));
    }
    stopTargetListeners();
    if (auto* u = unit.get()) u->ceaseBumping();
    Oper::dis(UICmdEvt::BUMPING_CHECK);
    Oper::dis(UICmdEvt::GAMEBASE_MOVE, core::makeList({0, true}));
    Oper::dis(UICmdEvt::UNITINFO_HIDING);
}

void UIUnitInfoOverlay::onHidden() {
    // During the switch to the picker only the base class's part runs, as the overlay itself stays
    // open.
    if (!switchingToActionMode) {
        hiding = false;
        setVisible(false);
    }
    UIActEntInfoOverlay::onHidden();
}

void UIUnitInfoOverlay::cleanUp() {
    Oper::evtRemove(this, UICmdEvt::COVER_OVRGAME_HIDDEN, ::core::Callback::method(this, &UIUnitInfoOverlay::cleanUp));
    provisionalTarget = nullptr;
    displayReleventUnitTypes(false);
    // Must come before unit is cleared, since this reference is the way back to the lifted actor.
    if (auto* u = unit.get()) u->displayNormally();
    unit = nullptr;
    Oper::evtRemove(this, UICmdEvt::COVER_OVRGAME_HIDE, ::core::Callback::method(this, &UIUnitInfoOverlay::hide));
    Oper::evtRemove(this, UICmdEvt::COVER_OVRGAME_HIDDEN, ::core::Callback::method(this, &UIUnitInfoOverlay::cleanUp));
}

void UIUnitInfoOverlay::refreshTextures() {
    actionInfoBg->setTexture(ui("infoovr/actbg"));
    UIActEntInfoOverlay::refreshTextures();
}

}  // namespace gridvale::uui::midgame::infooverlays
