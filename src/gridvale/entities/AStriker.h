#pragma once
// One attack on its way from an issuer (a speck or an enemy) to a target (a
// speck, enemy, protectee or tile target). Every damage, heal and status
// effect of the game is a striker; the struck target reads the hit values
// from it and applies them itself.
//
// This form carries what a struck target reads: the kind and, through it,
// the kind's row of the striker table; the hit kind (`type`), the critical
// flag and whether the kind can crit at all; the issuer and the target; the
// amount multiplier, the accuracy taken off and the value an effect chain
// passes between its steps (`addedEffectSetValue`). Creation decides the
// critical hit as the striker rules say; the value properties read the row
// at every access, so they follow the current `type`, `isCrit`, multiplier
// and accuracy taken off. The flight, display, trails, volleys and special
// strikes join this class with the striker rules.
//
// Issuer and target are held weakly: once either has been freed or has gone
// back to its pool, it reads as null.
//
// A struck target that applies an added effect later keeps a detached copy
// (`detachedCopy`): the striker itself goes back to its pool at impact, and
// the copy keeps every hit value of that strike for the effect.

#include <memory>
#include <string>

#include "core/Callback.h"
#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/entities/Entity.h"

namespace gridvale::ntrfaces {
class ITargetable;
class IStrikerIssuer;
}  // namespace gridvale::ntrfaces

namespace gridvale::entities {

class AStriker : public Entity {
public:
    AStriker();

    // --- Hit values (read from the kind's row at every access) -------------------
    // The hit chance as a fraction: 1 in tutorials, else (acc - accuracy taken off) / 100.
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
    int kind = 0;
    std::string abbr;
    int type = 0;
    bool isCrit = false;
    bool canBeCrit = false;
    core::Callback onDone;
    int addedEffectSetValue = 0;
    int addedInaccuracyP = 0;
    double amntMultiplier = 1;
    int targMovementStatus = 0;
    bool originalPlague = false;
    bool originalRCK = false;
    bool originalCMP = false;
    bool originalFBI = false;
    bool originalMNT = false;
    bool isDeflection = false;

protected:
    bool onCreate(const core::RecordPtr& args) override;
    void onDestroy() override;

private:
    core::Value row(std::string_view field) const;
    int wholeField(std::string_view field) const;
    void decideCritical();

    ntrfaces::ITargetable* targetRaw_ = nullptr;
    core::WeakRef<core::Object> targetLife_;
    ntrfaces::IStrikerIssuer* issuerRaw_ = nullptr;
    core::WeakRef<core::Object> issuerLife_;
};

}  // namespace gridvale::entities
