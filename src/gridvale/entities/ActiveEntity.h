#pragma once
// The common base of the combatants (enemies and protectees): hit points,
// damage and healing, death, the strikes they receive and their status
// effects. An ActiveEntity is never made on its own: every one is an Enemy
// or a Protectee from its pool.
//
// Hit points. `altarHp` damages or heals: damage is raised by
// `plusDmgTakenP` and lowered by `minusDmgTakenP` percent, rounded half up,
// and always takes at least 1; the hit points stay within 0 and the maximum,
// the change really made is announced when `broadcastHpChanges` is set, and
// reaching 0 runs the virtual `kill`. A dead combatant is never healed.
//
// Strikes. `procStrike` rolls the hit against the striker's accuracy (a dead
// combatant is always missed), applies the critical rules of the timed
// statuses and the damage of the damaging hit kinds, then rolls the
// striker's added effect: the name of one of this class's operations
// (`effect_poison`, `affect_chicken`, ...), called with the striker at once
// or 550 ms later. A later call gets a detached copy of the striker, which
// keeps that strike's values after the striker itself went back to its pool.
//
// Timed statuses live in the members below, which the rules read, and in the
// visual entity's registry, which shows the icon and counts the turns; the
// end of a status always runs its `unaffect_` operation. Instant affects act
// at once (the chicken, the discard, turn-count notices, stun, throat stab).
//
// Timed calls (added effects, delayed heals and cures, the panacea's
// removal, the delayed parts of the special agent's strike) carry this
// combatant as caller: Destroy cancels them, and going back to the pool ends
// their life in any case, so none of them reaches the next life.
//
// Members and operations answer by name: the added effects through
// `addedEffectOperation`, the status members through the property table
// (`setClonedEffect` writes a status record back by the names it holds).
//
// Sections of the source: 1. life, 2. hit points, 3. strikes, 4. timed
// statuses, 5. per-turn procs and clearing, 6. status records, 7. instant
// affects, 8. names, pop-ups and properties.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Callback.h"
#include "core/Value.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/ntrfaces/ITargetable.h"

namespace gridvale::entities {

class AStriker;

class ActiveEntity : public VisualEntity, public ntrfaces::ITargetable {
public:
    // --- Hit points --------------------------------------------------------------
    int get_hp() const override { return mHp; }
    // No clamping, no event, no death.
    int set_hp(int v);
    int get_hpOrig() const override { return mHpOrig; }
    int set_hpOrig(int v);
    void updateHpFraction();
    // Damage (true) or heal (false) by `amount`; see the class comment.
    virtual void altarHp(int amount, bool isDamage);
    // Sets the killed flag and drops every status; subclasses add their death.
    virtual void kill();
    // Nothing when already killed; else 0 hit points, killed, statuses
    // dropped, then Destroy. The flag is the enemies' (announce the kill).
    void instaKillAndRemove(bool announce) override;
    virtual void bossLightningDamage();
    // At most 99: the damage formula divides by 1 - plusDmgTakenP / 100.
    void setPlusDmgTakenP(int v);
    void setMinusDmgTakenP(int v) { minusDmgTakenP = v; }

    // --- Strikes -----------------------------------------------------------------
    // One striker reaches this combatant: false when it missed.
    bool procStrike(AStriker* striker);
    bool struck(AStriker* striker) override { return procStrike(striker); }
    void damageNormal(AStriker* striker);
    static bool strikerCanBeCrit(const AStriker* striker);
    bool procStrike_FBI(AStriker* striker);
    void procStrike_FBI_pt1();
    void procStrike_FBI_pt2(AStriker* striker);
    void procStrike_FBI_pt3(AStriker* striker);
    virtual void forceCasterEntrance() {}

    // --- Timed statuses ------------------------------------------------------------
    void effect_poison(AStriker* striker);
    // Without a striker: the plague striker's turns and chance per turn.
    void effect_plague(AStriker* striker = nullptr);
    virtual void effect_freeze(AStriker* striker);
    virtual void effect_nightmare(AStriker* striker);
    void effect_vulnerable(AStriker* striker);
    void effect_exposed(AStriker* striker);
    void effect_blind(AStriker* striker);
    void effect_transfix(AStriker* striker);
    void effect_tar(AStriker* striker);
    void effect_deflect(AStriker* striker);
    void effect_celerity(AStriker* striker);
    virtual void effect_invisible(AStriker* striker);
    void effect_protect(AStriker* striker);
    void effect_healOverTime(AStriker* striker);
    void effect_fury(int turns = 1);
    // A heal: by `amount` when above 0, else by the striker's range; with
    // neither it does nothing.
    void effect_cure(AStriker* striker, int amount = 0);
    // Removes the first harmful status, 1250 ms later.
    void effect_panacea(AStriker* striker);

    void unaffect_POISONED();
    void unaffect_PLAGUED();
    virtual void unaffect_FROZEN();
    virtual void unaffect_NIGHTMARE();
    void unaffect_VULNERABLE();
    void unaffect_EXPOSED();
    void unaffect_BLINDED();
    void unaffect_TRANSFIXED();
    void unaffect_TAR();
    void unaffect_DEFLECT();
    void unaffect_CELERITY();
    virtual void unaffect_INVISIBLE();
    void unaffect_PROTECT();
    void unaffect_HOT();
    void unaffect_FURY();

    // --- Per-turn procs and clearing -------------------------------------------------
    // Poison, then plague, each by its chance per turn.
    virtual void perTurnAffectors();
    // The heal over time, by its chance per turn.
    void latePerTurnAffectors();
    void firePerTurnHOT();
    void clearStatusEffects();

