// Sections:
//   1. Life
//   2. Hit points
//   3. Strikes
//   4. Timed statuses
//   5. Per-turn procs and clearing
//   6. Status records
//   7. Instant affects
//   8. Names, pop-ups and properties

#include "gridvale/entities/ActiveEntity.h"

#include <algorithm>
#include <stdexcept>

#include "Oper.h"
#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/data/StrikersData.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/display/core/AnimatedEntityDisplay.h"
#include "gridvale/display/actives/VisualEffect.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/objpools/PLEnemy.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/util/GameUtil.h"

namespace gridvale::entities {

namespace {

using core::Callback;
using core::Value;
using data::LiveData;
using data::StatusTypes;
using data::StrikerTypes;

constexpr int ADDED_EFFECT_DELAY_MS = 550;
// The two FBI delays count from the moment of the strike, and both calls are queued together. The
// effect therefore follows the damage by 250 ms (2250 - 2000), and it must stay later so that it
// can see whether the damage killed.
constexpr int FBI_DAMAGE_DELAY_MS = 2000;
constexpr int FBI_EFFECT_DELAY_MS = 2250;
constexpr int HOT_DELAY_MS = 500;
// Wait before the follow-up heal that effect_invisible and effect_protect queue, so that its
// pop-up does not land on top of the status pop-up.
constexpr int CURE_AFTER_MS = 750;
// Heal over time queues a panacea after this wait. The panacea then waits PANACEA_NEGATE_MS more
// before it lifts a status, so the lifting comes 1000 + 1250 = 2250 ms after the first effect.
constexpr int PANACEA_AFTER_MS = 1000;
constexpr int PANACEA_NEGATE_MS = 1250;
// Used both as the row key for the base hit points in EnemiesData and as the kind of the enemy
// created, so the assault totals and the new enemy refer to the same kind.
constexpr int CHICKEN_KIND = 16;
constexpr int CHICKEN_DELAY_MS = 250;
constexpr int EFFECT_FPS = 16;
constexpr int NO_TINT = 0xFFFFFF;

// The added effects a combatant understands, by operation name. Each calls
// the operation with the striker alone (optional arguments keep their
// defaults), through the virtual slot where there is one.
using AddedEffect = void (*)(ActiveEntity&, AStriker*);
// Built on first use and shared by all combatants. The std::less<> comparator lets a string_view
// be looked up without building a std::string. A new effect needs a row here, or applyAddedEffect
// logs a warning and does nothing.
const std::map<std::string, AddedEffect, std::less<>>& addedEffects() {
    static const std::map<std::string, AddedEffect, std::less<>> table{
        {"affect_chicken", [](ActiveEntity& e, AStriker* s) { e.affect_chicken(s); }},
        {"affect_discard", [](ActiveEntity& e, AStriker* s) { e.affect_discard(s); }},
        {"affect_haste", [](ActiveEntity& e, AStriker* s) { e.affect_haste(s); }},
        {"affect_turnCount", [](ActiveEntity& e, AStriker* s) { e.affect_turnCount(s); }},
        {"affect_uncloak", [](ActiveEntity& e, AStriker* s) { e.affect_uncloak(s); }},
        {"effect_blind", [](ActiveEntity& e, AStriker* s) { e.effect_blind(s); }},
        {"effect_celerity", [](ActiveEntity& e, AStriker* s) { e.effect_celerity(s); }},
        {"effect_cure", [](ActiveEntity& e, AStriker* s) { e.effect_cure(s); }},
        {"effect_deflect", [](ActiveEntity& e, AStriker* s) { e.effect_deflect(s); }},
        {"effect_exposed", [](ActiveEntity& e, AStriker* s) { e.effect_exposed(s); }},
        {"effect_freeze", [](ActiveEntity& e, AStriker* s) { e.effect_freeze(s); }},
        {"effect_healOverTime", [](ActiveEntity& e, AStriker* s) { e.effect_healOverTime(s); }},
        {"effect_invisible", [](ActiveEntity& e, AStriker* s) { e.effect_invisible(s); }},
        {"effect_nightmare", [](ActiveEntity& e, AStriker* s) { e.effect_nightmare(s); }},
        {"effect_panacea", [](ActiveEntity& e, AStriker* s) { e.effect_panacea(s); }},
        {"effect_plague", [](ActiveEntity& e, AStriker* s) { e.effect_plague(s); }},
        {"effect_poison", [](ActiveEntity& e, AStriker* s) { e.effect_poison(s); }},
        {"effect_protect", [](ActiveEntity& e, AStriker* s) { e.effect_protect(s); }},
        {"effect_stun", [](ActiveEntity& e, AStriker* s) { e.effect_stun(s); }},
        {"effect_tar", [](ActiveEntity& e, AStriker* s) { e.effect_tar(s); }},
        {"effect_throatstab", [](ActiveEntity& e, AStriker* s) { e.effect_throatstab(s); }},
        {"effect_transfix", [](ActiveEntity& e, AStriker* s) { e.effect_transfix(s); }},
        {"effect_vulnerable", [](ActiveEntity& e, AStriker* s) { e.effect_vulnerable(s); }},
    };
    return table;
}

// The hit kinds whose hit deals damage in procStrike.
bool dealsDamage(int type) {
    // ESP_FBI is absent on purpose of flow: procStrike hands that type to procStrike_FBI before
    // this test, and its damage is dealt later by procStrike_FBI_pt2.
    switch (type) {
        case StrikerTypes::DAMAGER:
        case StrikerTypes::DAMAGER_CRIT:
        case StrikerTypes::ESP_GROUNDSTRIKE_PT2:
        case StrikerTypes::ESP_BNT:
        case StrikerTypes::ESP_PLD:
        case StrikerTypes::ESP_WRL:
        case StrikerTypes::ESP_CHICKEN:
        case StrikerTypes::ESP_MNT:
        case StrikerTypes::ESP_CMP: return true;
        default: return false;
    }
}

// A table value that gives no whole number counts as 0.
int wholeOf(const Value& v) { return data::LevelsData::wholeThroughText(v).value_or(0); }

// The status whose row carries the name under "abbr".
std::optional<int> statusNamed(const std::string& name) {
    // Walks the rows until the first match, so if two rows shared a name the earlier one in the
    // table's order would win. No match gives an empty optional, which the caller must test.
    for (const auto& [id, row] : StatusTypes::StatusTypesShim().rows())
        if (row->get("abbr") == Value(name)) return id;
    return std::nullopt;
}

void dustAt(ntrfaces::ITargetable* target) {
    // A null target is allowed and simply draws nothing.
    if (!target) return;
    display::actives::VisualEffect::create(data::VisualEffectTypes::DUST, target->get_currPixelX(),
                                           target->get_currPixelY(), EFFECT_FPS, NO_TINT);
}

// The assault wave's completion changed outside a normal hit.
void announceAssaultUpdate() {
    // The completed fraction is worked out again before the event goes out, so listeners that read
    // it find the new value. Callers must change the wave totals first.
    util::GameUtil::recalcAMWaveCompleteFract();
    Oper::dis(events::GameFlowEvt::AM_MIDFIGHT_UPDATE);
}

}  // namespace

ActiveEntity::ActiveEntity() = default;

ActiveEntity::~ActiveEntity() = default;

// --- 1. Life -----------------------------------------------------------------------

bool ActiveEntity::onCreate(const core::RecordPtr& args) {
    // Puts back the state an earlier life may have left. The damage modifiers, evasion and added
    // critical chance are reset one by one because clearStatusEffects does not touch them. A new
    // lasting field needs a reset in one of the two places.
    destroying = false;
    isKilled = false;
    broadcastHpChanges = false;
    clearStatusEffects();
    plusDmgTakenP = 0;
    minusDmgTakenP = 0;
    invisEvasion = 0;
    mAddedCritChanceP = 0;
    return VisualEntity::onCreate(args);
}

void ActiveEntity::onDestroy() {
    // Raised before anything else, so code reached during the clean-up can tell that the entity is
    // going away.
    destroying = true;
    clearStatusEffects();
    // Delayed heals and panaceas are cancelled here so that none fires on an entity that has been
    // torn down. The removal must happen before the base class finishes its own clean-up.
    Oper::evtRemoveTimed(this, Callback::method(this, &ActiveEntity::firePerTurnHOT));
    Oper::evtRemoveTimed(this, Callback::method(this, &ActiveEntity::effect_cure));
    Oper::evtRemoveTimed(this, Callback::method(this, &ActiveEntity::negatePanaceaStatus));
    Oper::evtRemoveTimed(this, Callback::method(this, &ActiveEntity::effect_panacea));
    Oper::evtRmvAllFromClass(this);
    VisualEntity::onDestroy();
}

// --- 2. Hit points -----------------------------------------------------------------

int ActiveEntity::set_hp(int v) {
    // Stores the value as given, with no clamping, no event and no death at 0. Changes that should
    // follow the combat rules go through altarHp.
    mHp = v;
    updateHpFraction();
    return v;
}

int ActiveEntity::set_hpOrig(int v) {
    mHpOrig = v;
    updateHpFraction();
    return v;
}

// The cast avoids integer division: 3 of 4 hit points gives 0.75 and not 0. A maximum of 0 or less
// gives 0 instead of dividing by it.
void ActiveEntity::updateHpFraction() { hpFraction = mHpOrig > 0 ? static_cast<double>(mHp) / mHpOrig : 0; }

// Capped at 99 because altarHp divides by 1 - plus * 0.01, which would be 0 at 100. There is no
// lower bound here.
void ActiveEntity::setPlusDmgTakenP(int v) { plusDmgTakenP = std::min(v, 99); }

// The one path for ordinary damage and healing. Damage is scaled by the modifiers, healing is not;
// the result is clamped to 0..mHpOrig, announced if asked for, and reaching 0 calls kill().
void ActiveEntity::altarHp(int amount, bool isDamage) {
    if (amount == 0) return;
    if (!isDamage && isKilled) return;  // a dead combatant is never healed
    if (isDamage) {
        // Kept below 100 however it was set: the divisor stays above 0.
        const int plus = std::min(plusDmgTakenP, 99);
        // The two modifiers are not symmetric: extra damage divides, protection multiplies. For
        // amount 10, plus 50 and minus 25: 10 / 0.5 = 20, then 20 * 0.75 = 15.
        const double raised = amount / (1 - plus * 0.01);
        int effective = core::Num::round(raised * (1 - minusDmgTakenP * 0.01));
        // A hit costs at least 1 hit point, even when protection of 100 percent or more would
        // bring it to 0 or below.
        if (effective <= 0) effective = 1;
        mHp -= effective;
        amount = effective;
    } else {
        mHp += amount;
    }
    updateHpFraction();
    if (mHp < 0) {
        // Trims the amount to what was really lost, for the event below. With 3 hit points and 8
        // damage, mHp is -5 and amount becomes 8 - 5 = 3.
        amount += mHp;
        mHp = 0;
        hpFraction = 0;
    } else if (mHp > mHpOrig) {
        // Drops the part of a heal above the maximum. At 9 of 10 hit points a heal of 4 reaches
        // 13, so amount becomes 4 - 3 = 1.
        amount -= mHp - mHpOrig;
        mHp = mHpOrig;
        hpFraction = mHpOrig > 0 ? 1 : 0;
    }
    // Sent before kill(), with the clamped amount and the direction of the change. The amount can
    // be 0, for example when a combatant at full hit points is healed.
    if (broadcastHpChanges) Oper::dis(events::EntityEvt::HP_CHANGED, core::makeList({Value(amount), Value(isDamage)}));
    if (mHp == 0) kill();
}

// Marks the death and drops the statuses but leaves the entity in place; removal is a separate
// step, as in instaKillAndRemove.
void ActiveEntity::kill() {
    isKilled = true;
    clearStatusEffects();
}

void ActiveEntity::instaKillAndRemove(bool) {
    // Guards against a second removal. This path sets the dead state itself and goes through
    // neither altarHp nor kill(), so no damage modifier applies and no hit point event is sent.
    if (isKilled) return;
    mHp = 0;
    hpFraction = 0;
    isKilled = true;
    clearStatusEffects();
    Destroy();
}

// The 8 is a base amount: altarHp still applies the damage modifiers to it.
void ActiveEntity::bossLightningDamage() { altarHp(8, true); }

// --- 3. Strikes --------------------------------------------------------------------

bool ActiveEntity::procStrike(AStriker* striker) {
    if (!striker) return false;
    // One roll decides the hit: with accuracy 0.8, a roll of 0.8 or less lands and 0.81 misses. It
    // is drawn before the death check, so a strike at a dead combatant uses up a random number
    // too.
    const double roll = core::Random::game().next();
    double accuracy = striker->get_accuracyAsFract();
    // In the easy tutorial a protectee is hit about half the time, whatever the striker's own
    // accuracy is.
    if (LiveData::tutorial_mode && LiveData::tutorial_goEasy && dynamic_cast<Protectee*>(this)) accuracy = 0.5;
    if (isKilled || accuracy < roll) {
        popUp(StatusTypes::MISS);
        return false;
    }
    // This kind plays out over time, so it branches off before the display reaction, the damage
    // and the added effect, each of which its later parts handle. The accuracy roll above has
    // already been passed.
    if (striker->type == StrikerTypes::ESP_FBI) return procStrike_FBI(striker);
    if (auto* d = get_animDisplay()) d->affected(striker->type);
    if (dealsDamage(striker->type)) damageNormal(striker);
    // The strike still counts as landed, but a combatant killed by the damage takes no added
    // effect.
    if (isKilled) return true;
    const std::string name = striker->get_addedEffect();
    if (name.empty()) return true;
    // The roll runs from 0 to 99, so an accuracy of 100 applies the effect every time and 0 never
    // does. With 30, the rolls 0 to 29 succeed. A failed roll still returns true, because the hit
    // itself landed.
    if (Oper::randRange(0, 99) >= striker->get_addedEffectAcc()) return true;
    applyAddedEffect(striker, name);
    return true;
}

void ActiveEntity::applyAddedEffect(AStriker* striker, const std::string& name) {
    const Callback op = addedEffectOperation(name);
    // An empty callback means the name is not in the added effects table. It is logged and
    // dropped, so a bad data row costs the effect and not the strike.
    if (!op) {
        Oper::tr("{WARNING} no added effect named", name, "on", getId());
        return;
    }
    if (striker->get_addedEffectInstant()) {
        op(striker);
    } else {
        // The striker goes back to its pool at impact: the later call gets a
        // copy holding this strike's values.
        Oper::evtOnceTimed(this, op, ADDED_EFFECT_DELAY_MS, core::makeList({Value(striker->detachedCopy())}));
    }
}

// Settles whether the hit is critical, then takes the hit points. The branches are exclusive and
// in order of priority, so one hit uses up at most one of vulnerable, exposed and nightmare.
void ActiveEntity::damageNormal(AStriker* striker) {
    const bool canCrit = strikerCanBeCrit(striker);
    if (isVulnerable && canCrit) {
        striker->isCrit = true;
        // effect_vulnerable sets the count to 2, so the first critical hit leaves 1 and the second
        // reaches 0 and ends the status. Hits that cannot be critical do not use it up.
        if (--vulnCount <= 0) negateStatusEffect(StatusTypes::VULNERABLE);
    } else if (isExposed && canCrit) {
        striker->isCrit = true;
        negateStatusEffect(StatusTypes::EXPOSED);
    } else if (isNightmared) {
        // Gives a roughly even chance of a critical hit and overwrites whatever the striker
        // carried. Unlike the two branches above, nightmare is ended by the hit even when the
        // striker cannot be critical.
        if (canCrit) striker->isCrit = Oper::randPercent() <= 50;
        negateStatusEffect(StatusTypes::NIGHTMARE);
    } else if (striker->type == StrikerTypes::ESP_MNT) {
        // Reached only when none of the statuses above decided the hit: a 15 percent chance of its
        // own.
        striker->isCrit = core::Random::game().next() < 0.15;
    }
    if (striker->isCrit) popUp(StatusTypes::CRITICAL);
    const bool wasKilled = isKilled;
    // The amount is asked for only after isCrit is settled, so the striker can take it into
    // account. Keep this below the branches above.
    altarHp(striker->get_amnt(), true);
    // Comparing with the state before the hit keeps a strike on an already dead combatant from
    // counting as the killing one.
    if (isKilled && !wasKilled && striker->type == StrikerTypes::ESP_CHICKEN)
        ext::GameCenterConductor::earnAchievement("firstocc_killbychick");
}

bool ActiveEntity::strikerCanBeCrit(const AStriker* striker) {
    // The striker's own flag is enough by itself; the types listed below can be critical even
    // without it.
    if (striker->canBeCrit) return true;
    switch (striker->type) {
        case StrikerTypes::ESP_BNT:
        case StrikerTypes::ESP_GROUNDSTRIKE_PT2:
        case StrikerTypes::ESP_PLD:
        case StrikerTypes::ESP_MNT:
        case StrikerTypes::ESP_CMP:
        case StrikerTypes::ESP_FBI: return true;
        default: return false;
    }
}

bool ActiveEntity::procStrike_FBI(AStriker* striker) {
    procStrike_FBI_pt1();
    // The striker may be reused long before the delayed parts run, so they are given a copy made
    // now.
    const core::ListPtr args = core::makeList({Value(striker->detachedCopy())});
    Oper::evtOnceTimed(this, Callback::method(this, &ActiveEntity::procStrike_FBI_pt2), FBI_DAMAGE_DELAY_MS, args);
    Oper::evtOnceTimed(this, Callback::method(this, &ActiveEntity::procStrike_FBI_pt3), FBI_EFFECT_DELAY_MS, args);
    return true;
}

void ActiveEntity::procStrike_FBI_pt1() {
    // Only a caster that has not been placed yet is brought in; for anyone else this part does
    // nothing. It runs at once, so the caster has entered by the time the damage arrives.
    if (!get_isCaster() || placed) return;
    forceCasterEntrance();
    popUp(StatusTypes::UNCLOAKED, true);
}

void ActiveEntity::procStrike_FBI_pt2(AStriker* striker) {
    // There is no accuracy roll here: procStrike already decided the hit before it queued this
    // part.
    if (!striker) return;
    if (auto* d = get_animDisplay()) d->affected(striker->type);
    damageNormal(striker);
}

void ActiveEntity::procStrike_FBI_pt3(AStriker* striker) {
    // The damage part ran 250 ms earlier and may have killed the combatant, so death is checked
    // again before the effect is rolled.
    if (!striker || isKilled) return;
    const std::string name = striker->get_addedEffect();
    if (name.empty()) return;
    if (Oper::randPercent() <= striker->get_addedEffectAcc()) applyAddedEffect(striker, name);
}

// --- 4. Timed statuses ---------------------------------------------------------------

int ActiveEntity::rangeOf(const AStriker* striker) {
    // The roll behind most status strengths, drawn between the striker's minimum and maximum. The
    // striker must not be null; callers check that first.
    return Oper::randRange(striker->get_addedEffectMin(), striker->get_addedEffectMax());
}

void ActiveEntity::effect_poison(AStriker* s) {
    if (isKilled || !s) return;
    // Registers how long the status lasts and the handler that undoes it. Most of the effects in
    // this section follow this pattern; each new one needs its matching unaffect_ method, or its
    // field would stay set after the status ends.
    registerStatusEffect(StatusTypes::POISONED, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_POISONED));
    isPoisoned = true;
    // poisonAmount is the damage per proc and poisonPPTP the percent chance of it each turn, both
    // used by perTurnAffectors. A second poisoning overwrites both.
    poisonAmount = rangeOf(s);
    poisonPPTP = s->get_addedEffectPPTP();
    popUp(StatusTypes::POISONED, true);
}

