#pragma once
// An enemy: the attacker of the game. Enemies stand in the row above the
// board, one living enemy a column (0 to 3), come only from their pool
// (`objpools::entities::PLEnemy`) and are set up by `Create` with a record.
//
// Life. An enemy of a wave walks in from above the board, one step per
// global turn, and is placed at its last step; one created at once
// (`immediateInit`) is placed at once. A placed enemy's turn counter drops
// by one each global turn (a nightmare holds it, a transfix may) and, when
// it runs out, is reset and the enemy acts. A killed enemy frees its column
// at once, stays one global turn as a corpse with its bar shown, hides the
// bar on the next and is removed (back to the pool) on the one after. A
// killed enemy never acts, and killing it twice announces once. With every
// column taken, a new enemy waits, hidden, for a free column (looked for at
// each global turn) before it walks in or is placed.
//
// Actions. An enemy whose counter runs out waits until the activities
// started before it have ended (the shared flow count), chooses a target by
// its kind's rules, plays its action, issues a striker and, 500 ms after
// the striker is done, ends its activity (the count back down and one
// ACTIVITY_FLOW_ENDED with [true]). Every action ends so exactly once,
// whatever the target does, also without a target.
//
// Casters wait hidden in their column, enter after a number of turns,
// hold a charged cast, act, stay a few turns and vanish, again and again;
// the turn engine hurries them once no wave is left; an uncloaking strike
// makes a hidden one enter at once. A caster's entrance and its charge are
// activities of the turn like actions.
//
// Saved record. `cloneEnemyData` is the creation record that rebuilds the
// enemy: hit points, column, counter and the count it is reset to after an
// action (the level's, which may differ from the kind's), walk-in step, the
// caster state with its hurried flag, whether a chicken was a caster, and
// each running status with its turns left and its members.
//
// Sections of the source: 1. life, 2. column, placing and the saved record,
// 3. death, 4. walk-in and turn counter, 5. actions and target choice,
// 6. casters, 7. effects, 8. display, names and properties.

#include <optional>
#include <string>

#include "core/Callback.h"
#include "core/Value.h"
#include "gridvale/entities/ActiveEntity.h"
#include "gridvale/ntrfaces/IStrikerIssuer.h"

namespace gridvale::display::core {
class EnemyDisplay;
}

namespace gridvale::entities {

class Enemy : public ActiveEntity, public ntrfaces::IStrikerIssuer {
public:
    static constexpr int CHICKEN_KIND = 16;

    Enemy();
    ~Enemy() override;

    // --- Announcements -----------------------------------------------------------
    std::string get_creationEvt() const override;
    std::string get_destroyingEvt() const override;
    std::vector<std::string> getCollectionTypes() const override;

    // --- Position ------------------------------------------------------------------
    int calcPixelX(int column) const override;
    int calcPixelY(int row) const override;
    // The column (-1 while the enemy waits for one) and row 0.
    int get_currTileX() const override;
    int get_currTileY() const override;
    int get_currPixelX() const override;
    int get_currPixelY() const override { return ActiveEntity::get_currPixelY(); }
    int get_futurePixelX() const override { return get_currPixelX(); }
    std::string getId() const override { return Entity::getId(); }
    bool awaitingColumn() const { return awaitingColumn_; }

    // --- Placing and the saved record ------------------------------------------------
    void place();
    void updateTargetableStatus();
    core::RecordPtr cloneEnemyData() const;
    void cloneStatusEffects(const core::RecordPtr& record) const;
    void setupListeners();
    void killListeners();
    void onLineActCompleted();
    void onRandomlyChosenAsTarget() { --randomChoiceIndex; }
    void displayOverCover(double alpha = 1.0);
    void displayNormally();

    // --- Death ---------------------------------------------------------------------------
    void kill() override;
    void instaKill() { kill(); }
    void instaKillAndRemove(bool announce = true) override;
    void killedDecreaseTurn();
    void doKilledSfx();
    void debug_hurt(int amount);
    void altarHp(int amount, bool isDamage) override;
    void bossLightningDamage() override;

    // --- Walk-in and turn counter ----------------------------------------------------------
    void walkInBegin();
    void walkingInDecrTurn();
    int get_walkY() const;
    void globalTurnProc();
    void decreaseTurn(std::optional<int> amount = std::nullopt);
    void increaseTurn(std::optional<int> amount = std::nullopt);
    // The count after an action; for a caster it draws the next hidden wait.
    int get_resetTurnCount();

