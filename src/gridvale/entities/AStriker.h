#pragma once
// One attack on its way from an issuer (a speck or an enemy) to a target (a
// speck, enemy, protectee or tile target). Every damage, heal and status
// effect of the game is a striker; the struck target reads the hit values
// from it and applies them itself. Strikers come from their pool
// (`objpools::entities::PLStriker`) and go back at the end of Destroy.
//
// Creation (`Create` with the record) decides everything once: the kind and
// its row, the target (a striker aimed at a dead enemy turns to another
// targetable enemy, and its issuer with it), the protectee's last move, the
// critical hit, the warlock's obstacle forecast, the start point (the
// issuer's position plus its proc point and offsets, or a forced point), the
// trail, the marks of the special strikes. Then it announces itself (the
// layer "sky" takes its display), plays its creation sound and starts: the
// flight, or the moose charge, or the ground strike; a multi-fire kind also
// fires its volley. A record without an issuer or a live target launches
// nothing: the striker goes back to its pool at once (its pool's Create
// answers no striker) and strikes nothing.
//
// The value properties read the kind's row at every access, so they follow
// the current `type`, `isCrit`, multiplier and accuracy taken off.
//
// Flight and arrival. The display flies to where the target stood when the
// flight began, in a time that follows the distance. On arrival a heal may
// be deflected to another entity (once); the special strikes spread; the
// target is struck; the issuer's completion (`onDone`, called with false)
// follows, once, and the striker ends (a last animation, a fade or at once).
// A target that was freed or went back to its pool before the arrival is
// never touched: the striker ends as a miss and still reports completion.
//
// Volleys. The children of a volley are created later from records held by
// timed calls that do not die with the first striker. The issuer's
// completion travels with the last child actually created; a volley whose
// children all find no target keeps it on the first striker.
//
// Issuer and target are held weakly (a tile target, which no pool owns, is
// kept alive by the striker): once either has been freed or has gone back
// to its pool, it reads as null.
//
// A struck target that applies an added effect later keeps a detached copy
// (`detachedCopy`): the striker itself goes back to its pool at impact, and
// the copy keeps every hit value of that strike for the effect.
//
// Sections of the source: 1. creation, 2. hit values, 3. display and flight,
// 4. arrival and end, 5. volleys, 6. special strikes, 7. moose charge and
// ground strike, 8. issuer, target and properties.

#include <memory>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/entities/Entity.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvGameDisplayEntity.h"

namespace gridvale::ntrfaces {
class ITargetable;
class IStrikerIssuer;
}  // namespace gridvale::ntrfaces

namespace gridvale::display::core {
class StrikerDisplay;
}

namespace gridvale::entities {

class Enemy;

class AStriker : public Entity, public kv::ol::vor::kelvar::ntrfaces::IKvGameDisplayEntity {
public:
    AStriker();
    ~AStriker() override;

    // --- Hit values (read from the kind's row at every access) -------------------
    // The hit chance as a fraction: 1 in tutorials, else (acc - accuracy taken
    // off) / 100; an enemy's striker at a protectee uses the protectee's last
    // move (blocked: 100, moved: "movedAcc").
    double get_accuracyAsFract() const;
    // The amount dealt or healed, at least 1 (hit kinds ESP_MNT and ESP_CMP: 1, or 2 when critical).
    int get_amnt() const;
    int get_statusType() const;
    // The name of the target's operation that applies the added effect; "" for none.
    std::string get_addedEffect() const;
    bool get_addedEffectInstant() const;
    int get_addedEffectAcc() const;
    int get_addedEffectMin() const;
    int get_addedEffectMax() const;
    int get_addedEffectPPTP() const;
    int get_addedEffectLastsFor() const;
    bool get_addedEffectCanOnlyHitLowTiers() const;
    int get_animFps() const;
    int get_trails() const;
    double get_movementSpeedMultiplier() const;
    double get_movementSpeedMultiplierX() const;
    double get_movementSpeedMultiplierY() const;
    // Empty for none (the tween's default easing).
    std::string get_movementTransition() const;
    std::string get_movementTransitionX() const;
    std::string get_movementTransitionY() const;

    // --- Display and flight ----------------------------------------------------------
    platform::DisplayObject* getDisplayObject() override;
    // The display, made first when there is none and the striker is not being destroyed.
    display::core::StrikerDisplay* get_anim();
    double get_x() const;
    double get_y() const;
    double set_x(double v);
    double set_y(double v);
    void preSetupDisplay();
    void setupDisplay();
    void destroyDisplay();
    void moveToTarget();
    void spawnTrail();
    void displayRotAsMove();

