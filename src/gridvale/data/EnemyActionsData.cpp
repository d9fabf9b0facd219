/*
 * Pairs each enemy kind with the striker it launches and the sort of target it aims at. `build`
 * turns the constant rows into a catalogue keyed by kind, and `type` reads one field of it. The
 * ids come from `EnemiesData`, `StrikersData` and `ActionTypes`, so this table holds references
 * and no figures of its own.
 */
#include "gridvale/data/EnemyActionsData.h"

#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/StrikersData.h"

namespace gridvale::data {

namespace {

// Filled by position. All three fields are integers, so the compiler does not notice a swapped
// kind and striker.
struct ActionRow {
    int kind;
    int striker;
    int type;
};

using E = EnemiesData;
using S = StrikersData;
// Short names for the target types, to keep the rows below readable.
constexpr int ENEMY = ActionTypes::TARGETS_ENEMY;
constexpr int UNIT = ActionTypes::TARGETS_UNIT;
constexpr int PROTECTEE = ActionTypes::TARGETS_PROTECTEE;
constexpr int TILE = ActionTypes::TARGETS_TILE;

// Each kind in `EnemiesData` has one row. Strikers may be shared: GOBLIN and GOBLIN_BLUE both
// launch E_DAGGER, so a change to that striker's record reaches both. A row of type UNIT, such as
// RAVEN, needs a striker with an added effect, which `ContentCatalogues::problems` checks.
constexpr ActionRow kActions[] = {
    {E::BANDIT,         S::E_STONE,          PROTECTEE},
    {E::GOBLIN,         S::E_DAGGER,         PROTECTEE},
    {E::ORC,            S::E_BOULDER,        PROTECTEE},
    {E::BANDITHEALER,   S::E_CURE,           ENEMY},
    {E::GOBLINMAGE,     S::E_GOBMAGESPELL,   ENEMY},
    {E::EVILWIZARD,     S::E_EVILWZDSPELL,   ENEMY},
    {E::IMP,            S::E_IMPSPELL,       PROTECTEE},
    {E::EYE,            S::E_EYESPELL,       PROTECTEE},
    {E::RAVEN,          S::E_RAVENSPELL,     UNIT},
    {E::MEDUSA,         S::E_MEDUSASPELL,    PROTECTEE},
    {E::REAPER,         S::E_REAPERSPELL,    PROTECTEE},
    {E::SKELETON,       S::E_SKELEBONE,      PROTECTEE},
    {E::ZOMBIE,         S::E_ZOMBIEBLOB,     PROTECTEE},
    {E::BANDITORACLE,   S::E_CURE_II,        ENEMY},
    {E::BANDITPROPHET,  S::E_CURE_III,       ENEMY},
    {E::CHICKEN,        S::E_CHICKEN,        PROTECTEE},
    {E::FROG_GREEN,     S::E_FROG_GREEN,     TILE},
    {E::FROG_BLUE,      S::E_FROG_BLUE,      TILE},
    {E::SHADE_THF,      S::E_SHADE_THF,      TILE},
    {E::SHADE_WZD,      S::E_SHADE_WZD,      UNIT},
    {E::SHADE_RNG,      S::E_SHADE_RNG,      TILE},
    {E::SHADE_NCR,      S::E_SHADE_NCR,      UNIT},
    {E::GOBLIN_BLUE,    S::E_DAGGER,         PROTECTEE},
    {E::ORC_BLUE,       S::E_BOULDER,        PROTECTEE},
    {E::ORC_GREY,       S::E_BOULDER,        PROTECTEE},
    {E::ZOMBIE_BLUE,    S::E_ZOMBIEBLOB,     PROTECTEE},
    {E::REAPER_BLACK,   S::E_REAPERSPELL,    PROTECTEE},
    {E::IMP_BLUE,       S::E_IMPSPELL,       PROTECTEE},
    {E::ZOMBIE_PURPLE,  S::E_ZOMBIEBLOB,     PROTECTEE},
    {E::BANDIT_YELLOW,  S::E_STONE,          PROTECTEE},
    {E::ORC_GREEN,      S::E_BOULDER,        PROTECTEE},
    {E::MEDUSA_BLUE,    S::E_MEDUSASPELL,    PROTECTEE},
    {E::BOSS_DEMON,     S::E_BOSS_DEMON,     PROTECTEE},
    {E::BOSS_DRAGON,    S::E_BOSS_DRAGON,    PROTECTEE},
    {E::BOSS_HYDRA,     S::E_BOSS_HYDRA,     PROTECTEE},
    {E::BOSS_LICH,      S::E_BOSS_LICH,      PROTECTEE},
    {E::BOSS_DEMON_EXP, S::E_BOSS_DEMON_EXP, PROTECTEE},
};

}  // namespace

Catalogue EnemyActionsData::build() {
    Catalogue t;
    for (const ActionRow& r : kActions) t.put(r.kind, {{"striker", r.striker}, {"type", r.type}});
    return t;
}

// Returns a `Value` and not an `int`, so that a kind without a row can be told apart from a real
// type.
core::Value EnemyActionsData::type(int kind) { return grab(kind, "type"); }

}  // namespace gridvale::data