void ActiveEntity::effect_plague(AStriker* s) {
    if (isKilled) return;
    int turns = 0;
    int pptp = 0;
    if (s) {
        turns = s->get_addedEffectLastsFor();
        pptp = s->get_addedEffectPPTP();
    } else {
        // Plague may come without a striker, and then its duration and chance are read from the
        // PLG row of the striker data. Its damage is fixed at 1 in perTurnAffectors, so no amount
        // is rolled.
        turns = wholeOf(data::StrikersData::grab(data::StrikersData::PLG, "addedEffectLastsFor"));
        pptp = wholeOf(data::StrikersData::grab(data::StrikersData::PLG, "addedEffectPPTP"));
    }
    registerStatusEffect(StatusTypes::PLAGUED, turns, Callback::method(this, &ActiveEntity::unaffect_PLAGUED));
    mIsPlagued = true;
    plaguePPTP = pptp;
    popUp(StatusTypes::PLAGUED, true);
}

void ActiveEntity::effect_freeze(AStriker* s) {
    if (isKilled || !s) return;
    registerStatusEffect(StatusTypes::FROZEN, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_FROZEN));
    isFrozen = true;
    popUp(StatusTypes::FROZEN, true);
}

void ActiveEntity::effect_nightmare(AStriker* s) {
    if (isKilled || !s) return;
    registerStatusEffect(StatusTypes::NIGHTMARE, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_NIGHTMARE));
    popUp(StatusTypes::NIGHTMARE, true);
    isNightmared = true;
}

