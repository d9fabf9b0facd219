/*
 * Holds the enemy kinds as a constant array of rows and turns them into a catalogue keyed by kind
 * id. `build` makes that catalogue, and `abbr` reads it back through `EnemiesDataShim`.
 * `getIntroEnemy` does not use the catalogue; it draws from the two id lists in the header. A new
 * kind therefore needs an id in the header and a row here, and one of the lists if the intro is to
 * show it.
 */
#include "gridvale/data/EnemiesData.h"

#include <optional>
#include <span>

#include "gridvale/data/RandomPick.h"
#include "gridvale/data/EntityMotionTypes.h"

namespace gridvale::data {

namespace {

using core::Value;

// Rows fill this struct by position, so the field order has to match the columns of `kEnemies`.
// Many neighbouring fields are plain integers, and swapping two of them would still compile with
// the values in the wrong place.
struct EnemyRow {
    int id;
    const char* abbr;
    const char* displayName;
    int baseHp;
    int initTurnCount;
    int acc;
    int eva;
    std::optional<int> chargeTurns;  // charging kinds only (they also get chargesUp)
    bool isBoss;
    // Set for the looping kinds only. The others leave it empty and do not name `STILL`, so a
    // reader has to handle a missing value.
    std::optional<int> motionType;
    int kindCol;
    int animProcX;
    int animProcY;
    // Filled only for BOSS_HYDRA, with 50 beside its `animProcX` of 20.
    std::optional<int> altAnimProcX;
    // A fraction because some kinds act between two frames, such as 9.5 for BANDIT and 6.2 for
    // GOBLIN.
    double animProcFrame;
    int animFps;
};

// Fills the first two fields from one word: KIND(ORC) gives EnemiesData::ORC, which is 3, and the
// text "ORC". Renaming a constant therefore also changes the `abbr` that the catalogue hands out.
#define KIND(name) EnemiesData::name, #name
constexpr int LOOP = EntityMotionTypes::LOOPING;

// One row for each kind id in the header. `displayName` does not identify a kind, as BOSS_DEMON
// and BOSS_DEMON_EXP are both "DEMON BOSS"; their ids and `abbr` differ. `acc` is not capped at
// 100: CHICKEN has 500.
constexpr EnemyRow kEnemies[] = {
    //  kind                displayName              hp  turns acc  eva charge boss  motion kindCol  procX procY alt frame fps
    {KIND(BANDIT),         "BANDIT",                2,  25, 70,  10, {}, false, {},   0x1F70DB, 12, 6,   {}, 9.5, 8},
    {KIND(GOBLIN),         "GOBLIN",                4,  30, 80,  15, {}, false, {},   0x4DDB52, 20, 10,  {}, 6.2, 8},
    {KIND(ORC),            "ORC",                   8,  45, 95,  5,  {}, false, {},   0x55A071, 18, 0,   {}, 13,  8},
    {KIND(BANDITHEALER),   "BANDIT HEALER",         4,  35, 100, 5,  3,  false, {},   0xC74231, 20, -18, {}, 4,   8},
    {KIND(GOBLINMAGE),     "GOBLIN MAGE",           6,  30, 90,  8,  5,  false, {},   0xE0BB7A, 20, -18, {}, 4,   8},
    {KIND(EVILWIZARD),     "EVIL WIZARD",           8,  30, 95,  12, 7,  false, {},   0xBC4067, 14, -20, {}, 6,   8},
    {KIND(IMP),            "IMP",                   4,  20, 80,  20, {}, false, LOOP, 0xFC7073, 2,  8,   {}, 5,   8},
    {KIND(EYE),            "FLOATING EYE",          6,  35, 90,  25, {}, false, LOOP, 0xF3586A, 4,  0,   {}, 4,   10},
    {KIND(RAVEN),          "UNDEAD RAVEN",          8,  15, 95,  35, {}, false, LOOP, 0x90979E, 2,  12,  {}, 7,   10},
    {KIND(MEDUSA),         "MEDUSA",                10, 35, 90,  20, {}, false, {},   0xB17A99, 22, 4,   {}, 5.5, 8},
    {KIND(REAPER),         "REAPER",                10, 50, 95,  15, {}, false, {},   0x6978A7, 22, 6,   {}, 6.5, 8},
    {KIND(SKELETON),       "SKELETON",              6,  40, 60,  15, {}, false, {},   0xDBD8D3, 18, 6,   {}, 9.5, 8},
    {KIND(ZOMBIE),         "ZOMBIE",                16, 65, 80,  3,  {}, false, {},   0xA5C59D, 6,  2,   {}, 6,   6},
    {KIND(BANDITORACLE),   "BANDIT ORACLE",         8,  35, 100, 5,  4,  false, {},   0xBD3D3D, 20, -18, {}, 4,   8},
    {KIND(BANDITPROPHET),  "BANDIT PROPHET",        6,  35, 100, 5,  5,  false, {},   0x3DB8BD, 20, -18, {}, 4,   8},
    {KIND(CHICKEN),        "CHICKEN",               2,  20, 500, 0,  {}, false, LOOP, 0xFF9D11, 0,  0,   {}, 6,   8},
    {KIND(FROG_GREEN),     "POROGGO",               6,  4,  90,  10, {}, false, {},   0x5DB228, 22, -14, {}, 9,   8},
    {KIND(FROG_BLUE),      "HIGH POROGGO",          6,  4,  90,  10, {}, false, {},   0x339AD8, 22, -14, {}, 8,   8},
    {KIND(SHADE_THF),      "CORRUPTED THIEF",       6,  4,  100, 5,  6,  false, {},   0x476F52, 22, 0,   {}, 4,   8},
    {KIND(SHADE_WZD),      "CORRUPTED WIZARD",      6,  4,  100, 5,  6,  false, {},   0x46658C, 20, -18, {}, 4,   8},
    {KIND(SHADE_RNG),      "CORRUPTED RANGER",      6,  4,  100, 5,  6,  false, {},   0x017D50, 20, -18, {}, 4,   8},
    {KIND(SHADE_NCR),      "CORRUPTED NECROMANCER", 6,  4,  100, 5,  6,  false, {},   0x6C3795, 22, -18, {}, 4,   8},
    {KIND(GOBLIN_BLUE),    "GOBLIN INSTIGATOR",     6,  18, 80,  15, {}, false, {},   0x6EC1D5, 20, 10,  {}, 6.2, 8},
    {KIND(ORC_BLUE),       "FROZEN ORC",            10, 28, 95,  5,  {}, false, {},   0x45C2C9, 18, 0,   {}, 13,  8},
    {KIND(ORC_GREY),       "STONE ORC",             12, 30, 95,  5,  {}, false, {},   0x8D827B, 18, 0,   {}, 13,  8},
    {KIND(ZOMBIE_BLUE),    "MUTATED ZOMBIE",        32, 55, 80,  3,  {}, false, {},   0x9DAEC5, 6,  2,   {}, 6,   6},
    {KIND(REAPER_BLACK),   "GRIM REAPER",           12, 30, 95,  15, {}, false, {},   0x6D7978, 22, 6,   {}, 6.5, 8},
    {KIND(IMP_BLUE),       "GARGOYLE",              4,  40, 80,  20, {}, false, LOOP, 0x7DB6EF, 2,  8,   {}, 5,   7},
    {KIND(ZOMBIE_PURPLE),  "ASHEN ZOMBIE",          14, 30, 80,  3,  {}, false, {},   0xBEA4B7, 6,  2,   {}, 6,   6},
    {KIND(BANDIT_YELLOW),  "PANICKED BANDIT",       2,  12, 70,  10, {}, false, {},   0xB0AE6B, 12, 6,   {}, 9.5, 8},
    {KIND(ORC_GREEN),      "SLOTHFUL ORC",          12, 55, 95,  5,  {}, false, {},   0x69A34C, 18, 0,   {}, 13,  8},
    {KIND(MEDUSA_BLUE),    "MEDUSA MYSTIC",         14, 40, 90,  20, {}, false, {},   0xB875D9, 22, 4,   {}, 5.5, 8},
    {KIND(BOSS_DEMON),     "DEMON BOSS",            64, 20, 100, 5,  {}, true,  {},   0xFC7B4E, 20, 8,   {}, 8,   8},
    {KIND(BOSS_DRAGON),    "DRAGON BOSS",           32, 18, 100, 5,  {}, true,  LOOP, 0xE1DA00, 34, 2,   {}, 5,   8},
    {KIND(BOSS_HYDRA),     "HYDRA BOSS",            64, 4,  100, 5,  {}, true,  {},   0x3CC1D9, 20, 0,   50, 8,   8},
    {KIND(BOSS_LICH),      "LICH BOSS",             64, 4,  100, 5,  {}, true,  {},   0x8573F3, 20, 8,   {}, 7,   8},
    {KIND(BOSS_DEMON_EXP), "DEMON BOSS",            32, 75, 100, 5,  {}, true,  {},   0xFC7B4B, 20, 8,   {}, 8,   8},
};

#undef KIND

Catalogue buildTable() {
    Catalogue table;
    // Two fields are derived. `chargesUp` follows from `chargeTurns`: BANDITHEALER has 3 and gets
    // true, while BANDIT has none and gets an empty value. `isBoss` is likewise true or empty and
    // never false, so readers should test for true and not compare with false.
    for (const EnemyRow& r : kEnemies)
        table.put(r.id, {{"abbr", r.abbr},
                         {"displayName", r.displayName},
                         {"baseHp", r.baseHp},
                         {"initTurnCount", r.initTurnCount},
                         {"acc", r.acc},
                         {"eva", r.eva},
                         {"chargeTurns", Catalogue::opt(r.chargeTurns)},
                         {"chargesUp", r.chargeTurns ? Value(true) : Value()},
                         {"isBoss", r.isBoss ? Value(true) : Value()},
                         {"motionType", Catalogue::opt(r.motionType)},
                         {"kindCol", r.kindCol},
                         {"animProcX", r.animProcX},
                         {"animProcY", r.animProcY},
                         {"altAnimProcX", Catalogue::opt(r.altAnimProcX)},
                         {"animProcFrame", r.animProcFrame},
                         {"animFps", r.animFps}});
    return table;
}

}  // namespace

// Private to the class; the base class can reach it through the friend declaration in the header.
Catalogue EnemiesData::build() { return buildTable(); }

std::string EnemiesData::abbr(int kind) { return EnemiesDataShim().grabText(kind, "abbr"); }

// The default `exclude` of 0 rules nothing out, because the listed ids start at 1.
int EnemiesData::getIntroEnemy(int exclude, bool secondSet) {
    // The lists are arrays of different sizes, 12 and 6, and so of different types. Both branches
    // have to become spans before the conditional can choose between them.
    std::span<const int> list = secondSet ? std::span<const int>(allexp_forintro) : all_forintro;
    // The condition can always be met: the shorter list has six different ids, so at least five
    // remain after one is excluded. An `exclude` from the other list has no effect.
    return RandomPick::acceptable(list, [exclude](int kind) { return kind != exclude; });
}

}  // namespace gridvale::data
