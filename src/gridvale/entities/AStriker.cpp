#include "gridvale/entities/AStriker.h"

#include <stdexcept>

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/data/StrikersData.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/ntrfaces/IStrikerIssuer.h"
#include "gridvale/ntrfaces/ITargetable.h"

namespace gridvale::entities {

namespace {

using core::Value;
using data::StrikerTypes;
using data::StrikersData;

}  // namespace

AStriker::AStriker() = default;

// --- Life --------------------------------------------------------------------------

bool AStriker::onCreate(const core::RecordPtr& args) {
    addedEffectSetValue = consts::VUNDERTHEHOOD::undefined_int;
    kind = data::LevelsData::wholeThroughText(Oper::getVar(args, "kind", 0)).value_or(0);
    abbr = StrikersData::abbr(kind);
    type = wholeField("type");
    set_issuer(dynamic_cast<ntrfaces::IStrikerIssuer*>(Oper::getVar(args, "issuer").asObject()));
    set_target(dynamic_cast<ntrfaces::ITargetable*>(Oper::getVar(args, "target").asObject()));
    auto* protectee = dynamic_cast<Protectee*>(get_target());
    targMovementStatus = protectee ? protectee->movementStatus : 0;
    decideCritical();
    const Value done = Oper::getVar(args, "onDone");
    onDone = done.asFunction() ? *done.asFunction() : core::Callback();
    amntMultiplier = Oper::getVar(args, "amntMultiplier", 1).asFloat();
    addedInaccuracyP = Oper::getVar(args, "addedInacc", 0).asInt();
    originalPlague = Oper::getVar(args, "originalPlague", false).asBool();
    originalRCK = Oper::getVar(args, "originalRCK", false).asBool();
    originalCMP = Oper::getVar(args, "originalCMP", false).asBool();
    originalFBI = Oper::getVar(args, "originalFBI", false).asBool();
    originalMNT = Oper::getVar(args, "originalMNT", false).asBool();
    isDeflection = Oper::getVar(args, "isDeflection", false).asBool();
    return Entity::onCreate(args);
}

void AStriker::onDestroy() {
    set_issuer(nullptr);
    set_target(nullptr);
    onDone = core::Callback();
    Entity::onDestroy();
}

void AStriker::decideCritical() {
    isCrit = false;
    canBeCrit = false;
    if (data::LiveData::tutorial_mode) return;
    int chance = wholeField("critChance");
    canBeCrit = chance > 0;
    if (!canBeCrit) return;
    if (type != StrikerTypes::DAMAGER)
        throw std::logic_error("StrikersData with critChance > 0 must be StrikerTypes of DAMAGER");
    const ntrfaces::ITargetable* target = get_target();
    auto* targetObject = dynamic_cast<const core::Object*>(target);
    const Value fraction = targetObject ? targetObject->getProperty("hpFraction").value_or(Value()) : Value();
    if (!row("critChanceIf_1").isNull() && fraction.isNumber() && fraction.asFloat() == 1) {
        chance = wholeField("critChanceIf_1");
    } else if (!row("critChanceIf_2").isNull() && target && target->get_hpOrig() > 3 && target->get_hp() <= 3) {
        chance = wholeField("critChanceIf_2");
    } else if (!row("critChanceIf_3").isNull() && target && target->get_isCaster()) {
        chance = wholeField("critChanceIf_3");
    }
    const int roll = Oper::randRange(0, 100);
    const auto& movementCrit = consts::VUNDERTHEHOOD::protectee_movementAddedCrit_vals;
    const int movementBonus = targMovementStatus >= 0 && targMovementStatus < static_cast<int>(movementCrit.size())
                                  ? movementCrit[static_cast<std::size_t>(targMovementStatus)]
                                  : 0;
    const int total = chance + (target ? target->get_addedCritChanceP() : 0) + movementBonus;
    isCrit = roll <= total;
    if (isCrit) type = StrikerTypes::DAMAGER_CRIT;
}

std::shared_ptr<AStriker> AStriker::detachedCopy() const {
    auto copy = std::make_shared<AStriker>();
    copy->kind = kind;
    copy->abbr = abbr;
    copy->type = type;
    copy->isCrit = isCrit;
    copy->canBeCrit = canBeCrit;
    copy->addedEffectSetValue = addedEffectSetValue;
    copy->addedInaccuracyP = addedInaccuracyP;
    copy->amntMultiplier = amntMultiplier;
    copy->targMovementStatus = targMovementStatus;
    copy->originalPlague = originalPlague;
    copy->originalRCK = originalRCK;
    copy->originalCMP = originalCMP;
    copy->originalFBI = originalFBI;
    copy->originalMNT = originalMNT;
    copy->isDeflection = isDeflection;
    copy->set_issuer(get_issuer());
    copy->set_target(get_target());
    return copy;
}

// --- Issuer and target ---------------------------------------------------------------

ntrfaces::ITargetable* AStriker::get_target() const {
    if (!targetRaw_) return nullptr;
    if (targetLife_.valid() || !dynamic_cast<core::Object*>(targetRaw_)) return targetRaw_;
    return nullptr;
}

void AStriker::set_target(ntrfaces::ITargetable* target) {
    targetRaw_ = target;
    targetLife_ = dynamic_cast<core::Object*>(target);
}

ntrfaces::IStrikerIssuer* AStriker::get_issuer() const {
    if (!issuerRaw_) return nullptr;
    if (issuerLife_.valid() || !dynamic_cast<core::Object*>(issuerRaw_)) return issuerRaw_;
    return nullptr;
}

void AStriker::set_issuer(ntrfaces::IStrikerIssuer* issuer) {
    issuerRaw_ = issuer;
    issuerLife_ = dynamic_cast<core::Object*>(issuer);
}

// --- Hit values ------------------------------------------------------------------------

Value AStriker::row(std::string_view field) const { return StrikersData::grab(kind, field); }

int AStriker::wholeField(std::string_view field) const {
    return data::LevelsData::wholeThroughText(row(field)).value_or(0);
}

double AStriker::get_accuracyAsFract() const {
    if (data::LiveData::tutorial_mode) return 1;
    return (wholeField("acc") - addedInaccuracyP) * 0.01;
}

int AStriker::get_amnt() const {
    if (type == StrikerTypes::ESP_MNT || type == StrikerTypes::ESP_CMP) return isCrit ? 2 : 1;
    const int v = core::Num::toInt(row(isCrit ? "critAmnt" : "baseAmnt").asFloat());
    const int amount = core::Num::toInt(amntMultiplier * v + 0.5);
    return amount < 1 ? 1 : amount;
}

int AStriker::get_statusType() const { return StrikerTypes::grab(type, "status", 0).asInt(); }

std::string AStriker::get_addedEffect() const {
    const Value v = row("addedEffect");
    return v.isText() ? v.asText() : std::string();
}

bool AStriker::get_addedEffectInstant() const { return row("addedEffectInstant").asBool(); }
int AStriker::get_addedEffectAcc() const { return wholeField("addedEffectAcc"); }
int AStriker::get_addedEffectMin() const { return wholeField("addedEffectMin"); }
int AStriker::get_addedEffectMax() const { return wholeField("addedEffectMax"); }
int AStriker::get_addedEffectPPTP() const { return wholeField("addedEffectPPTP"); }
int AStriker::get_addedEffectLastsFor() const { return wholeField("addedEffectLastsFor"); }
bool AStriker::get_addedEffectCanOnlyHitLowTiers() const { return row("addedEffectCanOnlyHitLowTiers").asBool(); }
int AStriker::get_animFps() const { return wholeField("animFps"); }
int AStriker::get_trails() const { return wholeField("trails"); }

// --- Announcements and properties --------------------------------------------------------

std::string AStriker::get_creationEvt() const { return events::EntityEvt::SKYOCCUPIER_CREATED; }

std::string AStriker::get_destroyingEvt() const { return events::EntityEvt::SKYOCCUPIER_DESTROYING; }

std::vector<std::string> AStriker::getCollectionTypes() const { return {consts::QCollectionsGame::HURTFUL}; }

std::optional<Value> AStriker::getProperty(std::string_view name) const {
    if (name == "kind") return Value(kind);
    if (name == "type") return Value(type);
    if (name == "isCrit") return Value(isCrit);
    if (name == "addedEffectSetValue") return Value(addedEffectSetValue);
    if (name == "accuracyAsFract") return Value(get_accuracyAsFract());
    if (name == "amnt") return Value(get_amnt());
    if (name == "addedEffect") return Value(get_addedEffect());
    return Entity::getProperty(name);
}

}  // namespace gridvale::entities