void ActiveEntity::effect_vulnerable(AStriker* s) {
    if (isKilled || !s) return;
    // Ends the running status before starting a new one, so the old record cannot linger. The flag
    // and count must be set after this, because unaffect_VULNERABLE resets both.
    if (isVulnerable) negateStatusEffect(StatusTypes::VULNERABLE);
    registerStatusEffect(StatusTypes::VULNERABLE, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_VULNERABLE));
    popUp(StatusTypes::VULNERABLE, true);
    isVulnerable = true;
    // Two critical hits per application; damageNormal counts them down. Applying the status again
    // restarts at 2 and does not add up.
    vulnCount = 2;
}

void ActiveEntity::effect_exposed(AStriker* s) {
    if (isKilled || !s) return;
    if (isExposed) negateStatusEffect(StatusTypes::EXPOSED);
    registerStatusEffect(StatusTypes::EXPOSED, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_EXPOSED));
    popUp(StatusTypes::EXPOSED, true);
    isExposed = true;
}

void ActiveEntity::effect_blind(AStriker* s) {
    if (isKilled || !s) return;
    // blindedAmount is both the strength and the sign that the status holds, with 0 meaning not
    // blinded. The old status is ended first, and the new strength is rolled last so that the
    // ending cannot wipe it.
    if (blindedAmount > 0) negateStatusEffect(StatusTypes::BLINDED);
    registerStatusEffect(StatusTypes::BLINDED, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_BLINDED));
    popUp(StatusTypes::BLINDED, true);
    blindedAmount = rangeOf(s);
}