    // --- Arrival and end -------------------------------------------------------------
    void onMovedToTarget();
    void exitAnim();

    // --- Volleys -----------------------------------------------------------------------
    // After `ms`, PLStriker::Create with the record; the striker only names the
    // caller. Not cancelled by the striker's Destroy.
    static void scheduleStrikerCreation(AStriker* striker, const core::RecordPtr& record, int ms);

    // --- Special strikes -----------------------------------------------------------------
    void alt_ESP_PLG();
    void alt_ESP_RCK();
    void alt_ESP_CMP();
    void alt_ESP_FBI();
    void alt_ESP_FBI_finished();
    void alt_ESP_PLD();

    // --- Moose charge and ground strike ------------------------------------------------------
    void animESPMoose();
    void animESPMooseCheck();
    void animESPMoose_enemyStrikeCheck(int column);
    void onAnimESPMooseDone();
    void alt_ESP_MNT();
    void animESPGroundStrike(bool act = false);
    void animESPGroundStrikeAct();
    void animESPGroundStrikeDone(bool spawn = false);

    // --- Issuer and target ---------------------------------------------------------
    ntrfaces::ITargetable* get_target() const;
    void set_target(ntrfaces::ITargetable* target);
    ntrfaces::IStrikerIssuer* get_issuer() const;
    void set_issuer(ntrfaces::IStrikerIssuer* issuer);

    // A copy outside every pool and collection with the same kind, hit kind,
    // flags, values, issuer and target.
    std::shared_ptr<AStriker> detachedCopy() const;

    std::string get_creationEvt() const override;
    std::string get_destroyingEvt() const override;
    std::vector<std::string> getCollectionTypes() const override;
    std::optional<core::Value> getProperty(std::string_view name) const override;

    // --- Fields ----------------------------------------------------------------------
    bool destroying = false;
    int kind = 0;
    std::string abbr;
    int type = 0;
    bool isCrit = false;
    bool canBeCrit = false;
    core::Callback onDone;
    int trailsSpawnAtOnce = 0;
    core::RecordPtr trailsObj;
    double animRotAmnt = 0;
    int addedEffectSetValue = 0;
    int addedInaccuracyP = 0;
    double amntMultiplier = 1;
    bool doExitAnim = false;
    int targMovementStatus = 0;
    bool originalPlague = false;
    bool originalRCK = false;
    bool originalCMP = false;
    bool originalFBI = false;
    bool originalMNT = false;
    bool isDeflection = false;
    int initX = 0;
    int initY = 0;
    bool animESPMoose_checked_1 = false;
    bool animESPMoose_checked_3 = false;
    bool animESPMoose_checked_2 = false;
    bool animESPMoose_checked_4 = false;

    // The empty list the volley's offset lists default to.
    static const core::ListPtr& empty_array();

protected:
    bool onCreate(const core::RecordPtr& args) override;
    void onDestroy() override;
    void returnToPool() override;

private:
    core::Value row(std::string_view field) const;
    int wholeField(std::string_view field) const;
    double numberField(std::string_view field, double absent) const;
    std::string textField(std::string_view field) const;
    void reaimAtDeadEnemy(const core::RecordPtr& args);
    void decideCritical();
    void startPosition(const core::RecordPtr& args);
    void start();
    void fireVolley(const core::RecordPtr& args);
    void reportDone(bool value);
    // The target when it is an enemy (the special strikes act only then).
    Enemy* targetEnemy() const;
    // A follow-up striker's record, aimed at the target from a forced point.
    core::RecordPtr followUp(ntrfaces::ITargetable* target, int x, int y, const char* mark) const;
    void scheduleFollowUp(const core::RecordPtr& record, int ms);
    void endAfterArrival();

    ntrfaces::ITargetable* targetRaw_ = nullptr;
    core::WeakRef<core::Object> targetLife_;
    core::Value targetHold_;
    ntrfaces::IStrikerIssuer* issuerRaw_ = nullptr;
    core::WeakRef<core::Object> issuerLife_;
    std::shared_ptr<display::core::StrikerDisplay> display_;
    bool launched_ = false;
    bool listensToFrames_ = false;
};

}  // namespace gridvale::entities