    // --- Status records ------------------------------------------------------------------
    core::RecordPtr getEffect_POISONED() const;
    core::RecordPtr getEffect_PLAGUED() const;
    core::RecordPtr getEffect_FROZEN() const;
    core::RecordPtr getEffect_NIGHTMARE() const;
    core::RecordPtr getEffect_VULNERABLE() const;
    core::RecordPtr getEffect_EXPOSED() const;
    core::RecordPtr getEffect_BLINDED() const;
    core::RecordPtr getEffect_TRANSFIXED() const;
    core::RecordPtr getEffect_TAR() const;
    core::RecordPtr getEffect_DEFLECT() const;
    core::RecordPtr getEffect_CELERITY() const;
    core::RecordPtr getEffect_INVISIBLE() const;
    core::RecordPtr getEffect_PROTECT() const;
    core::RecordPtr getEffect_HOT() const;
    core::RecordPtr getEffect_FURY() const;
    // The record operation of a status id ("getEffect_" + its abbreviation);
    // nullptr for a status without one.
    core::RecordPtr getEffectRecord(int status) const;
    // Stores each non-null value in the member of that name (the built-in
    // names "bytes", "length", "position", "endian" and
    // "someOtherBuiltInField" are skipped; unknown names are traced).
    void setClonedEffect(const core::RecordPtr& record);

    // --- Instant affects -----------------------------------------------------------------
    virtual void affect_chicken(AStriker* striker);
    // The chicken enters at the column; the old target goes without an
    // announced kill.
    static void affect_chicken_pt2(int tileX, ntrfaces::ITargetable* target);
    virtual void affect_discard(AStriker* striker);
    // The notice of a turn-count change (the enemy changes its counter first).
    virtual void affect_turnCount(AStriker* striker, int amount = 1, bool show = true);
    void affect_uncloak(AStriker* striker);
    virtual void affect_haste(AStriker* striker);
    virtual void effect_stun(AStriker* striker);
    void effect_throatstab(AStriker* striker);
    void spawnNoEffect();

    // --- Names ---------------------------------------------------------------------------
    // The added-effect operation of that name as a callback of this combatant
    // (one argument: the striker); a null callback for a name it does not know.
    core::Callback addedEffectOperation(std::string_view name);
    // Every operation name an added effect may give, in name order.
    static std::vector<std::string> addedEffectNames();
    static bool handlesAddedEffect(std::string_view name);

    // --- Properties ----------------------------------------------------------------------
    bool get_isPlagued() const { return mIsPlagued; }
    bool set_isPlagued(bool v);
    int get_evasion() const override { return invisEvasion; }
    int get_addedCritChanceP() const override { return mAddedCritChanceP; }
    bool get_deflectHeals() const override { return deflectAmount == 1; }
    bool get_isCaster() const override { return false; }
    bool get_isCasterHidden() const { return get_isCaster() && !placed; }
    virtual bool get_isPositionedCorrectly() const { return true; }
    // The y at which status pop-ups are shown.
    virtual int get_statusProcY() const { return get_currPixelY(); }

    int get_futurePixelX() const override { return VisualEntity::get_futurePixelX(); }
    int get_currPixelX() const override { return VisualEntity::get_currPixelX(); }
    int get_currPixelY() const override { return VisualEntity::get_currPixelY(); }
    std::string getId() const override { return Entity::getId(); }

    void onGlobalTurn() override { VisualEntity::onGlobalTurn(); }

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    // --- Fields --------------------------------------------------------------------------
    double hpFraction = 0;
    bool isKilled = false;
    bool placed = false;
    int mHp = 0;
    int mHpOrig = 0;
    bool isPoisoned = false;
    int poisonAmount = 0;
    int poisonPPTP = 0;
    bool mIsPlagued = false;
    int plaguePPTP = 0;
    bool isFrozen = false;
    bool isFurious = false;
    bool isNightmared = false;
    bool isVulnerable = false;
    bool isExposed = false;
    int plusDmgTakenP = 0;
    int minusDmgTakenP = 0;
    int blindedAmount = 0;
    int celerityAmount = 0;
    int tarAmount = 0;
    int deflectAmount = 0;
    int vulnCount = 0;
    int transfixedPPTP = 0;
    int hotPPTP = 0;
    int amntEffectedMulti = 1;
    int invisEvasion = 0;
    int mAddedCritChanceP = 0;
    bool broadcastHpChanges = false;

protected:
    ActiveEntity();
    ~ActiveEntity() override;

    // Clears the flags, the statuses and the damage modifiers, then the
    // visual entity's set-up. A subclass reads its keys and sets its hit
    // points before it calls this.
    bool onCreate(const core::RecordPtr& args) override;
    // Drops every status and every pending timed call, then the visual
    // entity's teardown.
    void onDestroy() override;

    // Pop-up of a status at (currPixelX, statusProcY).
    void popUp(int status, bool fx1 = false);
    // The cure sparkle at (currPixelX, currPixelY).
    void cureSparkle();
    // Applies the striker's added effect by name, now or 550 ms later.
    void applyAddedEffect(AStriker* striker, const std::string& name);
    // A draw from the striker's range (min to max, both included).
    static int rangeOf(const AStriker* striker);

private:
    // The status the panacea chose, if it still holds.
    void negatePanaceaStatus(int status);
    bool statusHolds(int status) const;
};

}  // namespace gridvale::entities
