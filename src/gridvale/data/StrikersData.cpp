/*
 * Builds the catalogue of strikers, one record per kind, by laying several constant tables over
 * each other. buildTable puts a base record for each combat row, then adds flight, added-effect,
 * further-strike and conditional critical fields under the same id. A new kind therefore needs a
 * combat row and a flight row, while the other tables list just the kinds that use them. The
 * combat rows must go in first, because putting a record replaces what its id held before. Fields
 * are stored under string names, so a name changed here must also change wherever it is read.
 */
#include "gridvale/data/StrikersData.h"

#include <optional>
#include <vector>

#include "gridvale/data/AddedEffects.h"

namespace gridvale::data {

namespace {

using core::Value;
using L = core::List;
using S = StrikersData;
// Turning step for the flight rows, with the sign giving the direction: THF, VIK and ALC use R,
// NIN and E_SKELEBONE use -R.
constexpr double R = StrikersData::rot_def;
// Empty cell of the constexpr tables. It converts to any std::optional field and stays distinct
// from a real 0 or false; the tables made of core::Value cells write {} for the same purpose.
constexpr std::nullopt_t _ = std::nullopt;

// Combat fields of every record (alignment and movedAcc may be absent).
struct CombatRow {
    // Key of the record. Ids must be unique in kCombat: these rows are written with put, so a
    // second row with the same id would replace the first.
    int id;
    // Not unique, so it can't stand in for the id: E_CURE, E_CURE_II and E_CURE_III all hold CURE,
    // E_CHICKEN holds BNT, and both demon kinds hold E_BOSS_DEMON.
    const char* abbr;
    // Hit kind, by the values of StrikerTypes: 1 is DAMAGER, 8 ZERO_DAMAGER, 20 the value SP_CURE
    // and SP_BUFF share, 51 and up the ESP_ kinds. GROUNDSTRIKE's 52 is the one value used here
    // that has no record in that catalogue.
    int type;
    // By the values of StrikerAlignments: 1 ranged, 2 physical, 3 magical. A kind without one
    // leaves the cell empty and does not write NONE, so a reader must expect a missing alignment
    // as well as a number.
    std::optional<int> alignment;
    int baseAmnt;
    // In no row below baseAmnt. The two are equal where a critical hit adds nothing, as for
    // E_BOSS_DEMON with 2 and 2.
    int critAmnt;
    // In percent. SCH, VIK and NIN hold 10 here and get a second figure from kCrits. A 0 can stand
    // beside a higher critAmnt, as for WDR with 3, 4 and 0.
    int critChance;
    int acc;
    // Where given, it is at most acc: E_SKELEBONE goes from 62 to 38, E_CHICKEN keeps 100 in both.
    // Empty does not mean 0, which would be a real accuracy.
    std::optional<int> movedAcc;
    // Trail kind, by the values of StrikersAnimTrailTypes: 0 NONE, 1 SPELL_NORMAL, 2 SPELL_LESS.
    // It is not a number of trail images.
    int trails;
    int animFps;
};

// Each kind named in the other tables has its row here. The build goes by id and not by position,
// but the flight rows keep this same order, which makes a kind missing from either table easy to
// spot.
constexpr CombatRow kCombat[] = {
    //  kind                  abbr               type align base crit crit% acc moved trails fps
    {S::WZD,              "WZD",              1,  3, 1, 2, 10, 100, _,   1, 8},
    {S::RNG,              "RNG",              1,  1, 1, 2, 10, 100, _,   0, 1},
    {S::THF,              "THF",              1,  1, 1, 2, 10, 100, _,   0, 1},
    {S::PRS,              "PRS",              1,  3, 1, 2, 10, 100, _,   1, 8},
    {S::BAR,              "BAR",              1,  1, 1, 2, 10, 100, _,   0, 1},
    {S::NCR,              "NCR",              1,  3, 1, 2, 10, 100, _,   1, 8},
    {S::SOR,              "SOR",              1,  3, 2, 3, 18, 100, _,   1, 16},
    {S::HWM,              "HWM",              1,  1, 1, 2, 13, 100, _,   0, 1},
    {S::ASN,              "ASN",              8,  _, 0, 0, 0,  100, _,   0, 1},
    {S::SCH,              "SCH",              1,  _, 2, 3, 10, 100, _,   1, 8},
    {S::VIK,              "VIK",              1,  1, 2, 3, 10, 100, _,   0, 1},
    {S::WDR,              "WDR",              1,  _, 3, 4, 0,  100, _,   1, 8},
    {S::WRL,              "WRL",              54, 2, 3, 4, 0,  100, _,   0, 1},
    {S::MSK,              "MSK",              1,  1, 3, 4, 15, 100, _,   0, 1},
    {S::NIN,              "NIN",              1,  2, 2, 3, 10, 100, _,   0, 1},
    {S::ALC,              "ALC",              1,  3, 3, 4, 0,  100, _,   0, 1},
    {S::GROUNDSTRIKE,     "GROUNDSTRIKE",     52, 2, 0, 0, 0,  100, _,   0, 8},
    {S::GROUNDSTRIKE_PT2, "GROUNDSTRIKE_PT2", 53, 2, 3, 4, 0,  100, _,   0, 12},
    {S::PLG,              "PLG",              8,  _, 0, 0, 0,  100, _,   1, 8},
    {S::MGI,              "MGI",              55, 3, 0, 0, 0,  50,  _,   1, 8},
    {S::SNP,              "SNP",              1,  1, 4, 6, 29, 100, _,   0, 1},
    {S::BNT,              "BNT",              51, 2, 2, 3, 0,  100, _,   0, 24},
    {S::SCI,              "SCI",              57, 3, 0, 0, 0,  75,  _,   2, 8},
    {S::PLD,              "PLD",              56, 3, 3, 4, 0,  100, _,   0, 18},
    {S::VMP,              "VMP",              1,  2, 2, 3, 5,  100, _,   1, 8},
    {S::CON,              "CON",              1,  3, 1, 2, 8,  100, _,   2, 8},
    {S::CHO,              "CHO",              1,  3, 1, 2, 18, 100, _,   1, 8},
    {S::SHR,              "SHR",              1,  1, 1, 2, 12, 100, _,   0, 1},
    {S::MIN,              "MIN",              1,  1, 1, 2, 12, 100, _,   0, 1},
    {S::MNT,              "MNT",              59, 2, 1, 2, 0,  100, _,   0, 8},
    {S::CMP,              "CMP",              61, 3, 1, 3, 0,  100, _,   0, 16},
    {S::FBI,              "FBI",              62, 2, 3, 4, 0,  100, _,   1, 12},
    {S::RCK,              "RCK",              60, 3, 0, 0, 0,  100, _,   0, 16},
    {S::E_DAGGER,         "E_DAGGER",         1,  _, 2, 3, 9,  95,  78,  0, 1},
    {S::E_BOULDER,        "E_BOULDER",        1,  _, 3, 4, 10, 95,  78,  0, 1},
    {S::E_STONE,          "E_STONE",          1,  _, 1, 2, 9,  95,  78,  0, 1},
    {S::E_CURE,           "CURE",             20, _, 0, 0, 0,  100, _,   1, 8},
    {S::E_GOBMAGESPELL,   "E_GOBMAGESPELL",   20, _, 0, 0, 0,  100, _,   1, 8},
    {S::E_EVILWZDSPELL,   "E_EVILWZDSPELL",   20, _, 0, 0, 0,  100, _,   1, 8},
    {S::E_IMPSPELL,       "E_IMPSPELL",       1,  _, 3, 4, 25, 95,  78,  1, 8},
    {S::E_EYESPELL,       "E_EYESPELL",       1,  _, 3, 4, 8,  95,  80,  1, 8},
    {S::E_RAVENSPELL,     "E_RAVENSPELL",     8,  _, 0, 0, 0,  100, _,   0, 8},
    {S::E_MEDUSASPELL,    "E_MEDUSASPELL",    1,  _, 3, 4, 10, 95,  80,  2, 8},
    {S::E_REAPERSPELL,    "E_REAPERSPELL",    8,  _, 0, 0, 0,  75,  60,  1, 8},
    {S::E_SKELEBONE,      "E_SKELEBONE",      1,  _, 3, 5, 0,  62,  38,  0, 1},
    {S::E_ZOMBIEBLOB,     "E_ZOMBIEBLOB",     1,  _, 4, 5, 8,  95,  80,  0, 1},
    {S::E_CURE_II,        "CURE",             20, _, 0, 0, 0,  100, _,   1, 8},
    {S::E_CURE_III,       "CURE",             20, _, 0, 0, 0,  100, _,   1, 8},
    {S::E_CHICKEN,        "BNT",              58, 2, 1, 1, 0,  100, 100, 0, 24},
    {S::E_BOSS_DEMON,     "E_BOSS_DEMON",     1,  _, 2, 2, 0,  97,  93,  1, 14},
    {S::E_BOSS_DRAGON,    "E_BOSS_DRAGON",    1,  _, 2, 2, 0,  97,  93,  1, 14},
    {S::E_BOSS_HYDRA,     "E_BOSS_HYDRA",     1,  _, 2, 2, 0,  97,  93,  1, 14},
    {S::E_BOSS_LICH,      "E_BOSS_LICH",      1,  _, 2, 3, 50, 97,  93,  1, 14},
    {S::E_FROG_GREEN,     "E_FROG_GREEN",     63, _, 0, 0, 0,  90,  _,   1, 8},
    {S::E_FROG_BLUE,      "E_FROG_BLUE",      63, _, 0, 0, 0,  90,  _,   1, 8},
    {S::E_SHADE_WZD,      "E_SHADE_WZD",      8,  _, 0, 0, 0,  90,  _,   1, 8},
    {S::E_SHADE_NCR,      "E_SHADE_NCR",      8,  _, 0, 0, 0,  90,  _,   1, 8},
    {S::E_SHADE_RNG,      "E_SHADE_RNG",      8,  _, 0, 0, 0,  100, _,   1, 8},
    {S::E_SHADE_THF,      "E_SHADE_THF",      8,  _, 0, 0, 0,  100, _,   1, 8},
    {S::E_BOSS_DEMON_EXP, "E_BOSS_DEMON",     1,  _, 2, 2, 0,  97,  93,  1, 14},
};

// Flight and display fields of every record. With `speedY` given the flight
// runs on two axes (speed and easing are then the X ones).
struct FlightRow {
    int id;
    // A null speedY is what marks a one-axis flight, so a two-axis row must give it even when both
    // speeds are equal, as THF does with 5 and 5.
    Value speed, speedY;
    // The two Y easings are stored for two-axis rows only; a name written there on a row without
    // speedY would be dropped. ALC and SCI are the kinds that give easingYAlt.
    Value easing, easingY, easingYAlt;
    bool toTarget;
    // Filled together or both left null: THF turns by R every 35 ms. No row combines this turning
    // with toTarget, so a strike either spins or points at its target.
    Value rotAmnt, rotEveryMs;
    // A pair as well: a row with a growing time also names its easing, as WZD does with 250 and
    // easeOut.
    Value growMs, growTransition;
    // All four are given or all four are null. An exitAlpha of 0 is a real value and the usual
    // one, so whether a kind has an exit must be judged by null and not by zero.
    Value exitMs, exitScale, exitAlpha, exitTrns;
};

// Added-effect fields; the key is turned into its operation name.
struct EffectRow {
    // One effect per kind: the fields have fixed names, so a second row for the same kind would
    // write to the names the first one used.
    int id;
    // Passed to AddedEffects::grab, whose result is what gets stored. It may differ from the
    // strike's abbr: E_CURE_II has the abbr CURE but the key HEALOVERTIME, and E_CURE_III has
    // PROTECT.
    const char* key;
    // Accuracy of the effect, kept apart from that of the strike: VMP has acc 100 in its combat
    // row but 60 here, while MGI has 50 there and 100 here.
    int acc;
    // Where min and max are given, min is not above max. Equal values fix the amount, as for
    // E_CURE with 3 and 3; VMP, CON and RCK give a real span, such as 3 to 6. WDR, PLG, MGI and
    // SCI have neither, so a reader can't count on an amount.
    std::optional<int> min, max, pptp, lastsFor;
    // Three states each: true, false and not given. VMP, CON and FBI state false for instant,
    // while ASN and others leave it empty; E_SHADE_WZD is the one row that sets onlyLowTiers.
    std::optional<bool> instant, onlyLowTiers;
};

// Kinds without an added effect have no row and so get none of these fields, not even empty ones.
// Texts in the key column must be names AddedEffects knows.
constexpr EffectRow kEffects[] = {
    //  kind                  key           acc  min max pptp lasts instant lowTiers
    {S::ASN,              "POISON",       100, 1,  1,  44, 10, _,     _},
    {S::WDR,              "NIGHTMARE",    100, _,  _,  _,  8,  _,     _},
    {S::MSK,              "STUN",         100, 1,  1,  _,  _,  _,     _},
    {S::ALC,              "DEFLECT",      100, 1,  1,  _,  5,  _,     _},
    {S::GROUNDSTRIKE_PT2, "BLIND",        100, 50, 50, _,  10, _,     _},
    {S::PLG,              "PLAGUE",       100, _,  _,  36, 12, _,     _},
    {S::MGI,              "DISCARD",      100, _,  _,  _,  _,  true,  _},
    {S::SCI,              "CHICKEN",      100, _,  _,  _,  _,  true,  _},
    {S::VMP,              "SLOW",         60,  3,  6,  _,  _,  false, _},
    {S::CON,              "SLOW",         35,  2,  5,  _,  _,  false, _},
    {S::FBI,              "UNCLOAK",      100, 6,  6,  _,  _,  false, _},
    {S::RCK,              "VULNERABLE",   100, 1,  2,  _,  20, _,     _},
    {S::E_CURE,           "CURE",         100, 3,  3,  _,  _,  true,  _},
    {S::E_GOBMAGESPELL,   "CURE",         100, 2,  2,  _,  _,  true,  _},
    {S::E_EVILWZDSPELL,   "HASTE",        100, 1,  1,  _,  _,  true,  _},
    {S::E_EYESPELL,       "TAR",          100, 25, 25, _,  20, _,     _},
    {S::E_RAVENSPELL,     "PETRIFY",      100, 1,  1,  _,  20, _,     _},
    {S::E_MEDUSASPELL,    "FREEZE",       100, 1,  1,  _,  15, _,     _},
    {S::E_REAPERSPELL,    "THROATSTAB",   100, 50, 50, _,  _,  true,  _},
    {S::E_CURE_II,        "HEALOVERTIME", 100, 20, 20, _,  25, true,  _},
    {S::E_CURE_III,       "PROTECT",      100, 50, 50, 4,  20, true,  _},
    {S::E_SHADE_WZD,      "TRANSMUTE",    100, 1,  1,  _,  _,  true,  true},
    {S::E_SHADE_NCR,      "TRANSMUTE",    100, 1,  1,  _,  _,  true,  _},
};

// Further-strike fields.
struct MultiRow {
    int id;
    // Length of the lists in the row: each list that is given has exactly this many entries.
    // Raising fires means extending delays and every other list the row fills.
    int fires;
    // Lists with one entry per further strike. BNT with 3 fires has delays 250, 450 and 650 and a
    // weakness of 0.5 for each. E_FROG_BLUE and E_SHADE_RNG give delays alone, and offsets appear
    // only for E_BOSS_HYDRA, so the others may be null.
    Value delays, weaknessMs, addedInaccPs, offsetXs, offsetYs;
    // Null and false are different cells here: HWM states false for targRandoms beside true for
    // targRandomsIfExpLv, while SHR leaves both null and sets targMINorSHR.
    Value autoFaceTargs, targMINorSHR, targRandoms, targRandomsIfExpLv, targRandomVIPs, targRandomTiles;
};

// Critical chances that replace `critChance` under conditions.
struct CritRow {
    int id;
    // Each number belongs to its own condition, so the position matters: a value moved from if1 to
    // if3 would be stored under critChanceIf_3 and no longer under critChanceIf_1.
    std::optional<int> if1, if2, if3;
};

// Each of these kinds fills one column: a critChance of 10 becomes 25 for SCH under the third
// condition, for VIK under the second and for NIN under the first.
constexpr CritRow kCrits[] = {
    {S::SCH, _, _, 25},
    {S::VIK, _, 25, _},
    {S::NIN, 25, _, _},
};

// Extends the records made from kCombat, so it must run after those have been put. The rows are
// local and built at each call, since their core::Value cells let a number, a text or null stand
// in the same column.
void addFlight(Catalogue& table) {
    const Value T = true;
    // Covers every kind of kCombat exactly once. A kind left out here would keep its combat fields
    // but have no speed or easing at all.
    const FlightRow rows[] = {
        // kind               speed  speedY easing           easingY             yAlt          toTarg rot every grow growTrns       exit  scale alpha exitTrns
        {S::WZD,              4,     {},    "easeInLess",    {},                 {},            false, {}, {}, 250, "easeOut",     150,  2,    0,    "easeIn"},
        {S::RNG,              1.5,   {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            {},   {},   {},   {}},
        {S::THF,              5,     5,     "easeOutBack",   "easeOut",          {},            false, R,  35, {},  {},            {},   {},   {},   {}},
        {S::PRS,              4,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::BAR,              2,     {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            {},   {},   {},   {}},
        {S::NCR,              4,     {},    "easeInLess",    {},                 {},            false, {}, {}, 250, "easeOut",     400,  3,    0,    "easeOutBack"},
        {S::SOR,              5,     {},    "easeIn",        {},                 {},            false, {}, {}, 250, "easeOut",     350,  2,    0,    "easeIn"},
        {S::HWM,              2,     {},    "linear",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::ASN,              2,     {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            {},   {},   {},   {}},
        {S::SCH,              6,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::VIK,              2.5,   {},    "linear",        {},                 {},            false, R,  30, {},  {},            {},   {},   {},   {}},
        {S::WDR,              7,     7,     "easeInOutBack", "easeInLess",       {},            false, {}, {}, 250, "easeOut",     450,  0.01, 0.1,  "easeInElastic"},
        {S::WRL,              8,     {},    "easeOutBounce", {},                 {},            false, {}, {}, {},  {},            550,  1,    0,    "easeOut"},
        {S::MSK,              2,     {},    "linear",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::NIN,              2.5,   {},    "linear",        {},                 {},            false, -R, 30, {},  {},            {},   {},   {},   {}},
        {S::ALC,              4,     4.5,   "easeOut",       "easeInBack",       "easeOutBack", false, R,  55, {},  {},            {},   {},   {},   {}},
        {S::GROUNDSTRIKE,     8,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::GROUNDSTRIKE_PT2, 8,     {},    "linear",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::PLG,              8,     {},    "easeIn",        {},                 {},            false, {}, {}, 350, "easeOut",     350,  2,    0,    "easeOut"},
        {S::MGI,              6,     {},    "easeIn",        {},                 {},            false, {}, {}, 160, "easeOut",     300,  3,    0,    "easeOut"},
        {S::SNP,              1.6,   {},    "linear",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::BNT,              2,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::SCI,              4,     4,     "linear",        "easeOut",          "easeOut",     false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::PLD,              2,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::VMP,              6,     {},    "easeIn",        {},                 {},            false, {}, {}, 250, "easeOut",     400,  3,    0,    "easeOut"},
        {S::CON,              4,     {},    "easeInLess",    {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::CHO,              4,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::SHR,              2,     {},    "linear",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::MIN,              1.5,   {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            {},   {},   {},   {}},
        {S::MNT,              8,     {},    "easeOutBounce", {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::CMP,              8,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            400,  2,    0,    "easeIn"},
        {S::FBI,              8,     {},    "easeIn",        {},                 {},            false, {}, {}, 250, "easeOut",     400,  3,    0,    "easeOut"},
        {S::RCK,              2,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::E_DAGGER,         2.4,   {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            {},   {},   {},   {}},
        {S::E_BOULDER,        1.5,   3,     "linear",        "easeInBackBounce", {},            false, {}, {}, {},  {},            200,  0.1,  0,    "easeIn"},
        {S::E_STONE,          2,     2,     "easeOut",       "linear",           {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::E_CURE,           7,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            200,  2,    0,    "easeOut"},
        {S::E_GOBMAGESPELL,   7,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            250,  3,    0,    "easeOut"},
        {S::E_EVILWZDSPELL,   7,     {},    "easeIn",        {},                 {},            false, {}, {}, 350, "easeOutBack", 400,  2,    0,    "easeOut"},
        {S::E_IMPSPELL,       4,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            500,  4,    0,    "easeOut"},
        {S::E_EYESPELL,       5,     {},    "easeInOut",     {},                 {},            false, {}, {}, 450, "easeOut",     300,  3,    0,    "easeOut"},
        {S::E_RAVENSPELL,     5,     {},    "easeIn",        {},                 {},            false, {}, {}, 600, "easeOutBack", 300,  0.1,  0,    "easeOut"},
        {S::E_MEDUSASPELL,    3.5,   {},    "easeInLess",    {},                 {},            false, {}, {}, 500, "easeOutBack", 1350, 3,    0,    "easeOutBack"},
        {S::E_REAPERSPELL,    4.5,   5,     "easeOutElastic", "easeOut",         {},            false, {}, {}, {},  {},            550,  3,    0,    "easeOut"},
        {S::E_SKELEBONE,      2.5,   {},    "linear",        {},                 {},            false, -R, 30, {},  {},            {},   {},   {},   {}},
        {S::E_ZOMBIEBLOB,     3.6,   3.6,   "linear",        "easeInBack",       {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::E_CURE_II,        7,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            400,  2,    0,    "easeOut"},
        {S::E_CURE_III,       7,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            500,  3,    0,    "easeOut"},
        {S::E_CHICKEN,        2,     {},    "easeIn",        {},                 {},            false, {}, {}, {},  {},            {},   {},   {},   {}},
        {S::E_BOSS_DEMON,     3,     {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            220,  2.5,  0,    "easeOut"},
        {S::E_BOSS_DRAGON,    4,     {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            220,  2.5,  0,    "easeOut"},
        {S::E_BOSS_HYDRA,     3,     {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            220,  2.5,  0,    "easeOut"},
        {S::E_BOSS_LICH,      4.2,   {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            220,  2.5,  0,    "easeOut"},
        {S::E_FROG_GREEN,     7,     {},    "easeInOut",     {},                 {},            false, {}, {}, 350, "easeOutBack", 500,  4,    0,    "easeOut"},
        {S::E_FROG_BLUE,      8,     {},    "easeInOut",     {},                 {},            false, {}, {}, 350, "easeOutBack", 500,  4,    0,    "easeOut"},
        {S::E_SHADE_WZD,      8,     {},    "easeInOut",     {},                 {},            false, {}, {}, 350, "easeOutBack", 500,  4,    0,    "easeOut"},
        {S::E_SHADE_NCR,      8,     {},    "easeInOut",     {},                 {},            false, {}, {}, 350, "easeOutBack", 500,  4,    0,    "easeOut"},
        {S::E_SHADE_RNG,      8,     {},    "easeInOut",     {},                 {},            false, {}, {}, 350, "easeOutBack", 500,  4,    0,    "easeOut"},
        {S::E_SHADE_THF,      8,     {},    "easeInOut",     {},                 {},            false, {}, {}, 350, "easeOutBack", 500,  4,    0,    "easeOut"},
        {S::E_BOSS_DEMON_EXP, 3,     {},    "linear",        {},                 {},            true,  {}, {}, {},  {},            220,  2.5,  0,    "easeOut"},
    };
    for (const FlightRow& r : rows) {
        // The two forms use different field names, and a record gets one set only. RNG has no
        // speedY, so it stores 1.5 as mvSpeedMultiplier; E_BOULDER stores 1.5 as
        // mvSpeedMultiplierX and 3 as mvSpeedMultiplierY. A reader has to find out which form a
        // record has before it asks for a speed.
        if (r.speedY.isNull()) {
            table.add(r.id, "mvSpeedMultiplier", r.speed);
            table.add(r.id, "mvTransition", r.easing);
        } else {
            table.add(r.id, "mvSpeedMultiplierX", r.speed);
            table.add(r.id, "mvSpeedMultiplierY", r.speedY);
            table.add(r.id, "mvTransitionX", r.easing);
            table.add(r.id, "mvTransitionY", r.easingY);
            // Null for six of the eight two-axis kinds, which have no second easing for Y.
            table.add(r.id, "mvTransitionYAlt", r.easingYAlt);
        }
        // Written only when set, so this step never stores false: for the other kinds the field is
        // simply not added.
        if (r.toTarget) table.add(r.id, "rotateToTarget", T);
        // From here on the cells are handed over as they stand, null included, for both forms of
        // flight. The groups were already kept whole in the rows, so no check is made here that,
        // say, animRotAmnt comes with animRotEveryMs.
        table.add(r.id, "animRotEveryMs", r.rotEveryMs);
        table.add(r.id, "animRotAmnt", r.rotAmnt);
        table.add(r.id, "growMs", r.growMs);
        table.add(r.id, "growTransition", r.growTransition);
        table.add(r.id, "exitAnimMs", r.exitMs);
        table.add(r.id, "exitAnimScale", r.exitScale);
        table.add(r.id, "exitAnimAlpha", r.exitAlpha);
        table.add(r.id, "exitAnimTrns", r.exitTrns);
    }
}

// Gives the kinds that strike more than once their extra fields. Like addFlight it only extends
// records, so each id used here needs its combat row to have been put before.
void addMultiFires(Catalogue& table) {
    // The columns are positional and many are null, so a cell left out shifts the rest of the row
    // into the wrong fields. E_BOSS_HYDRA shows a full pair of offsets: its two strikes have no
    // delay between them and are set apart by (16, -8) and (32, 6).
    const MultiRow rows[] = {
        // kind               fires delays                  weaknessMs          addedInaccPs  offXs    offYs    autoFace MINorSHR randoms ifExpLv randVIPs randTiles
        {S::HWM,              1, L{250},                L{1},               L{0},         {},      {},      {},    {},   false, true, {},   {}},
        {S::BNT,              3, L{250, 450, 650},      L{0.5, 0.5, 0.5},   L{0, 0, 0},   {},      {},      {},    {},   true,  {},   {},   {}},
        {S::SHR,              2, L{250, 500},           L{1, 1},            L{0, 0},      {},      {},      {},    true, {},    {},   {},   {}},
        {S::MIN,              2, L{60, 120},            L{1, 1},            L{0, 0},      {},      {},      {},    true, {},    {},   {},   {}},
        {S::E_CHICKEN,        4, L{250, 450, 650, 850}, L{1, 1, 1, 1},      L{0, 0, 0, 0}, {},     {},      {},    {},   false, {},   {},   {}},
        {S::E_BOSS_DEMON,     2, L{625, 1250},          L{1, 1},            L{0, 0},      {},      {},      true,  {},   {},    {},   true, {}},
        {S::E_BOSS_DRAGON,    2, L{500, 1000},          L{1, 1},            L{0, 0},      {},      {},      true,  {},   {},    {},   true, {}},
        {S::E_BOSS_HYDRA,     2, L{0, 0},               L{1, 1},            L{0, 0},      L{16, 32}, L{-8, 6}, true, {},   {},    {},   true, {}},
        {S::E_FROG_BLUE,      1, L{180},                {},                 {},           {},      {},      false, {},   {},    {},   {},   true},
        {S::E_SHADE_RNG,      1, L{300},                {},                 {},           {},      {},      false, {},   {},    {},   {},   true},
        {S::E_BOSS_DEMON_EXP, 2, L{625, 1250},          L{1, 1},            L{0, 0},      {},      {},      true,  {},   {},    {},   true, {}},
    };
    // Nothing here compares the list lengths with fires; a list that is too short would be stored
    // as it is.
    for (const MultiRow& r : rows) {
        table.add(r.id, "multiFires", r.fires);
        table.add(r.id, "multiFireDelays", r.delays);
        table.add(r.id, "multiWeaknessMs", r.weaknessMs);
        table.add(r.id, "multiAddedInaccPs", r.addedInaccPs);
        table.add(r.id, "multiFireOffsetXs", r.offsetXs);
        table.add(r.id, "multiFireOffsetYs", r.offsetYs);
        table.add(r.id, "multiAutoFaceTargs", r.autoFaceTargs);
        table.add(r.id, "multiTargMINorSHR", r.targMINorSHR);
        table.add(r.id, "multiTargRandoms", r.targRandoms);
        // A separate field and not a change to multiTargRandoms: for HWM both are stored, false
        // and true, and the choice between them is left to the reader of the record.
        table.add(r.id, "multiTargRandomsIfExpLv", r.targRandomsIfExpLv);
        table.add(r.id, "multiTargRandomVIPs", r.targRandomVIPs);
        table.add(r.id, "multiTargRandomTiles", r.targRandomTiles);
    }
}

// Makes a new catalogue at each call and keeps no copy. The combat rows have to come first; the
// steps after them write different field names, so their order among themselves does not change
// the result.
Catalogue buildTable() {
    // The added-effect table must be complete before the records take their
    // operation names from it.
    AddedEffects::initer();
    Catalogue table;
    // The only step that uses put, which sets a whole record at once. Run after the others, it
    // would wipe out the fields they had added.
    for (const CombatRow& r : kCombat)
        table.put(r.id, {{"abbr", r.abbr}, {"type", r.type}, {"alignment", Catalogue::opt(r.alignment)},
                         {"baseAmnt", r.baseAmnt}, {"critAmnt", r.critAmnt}, {"critChance", r.critChance},
                         {"acc", r.acc}, {"movedAcc", Catalogue::opt(r.movedAcc)}, {"trails", r.trails},
                         {"animFps", r.animFps}});
    addFlight(table);
    // Turns each effect row into eight fields. For ASN this gives accuracy 100, a minimum and
    // maximum of 1, a PPTP of 44 and a duration of 10, with the two flags left empty.
    for (const EffectRow& r : kEffects) {
        // Looked up while building, so the record holds the result of this moment; a later change
        // to the added-effect table would not reach it.
        table.add(r.id, "addedEffect", AddedEffects::grab(r.key));
        table.add(r.id, "addedEffectAcc", r.acc);
        table.add(r.id, "addedEffectMin", Catalogue::opt(r.min));
        table.add(r.id, "addedEffectMax", Catalogue::opt(r.max));
        table.add(r.id, "addedEffectPPTP", Catalogue::opt(r.pptp));
        table.add(r.id, "addedEffectLastsFor", Catalogue::opt(r.lastsFor));
        table.add(r.id, "addedEffectInstant", Catalogue::opt(r.instant));
        table.add(r.id, "addedEffectCanOnlyHitLowTiers", Catalogue::opt(r.onlyLowTiers));
    }
    addMultiFires(table);
    // Leaves critChance itself untouched: NIN ends up with 10 there and 25 in critChanceIf_1, so
    // the plain chance is still at hand when the condition is not met.
    for (const CritRow& r : kCrits) {
        table.add(r.id, "critChanceIf_1", Catalogue::opt(r.if1));
        table.add(r.id, "critChanceIf_2", Catalogue::opt(r.if2));
        table.add(r.id, "critChanceIf_3", Catalogue::opt(r.if3));
    }
    return table;
}

}  // namespace

// Hands over to the file-local function, which can reach the constant tables above. It does the
// full work every time it is called, so keeping the result is up to the caller.
Catalogue StrikersData::build() { return buildTable(); }

// Reads the text from the finished catalogue and not from kCombat. Several kinds can give the same
// answer, so the result can't be turned back into a kind: E_CHICKEN and BNT both return BNT.
std::string StrikersData::abbr(int kind) { return StrikersDataShim().grabText(kind, "abbr"); }

}  // namespace gridvale::data