void ActiveEntity::effect_transfix(AStriker* s) {
    // Unlike blind or deflect, this is not renewed: while a chance of 1 or more is in force, a
    // second application is ignored and neither its strength nor its duration changes.
    if (isKilled || !s || transfixedPPTP >= 1) return;
    registerStatusEffect(StatusTypes::TRANSFIXED, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_TRANSFIXED));
    popUp(StatusTypes::TRANSFIXED, true);
    transfixedPPTP = rangeOf(s);
}

void ActiveEntity::effect_tar(AStriker* s) {
    if (isKilled || !s) return;
    popUp(StatusTypes::TAR, true);
    tarAmount = rangeOf(s);
    registerStatusEffect(StatusTypes::TAR, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_TAR));
}

void ActiveEntity::effect_deflect(AStriker* s) {
    if (isKilled || !s) return;
    if (deflectAmount > 0) negateStatusEffect(StatusTypes::DEFLECT);
    registerStatusEffect(StatusTypes::DEFLECT, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_DEFLECT));
    popUp(StatusTypes::DEFLECT, true);
    deflectAmount = rangeOf(s);
}

void ActiveEntity::effect_celerity(AStriker* s) {
    if (isKilled || !s) return;
    cureSparkle();
    popUp(StatusTypes::CELERITY);
    // For this effect the PPTP value is used as a number of hit points healed at once, not as a
    // chance. The celerity strength is rolled separately from the minimum and maximum.
    altarHp(s->get_addedEffectPPTP(), false);
    celerityAmount = rangeOf(s);
    registerStatusEffect(StatusTypes::CELERITY, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_CELERITY));
}

void ActiveEntity::effect_invisible(AStriker* s) {
    if (isKilled || !s) return;
    popUp(StatusTypes::INVISIBLE);
    invisEvasion = rangeOf(s);
    registerStatusEffect(StatusTypes::INVISIBLE, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_INVISIBLE));
    // The heal is queued with an empty striker and a plain amount, so nothing depends on the
    // striker still being around. If that amount is 0, effect_cure finds neither a striker nor an
    // amount and does nothing.
    Oper::evtOnceTimed(this, Callback::method(this, &ActiveEntity::effect_cure), CURE_AFTER_MS,
                       core::makeList({Value(), Value(s->get_addedEffectPPTP())}));
}