    // --- Actions ----------------------------------------------------------------------------
    // The issuer interface's action: the enemy's own flow (the target is its
    // own choice).
    void procAction(ntrfaces::ITargetable* ignored = nullptr) override;
    void preDoProcAction();
    void doProcAction();
    void chooseRndActionTarget();
    void setActionTarget(ntrfaces::ITargetable* target);
    ntrfaces::ITargetable* get_currActionTarget() const;
    void procActionStriker();
    void handleExcepProcActStrk_GOBLINMAGE();
    void doActStrk(ntrfaces::ITargetable* target, const core::Callback& done);
    void proccedActionStriker(bool finished = false);
    void queuedFlowEnded(bool flag, int count);
    void faceTarget(ntrfaces::ITargetable* target) override;
    void reCheckCorrectFacing();
    void correctFacing(std::optional<int> column = std::nullopt);
    int get_animProcX() const override;
    int get_animProcY() const;
    double get_animProcFrame() const;
    int get_actionType() const;
    int get_actionStrikerKind() const;
    int get_actionStrikerType() const;

    // --- Casters ---------------------------------------------------------------------------
    void casterInit();
    void casterColdStart();
    void preCasterEnter();
    void casterEnter();
    void casterEntered();
    void enterQueuedFlowEnded(bool flag, int count);
    void forceCasterEntrance() override;
    void forceCasterEntranceEntered();
    void casterBeginVanishCountdown(bool doubled = false);
    void casterVanish();
    void casterVanished();
    void procCharge();
    void midProcCharge();
    void proccedCharge();
    void casterForceQuickerEntry();
    void boundCasterTurnsToCast();

    // --- Effects -----------------------------------------------------------------------------
    void affect_chicken(AStriker* striker) override;
    void affect_discard(AStriker* striker) override;
    void effect_nightmare(AStriker* striker) override;
    void unaffect_NIGHTMARE() override;
    void fluff_NIGHTMARE();
    void affect_turnCount(AStriker* striker, int amount = 1, bool show = true) override;
    void affect_haste(AStriker* striker) override;
    void effect_stun(AStriker* striker) override;

    // --- Display, names and properties ---------------------------------------------------------
    display::core::EnemyDisplay* get_anim() const;
    bool get_facingRight() const override;
    void resetAnimState();
    // "e/enemies/" + abbreviation + suffix ("/idle/" when empty).
    std::string genSelfId(const std::string& suffix = "") const;
    bool get_isBoss() const;
    bool get_isCaster() const override { return chargeTurns > 0; }
    bool get_chargesUp() const { return get_isCaster(); }
    bool get_isChicken() const { return kind == CHICKEN_KIND; }
    bool get_waveIndependant() const { return get_isCaster() || transformedFromCaster; }
    std::string get_displayName() const;
    int get_kindCol() const;
    std::string get_altAbbr() const;
    std::string get_sfxAbbr() const override;
    std::string get_infOvrAbbr() const override;
    bool get_actionTargetable() const override { return isQueryTargetable; }
    bool get_actionTargetableByHiddenSeers() const { return isQueryTargetableByHiddenSeers; }

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    // --- Fields ------------------------------------------------------------------------------
    bool isQueryTargetable = false;
    bool isQueryTargetableByHiddenSeers = false;
    bool displayedNormally = true;
    int turnCount = 0;
    int origTurnCount = 0;
    int removalState = 0;
    int walkInItr = 0;
    int forcedInaccuracy = 0;
    int chargeTurns = 0;
    bool isCharged = false;
    int moveInDelay = 0;
    int caster_showUpLow = 0;
    int caster_showUpHigh = 0;
    int caster_reappearLow = 0;
    int caster_reappearHigh = 0;
    int caster_turnsToCast = 0;
    int caster_turnsToHide = 0;
    int caster_appearInTurns = 0;
    int caster_hideInTurns = -1;
    bool transformedFromCaster = false;
    bool hasBeenForcedIntoQuickerEntry = false;
    int randomChoiceIndex = 0;
    int setWalkYPerTurn = 0;
    // The sounds' and pages' abbreviation when set; empty: the kind's own rule.
    std::string altAbbr;

protected:
    bool onCreate(const core::RecordPtr& args) override;
    void onDestroy() override;
    void setupDisplay() override;
    void returnToPool() override;

private:
    void chooseColumn(const core::RecordPtr& args);
    // Takes a free column for an enemy that waits for one; false when none is free.
    bool takeWaitingColumn();
    void startLife();
    void restoreStatuses(const core::RecordPtr& args);
    void waitForActivities(int w, bool onlyFinished, const core::Callback& then);
    void stopWaiting();
    void hideBadgeAndBar();
    void showCast(bool charged);
    ntrfaces::ITargetable* chooseAllyTarget();
    ntrfaces::ITargetable* chooseSpeckTarget();
    ntrfaces::ITargetable* randomOf(const std::string& collection);

    core::Value currActionTarget_;
    core::Callback waitHandler_;
    bool awaitingColumn_ = false;
    bool immediateInit_ = true;
    bool acting_ = false;
    // Activities of the turn this enemy started and has not ended yet.
    int openActivities_ = 0;
};

}  // namespace gridvale::entities