void ActiveEntity::effect_protect(AStriker* s) {
    if (isKilled || !s) return;
    // Protection does not stack or renew. While any reduction is in force, the combatant shows the
    // no-effect notice and gets neither the new reduction nor the heal that goes with it.
    if (minusDmgTakenP != 0) {
        spawnNoEffect();
        return;
    }
    cureSparkle();
    popUp(StatusTypes::PROTECT);
    minusDmgTakenP = rangeOf(s);
    registerStatusEffect(StatusTypes::PROTECT, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_PROTECT));
    Oper::evtOnceTimed(this, Callback::method(this, &ActiveEntity::effect_cure), CURE_AFTER_MS,
                       core::makeList({Value(), Value(s->get_addedEffectPPTP())}));
}

void ActiveEntity::effect_healOverTime(AStriker* s) {
    if (isKilled || !s) return;
    cureSparkle();
    popUp(StatusTypes::HOT);
    // This is the percent chance per turn of gaining 1 hit point, rolled in latePerTurnAffectors;
    // it is not the amount healed.
    hotPPTP = rangeOf(s);
    registerStatusEffect(StatusTypes::HOT, s->get_addedEffectLastsFor(),
                         Callback::method(this, &ActiveEntity::unaffect_HOT));
    // The extra panacea is passed an empty striker, which is fine because effect_panacea does not
    // use it.
    Oper::evtOnceTimed(this, Callback::method(this, &ActiveEntity::effect_panacea), PANACEA_AFTER_MS,
                       core::makeList({Value()}));
}

void ActiveEntity::effect_fury(int turns) {
    if (isKilled) return;
    registerStatusEffect(StatusTypes::FURY, turns, Callback::method(this, &ActiveEntity::unaffect_FURY));
    isFurious = true;
    popUp(StatusTypes::FURY, true);
}

void ActiveEntity::effect_cure(AStriker* s, int amount) {
    if (isKilled) return;
    // A positive amount takes priority over the striker's range. Without either there is nothing
    // to roll from, and this return also keeps rangeOf from being handed a null striker.
    if (amount <= 0 && !s) return;  // nothing to heal by
    cureSparkle();
    popUp(StatusTypes::PLUSHP);
    altarHp(amount > 0 ? amount : rangeOf(s), false);
}

bool ActiveEntity::statusHolds(int status) const {
    // Covers just the statuses a panacea can lift. Any other status reads as not held, so
    // negatePanaceaStatus leaves it alone. A status added to the order in effect_panacea needs a
    // case here too.
    switch (status) {
        case StatusTypes::POISONED: return isPoisoned;
        case StatusTypes::PLAGUED: return mIsPlagued;
        case StatusTypes::FROZEN: return isFrozen;
        case StatusTypes::FURY: return isFurious;
        case StatusTypes::NIGHTMARE: return isNightmared;
        case StatusTypes::VULNERABLE: return isVulnerable;
        case StatusTypes::EXPOSED: return isExposed;
        case StatusTypes::TAR: return tarAmount > 0;
        default: return false;
    }
}

void ActiveEntity::effect_panacea(AStriker*) {
    if (isKilled) return;
    // The order is the priority: the first status that holds is lifted, and one panacea lifts one.
    // A combatant both frozen and poisoned loses the poison and stays frozen.
    static constexpr int order[] = {StatusTypes::POISONED, StatusTypes::PLAGUED, StatusTypes::FROZEN,
                                    StatusTypes::FURY,     StatusTypes::NIGHTMARE, StatusTypes::VULNERABLE,
                                    StatusTypes::EXPOSED,  StatusTypes::TAR};
    const int* chosen = std::find_if(std::begin(order), std::end(order), [this](int st) { return statusHolds(st); });
    if (chosen == std::end(order)) return;
    cureSparkle();
    popUp(StatusTypes::PANACEA);
    // The choice is fixed now and passed along, while the lifting waits for the effect to play. By
    // then the status may have run out, which is why negatePanaceaStatus checks again.
    Oper::evtOnceTimed(this, Callback::method(this, &ActiveEntity::negatePanaceaStatus), PANACEA_NEGATE_MS,
                       core::makeList({Value(*chosen)}));
}

void ActiveEntity::negatePanaceaStatus(int status) {
    // Only the status the panacea chose, and only while it still holds.
    if (statusHolds(status)) negateStatusEffect(status);
}

// These handlers undo what the matching effect_ method set and are handed to registerStatusEffect
// there. They change fields only; ending a status early goes through negateStatusEffect.
void ActiveEntity::unaffect_POISONED() { isPoisoned = false; }
void ActiveEntity::unaffect_PLAGUED() { mIsPlagued = false; }
void ActiveEntity::unaffect_FROZEN() { isFrozen = false; }
void ActiveEntity::unaffect_NIGHTMARE() { isNightmared = false; }
void ActiveEntity::unaffect_VULNERABLE() {
    isVulnerable = false;
    vulnCount = 0;
}
void ActiveEntity::unaffect_EXPOSED() { isExposed = false; }
void ActiveEntity::unaffect_BLINDED() { blindedAmount = 0; }
void ActiveEntity::unaffect_TRANSFIXED() { transfixedPPTP = 0; }
void ActiveEntity::unaffect_TAR() { tarAmount = 0; }
void ActiveEntity::unaffect_DEFLECT() { deflectAmount = 0; }
void ActiveEntity::unaffect_CELERITY() { celerityAmount = 0; }
void ActiveEntity::unaffect_INVISIBLE() { invisEvasion = 0; }
void ActiveEntity::unaffect_PROTECT() { minusDmgTakenP = 0; }
void ActiveEntity::unaffect_HOT() { hotPPTP = 0; }
void ActiveEntity::unaffect_FURY() { isFurious = false; }

// --- 5. Per-turn procs and clearing ----------------------------------------------------

void ActiveEntity::perTurnAffectors() {
    // An unplaced combatant at 1 hit point is spared unless the chance is 100 or more.
    auto roll = [this] {
        // The random number is drawn even when it is then replaced by 100, so the special case
        // does not alter how many numbers are used.
        const int r = Oper::randPercent();
        return !placed && mHp == 1 ? 100 : r;
    };
    if (isPoisoned) {
        const int r = roll();
        // With a chance of 30, a roll of 30 or less deals the damage.
        if (poisonPPTP >= r) {
            altarHp(poisonAmount, true);
            if (auto* d = get_animDisplay()) d->affected(StrikerTypes::POISON_DAMAGE);
        }
    }
    // Poison may just have killed the combatant. kill() clears the statuses, so this flag is then
    // false and plague does not strike a dead one. The hit point test in roll() also sees the
    // total after the poison.
    if (mIsPlagued) {
        const int r = roll();
        if (plaguePPTP >= r) {
            altarHp(1, true);
            if (auto* d = get_animDisplay()) d->affected(StrikerTypes::POISON_DAMAGE);
        }
    }
}

void ActiveEntity::latePerTurnAffectors() {
    if (isKilled || hotPPTP < 1) return;
    const int roll = Oper::randPercent();
    // At full hit points nothing happens, so no empty heal is shown. With a chance of 40, rolls up
    // to 40 heal 1 point.
    if (hotPPTP < roll || mHp >= mHpOrig) return;
    if (get_isPositionedCorrectly()) {
        firePerTurnHOT();
    } else {
        // The combatant is not yet in its place, so the heal waits half a second. onDestroy
        // cancels the wait if the entity goes first.
        Oper::evtOnceTimed(this, Callback::method(this, &ActiveEntity::firePerTurnHOT), HOT_DELAY_MS);
    }
}

void ActiveEntity::firePerTurnHOT() {
    // Needed because the call may come after a delay, in which the combatant can have died.
    if (isKilled) return;  // a grave gets no hit points
    altarHp(1, false);
    const platform::DisplayObject* d = display();
    if (d && d->visible()) {
        cureSparkle();
        popUp(StatusTypes::PLUSHP);
    } else {
        // Only the pop-up's sound: the status's sound in the group "statuses".
        audio::SFXPlayer::play(Value("statuses_" + StatusTypes::abbr(StatusTypes::PLUSHP)));
    }
}

void ActiveEntity::clearStatusEffects() {
    // The three handlers must run while their flags are still set, so they stand before the
    // blanket reset below.
    if (isFrozen) unaffect_FROZEN();
    if (isNightmared) unaffect_NIGHTMARE();
    if (isVulnerable) vulnCount = 0;
    // The chances of poison and plague keep their old numbers; perTurnAffectors reads them only
    // behind these flags. Damage modifiers and evasion are not part of this reset.
    isPoisoned = mIsPlagued = isFrozen = isFurious = isNightmared = isVulnerable = isExposed = false;
    poisonAmount = blindedAmount = celerityAmount = tarAmount = deflectAmount = transfixedPPTP = hotPPTP = 0;
    amntEffectedMulti = 1;
    if (auto* d = get_animDisplay()) {
        // Works on a copy of the icon list, since removing an icon may change the list the display
        // holds while the loop is still running.
        const std::vector<int> shown = d->statusIcons();
        for (int status : shown) d->rmvStatusEffect(status);
    }
}

// --- 6. Status records ---------------------------------------------------------------

core::RecordPtr ActiveEntity::getEffect_POISONED() const {
    // The keys in this and the following records are the property names in activeProperties.
    // setClonedEffect writes them back by name, so a renamed key or property must change in both
    // places.
    return core::makeRecord({{"poisonPPTP", poisonPPTP}, {"poisonAmount", poisonAmount}, {"isPoisoned", isPoisoned}});
}
core::RecordPtr ActiveEntity::getEffect_PLAGUED() const {
    return core::makeRecord({{"isPlagued", mIsPlagued}, {"plaguePPTP", plaguePPTP}});
}
core::RecordPtr ActiveEntity::getEffect_FROZEN() const { return core::makeRecord({{"isFrozen", isFrozen}}); }
core::RecordPtr ActiveEntity::getEffect_NIGHTMARE() const { return core::makeRecord({{"isNightmared", isNightmared}}); }
core::RecordPtr ActiveEntity::getEffect_VULNERABLE() const {
    return core::makeRecord({{"vulnCount", vulnCount}, {"isVulnerable", isVulnerable}});
}
core::RecordPtr ActiveEntity::getEffect_EXPOSED() const { return core::makeRecord({{"isExposed", isExposed}}); }
core::RecordPtr ActiveEntity::getEffect_BLINDED() const { return core::makeRecord({{"blindedAmount", blindedAmount}}); }
core::RecordPtr ActiveEntity::getEffect_TRANSFIXED() const {
    return core::makeRecord({{"transfixedPPTP", transfixedPPTP}});
}
core::RecordPtr ActiveEntity::getEffect_TAR() const { return core::makeRecord({{"tarAmount", tarAmount}}); }
core::RecordPtr ActiveEntity::getEffect_DEFLECT() const { return core::makeRecord({{"deflectAmount", deflectAmount}}); }
core::RecordPtr ActiveEntity::getEffect_CELERITY() const {
    return core::makeRecord({{"celerityAmount", celerityAmount}});
}
core::RecordPtr ActiveEntity::getEffect_INVISIBLE() const { return core::makeRecord({{"invisEvasion", invisEvasion}}); }
core::RecordPtr ActiveEntity::getEffect_PROTECT() const {
    return core::makeRecord({{"minusDmgTakenP", minusDmgTakenP}});
}
core::RecordPtr ActiveEntity::getEffect_HOT() const { return core::makeRecord({{"hotPPTP", hotPPTP}}); }
core::RecordPtr ActiveEntity::getEffect_FURY() const { return core::makeRecord({{"isFurious", isFurious}}); }

// Pairs with setClonedEffect: the record taken from one combatant can be written into another. An
// unknown status gives null, which setClonedEffect ignores.
core::RecordPtr ActiveEntity::getEffectRecord(int status) const {
    switch (status) {
        case StatusTypes::POISONED: return getEffect_POISONED();
        case StatusTypes::PLAGUED: return getEffect_PLAGUED();
        case StatusTypes::FROZEN: return getEffect_FROZEN();
        case StatusTypes::NIGHTMARE: return getEffect_NIGHTMARE();
        case StatusTypes::VULNERABLE: return getEffect_VULNERABLE();
        case StatusTypes::EXPOSED: return getEffect_EXPOSED();
        case StatusTypes::BLINDED: return getEffect_BLINDED();
        case StatusTypes::TRANSFIXED: return getEffect_TRANSFIXED();
        case StatusTypes::TAR: return getEffect_TAR();
        case StatusTypes::DEFLECT: return getEffect_DEFLECT();
        case StatusTypes::CELERITY: return getEffect_CELERITY();
        case StatusTypes::INVISIBLE: return getEffect_INVISIBLE();
        case StatusTypes::PROTECT: return getEffect_PROTECT();
        case StatusTypes::HOT: return getEffect_HOT();
        case StatusTypes::FURY: return getEffect_FURY();
        default: return nullptr;
    }
}

void ActiveEntity::setClonedEffect(const core::RecordPtr& record) {
    if (!record) return;
    static constexpr std::string_view builtIn[] = {"bytes", "length", "position", "endian", "someOtherBuiltInField"};
    for (const auto& [key, value] : record->fields()) {
        // Null values are skipped, so a field without a value leaves the member as it is. Names in
        // builtIn are passed over without a warning, and other unknown names are logged while the
        // rest of the record is still applied.
        if (value.isNull()) continue;
        if (std::find(std::begin(builtIn), std::end(builtIn), key) != std::end(builtIn)) continue;
        if (!setProperty(key, value)) Oper::tr("{WARNING} setClonedEffect: no member named", key);
    }
}

// --- 7. Instant affects ----------------------------------------------------------------

void ActiveEntity::affect_chicken(AStriker* s) {
    if (isKilled || !s) return;
    // Without an explicit target the combatant itself is transformed.
    ntrfaces::ITargetable* target = s->get_target() ? s->get_target() : this;
    dustAt(target);
    // The delayed call carries its arguments as Values, which hold core objects, so the target is
    // cast to Object here and back to ITargetable when the call runs. If a cast fails,
    // affect_chicken_pt2 receives null and copes with it.
    auto* targetObject = dynamic_cast<core::Object*>(target);
    Oper::evtOnceTimed(this, Callback::bound(this, [](int tileX, core::Value old) {
                           affect_chicken_pt2(tileX, dynamic_cast<ntrfaces::ITargetable*>(old.asObject()));
                       }),
                       CHICKEN_DELAY_MS, core::makeList({Value(get_currTileX()), Value(targetObject)}));
}

void ActiveEntity::affect_chicken_pt2(int tileX, ntrfaces::ITargetable* target) {
    // Read before the target is removed below, because the new enemy has to be told whether it
    // came from a caster.
    const bool wasCaster = target && target->get_isCaster();
    if (LiveData::assault_mode && target) {
        const int chickenHp = wholeOf(data::EnemiesData::grab(CHICKEN_KIND, "baseHp"));
        // Swaps the target's share of the wave for the chicken's. With a chicken of 4 and a target
        // at 6 of 10, the total changes by 4 - 10 = -6 and the current sum by 4 - 6 = -2. This
        // must come before the removal, which sets the target's hit points to 0.
        LiveData::waveEnemies_totalHp += chickenHp - target->get_hpOrig();
        LiveData::waveEnemies_currHp += chickenHp - target->get_hp();
        announceAssaultUpdate();
    }
    if (target) target->instaKillAndRemove(false);
    objpools::PLEnemy::Create(core::makeRecord(
        {{"immediateInit", true}, {"tileX", tileX}, {"kind", CHICKEN_KIND}, {"transformedFromCaster", wasCaster}}));
}

void ActiveEntity::affect_discard(AStriker* s) {
    if (isKilled || !s) return;
    ntrfaces::ITargetable* target = s->get_target() ? s->get_target() : this;
    if (LiveData::assault_mode) {
        // Takes only the remaining hit points off the current sum and leaves the total alone, so
        // the discarded target counts as beaten. It is done at once, while the target still has
        // them, and not in the delayed removal.
        LiveData::waveEnemies_currHp -= target->get_hp();
        announceAssaultUpdate();
    }
    dustAt(target);
    auto* targetObject = dynamic_cast<core::Object*>(target);
    Oper::evtOnceTimed(this, Callback::bound(this, [](core::Value old) {
                           // Announced as a kill when the target is an enemy.
                           if (auto* t = dynamic_cast<ntrfaces::ITargetable*>(old.asObject())) t->instaKillAndRemove(true);
                       }),
                       CHICKEN_DELAY_MS, core::makeList({Value(targetObject)}));
}

void ActiveEntity::affect_turnCount(AStriker* s, int amount, bool show) {
    if (isKilled) return;
    // With a striker the number comes from its addedEffectSetValue and the amount argument is
    // ignored. This method checks the number and shows the notice; it changes no turn count
    // itself.
    const int v = s ? s->addedEffectSetValue : amount;
    if (v < 0) throw std::logic_error("Inconsistent");
    if (s) {
        // No notice for no change; the largest notice for more than six.
        if (v == 0) return;
        const int shown = std::min(v, 6);
        // The status is found by its built name: 3 gives TURNCOUNT_PLUS_3 and 9 gives
        // TURNCOUNT_PLUS_6. If no row has that name, no notice appears.
        if (const std::optional<int> status = statusNamed("TURNCOUNT_PLUS_" + std::to_string(shown)))
            popUp(*status, true);
    } else if (show) {
        if (auto* d = get_animDisplay()) d->affected(StrikerTypes::DEBUFF_TURNCOUNTPLUS);
    }
}

void ActiveEntity::affect_uncloak(AStriker* s) {
    if (isKilled || !s) return;
    // The rolled value is stored in the striker because affect_turnCount reads it from there. The
    // roll must come first, and it replaces whatever value the striker held.
    s->addedEffectSetValue = rangeOf(s);
    affect_turnCount(s);
}

void ActiveEntity::affect_haste(AStriker*) {
    // Shows the notice and changes no state here; effect_stun below works the same way.
    if (isKilled) return;
    popUp(StatusTypes::TURNCOUNT_MINUS);
}

void ActiveEntity::effect_stun(AStriker*) {
    if (isKilled) return;
    popUp(StatusTypes::STUNNED, true);
}

void ActiveEntity::effect_throatstab(AStriker*) {
    if (isKilled) return;
    // Aims to leave 1 hit point: at 12 it deals 11. At exactly 1 it deals 1 and so kills. The
    // amount passes through altarHp, so damage modifiers shift the result.
    altarHp(mHp == 1 ? 1 : mHp - 1, true);
    popUp(StatusTypes::THROAT_STAB, true);
}

void ActiveEntity::spawnNoEffect() {
    if (isKilled) return;
    popUp(StatusTypes::NO_EFFECT);
}

// --- 8. Names, pop-ups and properties ----------------------------------------------------

Callback ActiveEntity::addedEffectOperation(std::string_view name) {
    const auto& table = addedEffects();
    auto it = table.find(name);
    // An empty callback is the sign for an unknown name, and callers test for it before use.
    if (it == table.end()) return Callback();
    const AddedEffect op = it->second;
    // Bound to this combatant, so the result can be called at once or handed to the timer with the
    // striker as its one argument.
    return Callback::bound(this, [this, op](AStriker* striker) { op(*this, striker); });
}

std::vector<std::string> ActiveEntity::addedEffectNames() {
    // The names come out in alphabetical order, because the table is a std::map.
    std::vector<std::string> names;
    for (const auto& entry : addedEffects()) names.push_back(entry.first);
    return names;
}

bool ActiveEntity::handlesAddedEffect(std::string_view name) { return addedEffects().count(name) != 0; }

void ActiveEntity::popUp(int status, bool fx1) {
    core::RecordPtr args =
        core::makeRecord({{"statusType", status}, {"x", get_currPixelX()}, {"y", get_statusProcY()}});
    // The key is added only when wanted, so records for plain pop-ups do not contain it at all.
    if (fx1) args->set("fx1", true);
    objpools::display::PLStatusAnim::Create(args);
}

void ActiveEntity::cureSparkle() {
    display::actives::VisualEffect::create(data::VisualEffectTypes::CURE, get_currPixelX(), get_currPixelY(),
                                           EFFECT_FPS, NO_TINT);
}

bool ActiveEntity::set_isPlagued(bool v) {
    mIsPlagued = v;
    return v;
}

namespace {

// Maps names to members for getProperty and setProperty. It is built once, on first use, and
// shared by all combatants.
const core::PropertyTable<ActiveEntity>& activeProperties() {
    static const core::PropertyTable<ActiveEntity> table = [] {
        core::PropertyTable<ActiveEntity> t;
        auto integer = [&t](const char* name, int ActiveEntity::*member) {
            // The accessors capture the member pointer by value because they outlive the lambda
            // that builds the table. The reference to t is used only while it is being filled.
            t.add(name, [member](const ActiveEntity& e) { return Value(e.*member); },
                  [member](ActiveEntity& e, const Value& v) { e.*member = v.asInt(); });
        };
        auto flag = [&t](const char* name, bool ActiveEntity::*member) {
            t.add(name, [member](const ActiveEntity& e) { return Value(e.*member); },
                  [member](ActiveEntity& e, const Value& v) { e.*member = v.asBool(); });
        };
        // Writing "hp" or "hpOrig" goes through the setter, so hpFraction follows. The raw "mHp"
        // and "mHpOrig" entries further down write the field alone.
        t.add("hp", [](const ActiveEntity& e) { return Value(e.get_hp()); },
              [](ActiveEntity& e, const Value& v) { e.set_hp(v.asInt()); });
        t.add("hpOrig", [](const ActiveEntity& e) { return Value(e.get_hpOrig()); },
              [](ActiveEntity& e, const Value& v) { e.set_hpOrig(v.asInt()); });
        // Entries without a second function are for reading only; hpFraction is derived from the
        // two hit point fields.
        t.add("hpFraction", [](const ActiveEntity& e) { return Value(e.hpFraction); });
        t.add("isPlagued", [](const ActiveEntity& e) { return Value(e.get_isPlagued()); },
              [](ActiveEntity& e, const Value& v) { e.set_isPlagued(v.asBool()); });
        t.add("evasion", [](const ActiveEntity& e) { return Value(e.get_evasion()); });
        t.add("addedCritChanceP", [](const ActiveEntity& e) { return Value(e.get_addedCritChanceP()); });
        t.add("deflectHeals", [](const ActiveEntity& e) { return Value(e.get_deflectHeals()); });
        t.add("isCaster", [](const ActiveEntity& e) { return Value(e.get_isCaster()); });
        t.add("isCasterHidden", [](const ActiveEntity& e) { return Value(e.get_isCasterHidden()); });
        t.add("isPositionedCorrectly", [](const ActiveEntity& e) { return Value(e.get_isPositionedCorrectly()); });
        t.add("statusProcY", [](const ActiveEntity& e) { return Value(e.get_statusProcY()); });
        t.add("actionTargetable", [](const ActiveEntity& e) { return Value(e.get_actionTargetable()); });
        flag("isKilled", &ActiveEntity::isKilled);
        flag("placed", &ActiveEntity::placed);
        integer("mHp", &ActiveEntity::mHp);
        integer("mHpOrig", &ActiveEntity::mHpOrig);
        flag("isPoisoned", &ActiveEntity::isPoisoned);
        integer("poisonAmount", &ActiveEntity::poisonAmount);
        integer("poisonPPTP", &ActiveEntity::poisonPPTP);
        flag("mIsPlagued", &ActiveEntity::mIsPlagued);
        integer("plaguePPTP", &ActiveEntity::plaguePPTP);
        flag("isFrozen", &ActiveEntity::isFrozen);
        flag("isFurious", &ActiveEntity::isFurious);
        flag("isNightmared", &ActiveEntity::isNightmared);
        flag("isVulnerable", &ActiveEntity::isVulnerable);
        flag("isExposed", &ActiveEntity::isExposed);
        // Written straight to the field, past the cap in setPlusDmgTakenP. altarHp caps the value
        // again for this reason.
        integer("plusDmgTakenP", &ActiveEntity::plusDmgTakenP);
        integer("minusDmgTakenP", &ActiveEntity::minusDmgTakenP);
        integer("blindedAmount", &ActiveEntity::blindedAmount);
        integer("celerityAmount", &ActiveEntity::celerityAmount);
        integer("tarAmount", &ActiveEntity::tarAmount);
        integer("deflectAmount", &ActiveEntity::deflectAmount);
        integer("vulnCount", &ActiveEntity::vulnCount);
        integer("transfixedPPTP", &ActiveEntity::transfixedPPTP);
        integer("hotPPTP", &ActiveEntity::hotPPTP);
        integer("amntEffectedMulti", &ActiveEntity::amntEffectedMulti);
        integer("invisEvasion", &ActiveEntity::invisEvasion);
        integer("mAddedCritChanceP", &ActiveEntity::mAddedCritChanceP);
        flag("broadcastHpChanges", &ActiveEntity::broadcastHpChanges);
        return t;
    }();
    return table;
}

}  // namespace

std::optional<Value> ActiveEntity::getProperty(std::string_view name) const {
    // This class's table is asked first, so a name found here hides the same name in the base
    // class.
    if (auto v = activeProperties().get(*this, name)) return v;
    return VisualEntity::getProperty(name);
}

bool ActiveEntity::setProperty(std::string_view name, const Value& value) {
    // The base class is tried only when this table did not take the value. False means that
    // neither accepted it, which setClonedEffect reports as a warning.
    return activeProperties().set(*this, name, value) || VisualEntity::setProperty(name, value);
}

}  // namespace gridvale::entities
