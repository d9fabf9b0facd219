/*
 * Holds the fixed tables of specks, lineage units, buffs and obstacles, and answers questions
 * about a kind: its level, lineage, upgrade, merge value and colour. The rows become one catalogue
 * keyed by kind, and the colour lookup is derived from that catalogue. Random picks work
 * differently: they draw on the kinds that the live state lists for a level, or on the obstacle
 * list of a stage. Unknown input mostly yields a fallback such as 0, -1 or an empty list, but a
 * few calls throw, so callers need to know which they use.
 */
#include "gridvale/data/UnitsData.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/data/LineageType.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/RandomPick.h"
#include "gridvale/data/UnitActionsData.h"
#include "gridvale/data/UnitEntityBuffTypes.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"

namespace gridvale::data {

// May be left empty; `getLineageFromUnit` tests it before calling.
std::function<void(const std::string&)> UnitsData::traceSink;

namespace {

using core::Value;
using UT = UnitTypes;
using BT = UnitEntityBuffTypes;

// Each row names its kind by its constant; the constant's name is the abbr.
#define KIND(name) UnitsData::name, #name

// `id` and `abbr` must stay the first two members, in this order, because `KIND` expands to
// exactly these two initialisers. The same holds for the other two row types.
struct SpeckRow {
    int id;
    const char* abbr;
    int lineage;
    int kindCol;
    int upsTo;
};

// `upsTo` has to agree with `kLineageKinds`: SK_WISE has lineage 6 and upgrades to 53, which is
// the level 2 entry of the sixth row there.
constexpr SpeckRow kSpecks[] = {
    //    kind                lineage  kindCol   upsTo
    {KIND(SK_WISE),      6, 0xA5C2DD, 53},
    {KIND(SK_WARMONGER), 4, 0xFEAE33, 54},
    {KIND(SK_RANGED),    2, 0x46C169, 51},
    {KIND(SK_MAGICAL),   1, 0x3C71F5, 50},
    {KIND(SK_ROGUE),     3, 0x8B8B8B, 52},
    {KIND(SK_MACABRE),   5, 0x4E5672, 55},
    {KIND(SK_LAWMEN),    7, 0x5FD9FC, 56},
    {KIND(SK_MUSICAL),   8, 0xFF8DD4, 57},
};

struct LineageUnitRow {
    int id;
    const char* abbr;
    const char* displayName;
    int lineage;
    int upsTo;
    int moves;
    std::optional<int> animProcX;  // empty: the kind has none
    std::optional<int> animProcY;
    double animProcFrame;
    int kindCol;
};

// Every lineage unit also has type ACTION and displayScale 2.
constexpr LineageUnitRow kLineageUnits[] = {
    //  kind        displayName     lineage upsTo moves procX procY frame  kindCol
    {KIND(WZD), "WIZARD",        1, 60, 1, 20, -14, 5,   0x448CD2},
    {KIND(RNG), "RANGER",        2, 61, 1, 22, -4,  6.5, 0x61B648},
    {KIND(THF), "THIEF",         3, 62, 1, 22, 6,   4.5, 0x69AD7C},
    {KIND(PRS), "PRIEST",        6, 63, 1, 15, -19, 5,   0xFCF6EE},
    {KIND(BAR), "BARBARIAN",     4, 64, 1, 18, 0,   7,   0xFFDB5F},
    {KIND(NCR), "NECROMANCER",   5, 65, 1, 22, -14, 4,   0x905CB8},
    {KIND(CON), "CONSTABLE",     7, 66, 1, 28, -2,  5,   0x666566},
    {KIND(CHO), "CHORISTER",     8, 67, 1, 20, -12, 6,   0xF9F3EB},
    {KIND(SOR), "SORCERER",      1, 70, 2, 18, -16, 4.5, 0x6881B0},
    {KIND(HWM), "HIGHWAYMAN",    2, 71, 2, 26, 4,   4,   0x8A7669},
    {KIND(NIN), "NINJA",         3, 72, 2, 20, -2,  5.5, 0x5F4F6F},
    {KIND(SCH), "SCHOLAR",       6, 73, 2, 4,  8,   13,  0xA3A1DC},
    {KIND(VIK), "VIKING",        4, 74, 2, 14, 2,   4.8, 0xFCF126},
    {KIND(VMP), "VAMPIRE",       5, 75, 2, 0,  -2,  4,   0xD4241B},
    {KIND(SHR), "SHERIFF",       7, 76, 2, 22, 0,   3,   0xAE7643},
    {KIND(MIN), "MINSTREL",      8, 77, 2, 8,  12,  10,  0xAE149A},
    {KIND(WRL), "WARLOCK",       1, 80, 3, 14, -2,  9,   0x76608C},
    {KIND(MSK), "MUSKETEER",     2, 81, 3, 26, 2,   6,   0x56C675},
    {KIND(ASN), "ASSASSIN",      3, 82, 3, 26, -6,  4.5, 0xC3C8CA},
    {KIND(ALC), "ALCHEMIST",     6, 83, 3, 26, 2,   4,   0x68CCF4},
    {KIND(WAR), "WARLORD",       4, 84, 3, 0,  4,   8.6, 0xD68949},
    {KIND(WDR), "WITCHDOCTOR",   5, 85, 3, 22, -14, 4,   0x5D74C8},
    {KIND(MNT), "MOUNTIE",       7, 86, 3, 22, -14, 3,   0xD60000},
    {KIND(CMP), "COMPOSER",      8, 87, 3, 22, -14, 8,   0x9A9999},
    {KIND(MGI), "MAGICIAN",      1, 21, 4, 24, 8,   6,   0x8D898F},
    {KIND(SNP), "SNIPER",        2, 21, 4, 28, 4,   9.5, 0x697349},
    {KIND(BNT), "BOUNTY HUNTER", 3, 21, 4, {}, {},  14,  0xBBD4D5},
    {KIND(SCI), "SCIENTIST",     6, 21, 4, 28, -8,  8.5, 0xB1FFFF},
    {KIND(PLD), "PALADIN",       4, 21, 4, 26, -14, 4.5, 0x93D1F1},
    {KIND(PLG), "PLAGUE BEARER", 5, 21, 4, 26, -16, 4,   0x48444A},
    {KIND(FBI), "SPECIAL AGENT", 7, 21, 4, 26, -16, 5,   0x878189},
    {KIND(RCK), "ROCKER",        8, 21, 4, 26, -16, 5,   0xF895CE},
};

struct OtherRow {
    int id;
    const char* abbr;
    int type;
    std::optional<int> buffType;  // empty: absent
    std::optional<bool> antiUnit;
    int upsTo;
    int kindCol;
};

// Colours must stay distinct among the kinds that enter the colour lookup, which matches exactly.
// Some differ by very little, such as 0x528A8B for BF_LINEACT and 0x528A8A for LN_ACT.
constexpr OtherRow kOthers[] = {
    //  kind                     type           buffType                 antiUnit upsTo kindCol
    {KIND(SK_MEGA),           UT::MEGASPECK, BT::MEGASPECK,           {},   0,  0xFF00FA},
    {KIND(SK_ANTI),           UT::ANTISPECK, BT::ANTISPECK,           true, 0,  0x00FF6F},
    {KIND(BF_RNDLINEAGELOCK), UT::BUFF,      BT::RANDOM_LINEAGE_LOCK, {},   0,  0x699E34},
    {KIND(BF_5THTIER),        UT::BUFF,      BT::HAILSTORM,           {},   0,  0xA6FFFF},
    {KIND(BF_LINEACT),        UT::BUFF,      BT::LINEACT,             {},   0,  0x528A8B},
    {KIND(BF_LINEHEAL),       UT::BUFF,      BT::LINEHEAL,            {},   0,  0x8A527A},
    {KIND(LN_ACT),            UT::OBSTACLE,  {},                      {},   22, 0x528A8A},
    {KIND(LN_HEAL),           UT::OBSTACLE,  {},                      {},   23, 0x8A527F},
    {KIND(ObsStg1_ROCK),      UT::OBSTACLE,  {},                      {},   20, 0x010001},
    {KIND(ObsStg1_TREE),      UT::OBSTACLE,  {},                      {},   20, 0x010002},
    {KIND(ObsStg2_ROCK),      UT::OBSTACLE,  {},                      {},   20, 0x010003},
    {KIND(ObsStg2_ICE),       UT::OBSTACLE,  {},                      {},   20, 0x010004},
    {KIND(ObsStg3_ROCK),      UT::OBSTACLE,  {},                      {},   20, 0x010005},
    {KIND(ObsStg3_LAVA),      UT::OBSTACLE,  {},                      {},   20, 0x010006},
    {KIND(ObsStg4_CACTUS),    UT::OBSTACLE,  {},                      {},   20, 0x040008},
    {KIND(ObsStg4_ROCK),      UT::OBSTACLE,  {},                      {},   20, 0x040007},
    {KIND(ObsStg5_BARREL),    UT::OBSTACLE,  {},                      {},   20, 0x04000A},
    {KIND(ObsStg5_ROCK),      UT::OBSTACLE,  {},                      {},   20, 0x040009},
    {KIND(ObsStg6_SHRUB),     UT::OBSTACLE,  {},                      {},   20, 0x04000C},
    {KIND(ObsStg6_ROCK),      UT::OBSTACLE,  {},                      {},   20, 0x04000B},
};

#undef KIND

// Lineage id to its kinds by level 1-5.
constexpr std::array<std::array<int, 5>, 8> kLineageKinds{{
    {4, 50, 60, 70, 80},  // MAGICAL
    {3, 51, 61, 71, 81},  // RANGED
    {5, 52, 62, 72, 82},  // ROGUE
    {2, 54, 64, 74, 84},  // WARMONGER
    {6, 55, 65, 75, 85},  // MACABRE
    {1, 53, 63, 73, 83},  // WISE
    {7, 56, 66, 76, 86},  // LAWMEN
    {8, 57, 67, 77, 87},  // MUSICAL
}};

// The three row types give records with different fields. Only lineage units get `moves` and
// `displayScale`, and the rows of `kOthers` get no `lineage`, so readers of those fields need a
// fallback for the other kinds.
Catalogue buildTable() {
    Catalogue table;
    for (const SpeckRow& r : kSpecks)
        table.put(r.id, {{"abbr", r.abbr}, {"type", UT::SPECK}, {"kindCol", r.kindCol}, {"upsTo", r.upsTo},
                         {"lineage", r.lineage}, {"displayName", ""}});
    for (const LineageUnitRow& r : kLineageUnits)
        table.put(r.id, {{"abbr", r.abbr}, {"type", UT::ACTION}, {"kindCol", r.kindCol}, {"upsTo", r.upsTo},
                         {"lineage", r.lineage}, {"displayName", r.displayName}, {"moves", r.moves},
                         {"displayScale", 2}, {"animProcX", Catalogue::opt(r.animProcX)}, {"animProcY", Catalogue::opt(r.animProcY)},
                         {"animProcFrame", r.animProcFrame}});
    for (const OtherRow& r : kOthers)
        table.put(r.id, {{"abbr", r.abbr}, {"type", r.type}, {"kindCol", r.kindCol}, {"upsTo", r.upsTo},
                         {"buffType", Catalogue::opt(r.buffType)}, {"antiUnit", Catalogue::opt(r.antiUnit)}});
    return table;
}

// The lineage id is the row's position plus one, so the order of `kLineageKinds` carries meaning:
// index 2 becomes lineage 3 with kinds 5, 52, 62, 72 and 82. NONE gets an empty list, so a lookup
// finds it but no kind belongs to it.
std::map<int, std::vector<int>> buildLineages() {
    std::map<int, std::vector<int>> out;
    out[LineageType::NONE] = {};
    for (std::size_t i = 0; i < kLineageKinds.size(); ++i)
        out[static_cast<int>(i) + 1] = std::vector<int>(kLineageKinds[i].begin(), kLineageKinds[i].end());
    return out;
}

// Reverses the `kindCol` field into a map from colour to kind. If two kinds shared a colour, the
// later one in `all_nonbufftype` would replace the earlier.
std::map<int, int> buildColLookup() {
    std::map<int, int> lookup;
    const Catalogue& table = UnitsData::unitsDataShim();
    for (int kind : UnitsData::all_nonbufftype) {
        // Read through the text form, as the occupancy map stores it.
        std::optional<int> colour = core::Num::parseInt(table.grab(kind, "kindCol", 0).toString());
        int col = colour.value_or(0);
        // Text that does not parse has become 0 by now, so it is rejected together with real
        // black; white is refused too.
        if (col == 0 || col == 0xFFFFFF) throw std::runtime_error("Invalid Unit Colour");
        lookup[col] = kind;
    }
    return lookup;
}

// Hands out a mutable reference so that `initer` can refill the map in place, while `col_lookup`
// exposes it as const.
std::map<int, int>& colLookupStore() {
    static std::map<int, int> lookup = buildColLookup();
    return lookup;
}

bool contains(std::span<const int> list, int kind) {
    return std::find(list.begin(), list.end(), kind) != list.end();
}

bool isShadowLv() { return util::iss::ClassForIsShadowLv::isShadowLv(); }

// The live state's kinds of the level, "lv" + level + "Units".
const std::vector<int>& activeUnits(int level) {
    // Static, so that the reference returned when the live state has no such field stays valid
    // after the call.
    static const std::vector<int> none;
    const std::vector<int>* units = LiveData::unitsField("lv" + std::to_string(level) + "Units");
    return units ? *units : none;
}

}  // namespace

Catalogue UnitsData::build() { return buildTable(); }

// Built on the first call and unchanged afterwards, so the reference may be kept.
const std::map<int, std::vector<int>>& UnitsData::lineages() {
    static const std::map<int, std::vector<int>> map = buildLineages();
    return map;
}

const std::map<int, int>& UnitsData::col_lookup() { return colLookupStore(); }

// The first two calls are made for their effect: they build the tables now instead of at first
// use. The colour lookup is built afresh on each call and assigned into the same map, so
// references from `col_lookup` stay good, but iterators into it do not.
void UnitsData::initer() {
    unitsDataShim();
    lineages();
    std::map<int, int>& lookup = colLookupStore();
    lookup = buildColLookup();
}

// These are the fixed lists of a level, unlike the live lists that `rndUnit` draws from. A level
// outside 1 to 5 gives an empty span, so `everyLv` then makes no callbacks.
std::span<const int> UnitsData::lvList(int level) {
    switch (level) {
        case 1: return lv1s;
        case 2: return lv2s;
        case 3: return lv3s;
        case 4: return lv4s;
        case 5: return lv5s;
        default: return {};
    }
}

// The order within a list matters, since callers pick entry 0 or 1 by position. A stage outside 1
// to 6 gives an empty span, which the callers turn into kind 0.
std::span<const int> UnitsData::obsList(int stage) {
    switch (stage) {
        case 1: return obs_stg1;
        case 2: return obs_stg2;
        case 3: return obs_stg3;
        case 4: return obs_stg4;
        case 5: return obs_stg5;
        case 6: return obs_stg6;
        default: return {};
    }
}

std::string UnitsData::abbr(int kind) { return unitsDataShim().grabText(kind, "abbr"); }

// The fallback -1 is distinct from a stored 0, which is what the mega speck, the anti speck and
// the buffs carry.
int UnitsData::upgradesTo(int kind) { return unitsDataShim().grabInt(kind, "upsTo", -1); }

// The colour must match exactly; a blended or rounded one gives -1.
int UnitsData::kindByCol(int colour) {
    const auto& lookup = col_lookup();
    auto it = lookup.find(colour);
    return it == lookup.end() ? -1 : it->second;
}

// Throws for a kind that is not a lineage unit. ACTION is 0, so the number test comes first: a
// missing type must not be taken for an action.
core::RecordPtr UnitsData::actionData(int kind) {
    core::Value type = grab(kind, "type");
    if (!type.isNumber() || type.asFloat() != UnitTypes::ACTION) throw std::runtime_error("no");
    return UnitActionsData::UnitActionsDataShim().record(kind);
}

namespace {

// Builds a new argument list per kind: first the abbreviation or the kind number, then the
// requested fields in the order asked for. With `byAbbr` and the single field "lineage", SK_WISE
// yields "SK_WISE" and 6.
void visit(std::span<const int> kinds, bool byAbbr, const UnitsData::KindVisitor& callback,
           const std::vector<std::string>& fields) {
    for (int kind : kinds) {
        core::List args;
        args.reserve(fields.size() + 1);
        args.emplace_back(byAbbr ? core::Value(UnitsData::abbr(kind)) : core::Value(kind));
        for (const std::string& field : fields) args.push_back(UnitsData::grab(kind, field));
        callback(args);
    }
}

}  // namespace

void UnitsData::everyNonBuffType(const KindVisitor& callback, const std::vector<std::string>& fields) {
    visit(all_nonbufftype, true, callback, fields);
}

void UnitsData::everyLv(int level, const KindVisitor& callback, const std::vector<std::string>& fields) {
    visit(lvList(level), false, callback, fields);
}

// Picks from the live kinds of a level, steering away from `lineage` if one is given. The early
// returns cover the cases where no filter is applied: no lineage to avoid, a pool of one, or a
// pool whose first three entries are equal. An empty pool gives SK_MACABRE, whatever the lineage.
int UnitsData::rndUnit(int level, int lineage) {
    const std::vector<int>& units = activeUnits(level);
    if (units.empty()) return SK_MACABRE;
    if (lineage == LineageType::NONE) return RandomPick::any(units);
    if (units.size() >= 3 && units[0] == units[1] && units[1] == units[2]) return RandomPick::any(units);
    if (units.size() <= 1) return RandomPick::any(units);
    // Keep clear of the lineage and of the mega and anti specks; when no
    // entry does, any entry will do.
    return RandomPick::acceptable(units, [lineage](int kind) {
        // With lineage 1 and a pool of 50, 61 and SK_MEGA, only 61 passes: 50 belongs to lineage 1
        // and the mega speck is ruled out by name.
        return !unitExistsInLineage(lineage, kind) && kind != SK_MEGA && kind != SK_ANTI;
    });
}

// Chooses between the first two obstacles of a stage. On a shadow level with `secondOnShadowLevel`
// set it takes the second without a draw; otherwise a draw of 0.3 gives the first and 0.5 the
// second. A list too short for the index gives 0.
int UnitsData::rndObstruction(int stage, bool secondOnShadowLevel) {
    int index;
    if (secondOnShadowLevel && isShadowLv())
        index = 1;
    else
        index = core::Random::game().next() < 0.5 ? 0 : 1;
    // Comes last so that it overrides both branches. The draw above has already been made, so a
    // tutorial still advances the random sequence.
    if (LiveData::tutorial_mode) index = 0;
    std::span<const int> list = obsList(stage);
    return index < static_cast<int>(list.size()) ? list[index] : 0;
}

// The explicit counterpart of `rndObstruction`: the caller chooses the entry, and neither the
// random source nor tutorial mode has a say.
int UnitsData::expObstruction(int stage, bool first) {
    std::span<const int> list = obsList(stage);
    std::size_t index = first ? 0 : 1;
    return index < list.size() ? list[index] : 0;
}

// BF_5THTIER counts as level 6, one above the five lists. A kind found in none of them gives -1.
int UnitsData::getLvOf(int kind) {
    if (kind == BF_5THTIER) return 6;
    for (int level = 1; level <= 5; ++level)
        if (contains(lvList(level), kind)) return level;
    return -1;
}

// Levels count from 1, hence the shift by one: lineage 3 at level 2 gives 52. The bounds check
// also covers NONE, whose list is empty, so it gives 0 at any level.
int UnitsData::getUnitFromLineage(int lineage, int level) {
    const auto& map = lineages();
    auto it = map.find(lineage);
    if (it == map.end() || level < 1 || level > static_cast<int>(it->second.size())) return 0;
    return it->second[level - 1];
}

// The result 0 has two meanings: the kind is unknown, which is also traced if a sink is set, or it
// is known but has no lineage, as with obstacles and buffs.
int UnitsData::getLineageFromUnit(int kind) {
    if (!unitsDataShim().has(kind)) {
        if (traceSink) traceSink("unit [" + core::Num::toString(kind) + "] doesnt exist");
        return 0;
    }
    return unitsDataShim().grabInt(kind, "lineage", 0);
}

// NONE is never a match, so a caller that filters by it excludes nothing.
bool UnitsData::unitExistsInLineage(int lineage, int kind) {
    if (lineage == LineageType::NONE) return false;
    const auto& map = lineages();
    auto it = map.find(lineage);
    return it != map.end() && contains(it->second, kind);
}

int UnitsData::getIntroUnit(int avoid, bool secondCampaign) {
    // The cast gives both arms of the conditional a common type, because the two lists need not
    // have the same one.
    std::span<const int> list = secondCampaign ? std::span<const int>(allexp_forintro) : all_forintro;
    return RandomPick::acceptable(list, [avoid](int kind) { return kind != avoid; });
}

// Assault mode raises the value of levelled kinds and obstacles: a level 3 kind counts 3 normally
// and 5 in assault, an obstacle 2 and 4. The mega speck is 0 and a liner 1 in both modes. Any kind
// that matches none of the tests throws, so a new kind of mergeable unit needs a branch here.
int UnitsData::getMergeValue(int kind) {
    const bool assault = LiveData::assault_mode;
    if (kind == SK_MEGA) return 0;
    if (contains(lv1s, kind)) return assault ? 2 : 1;
    if (contains(lv2s, kind)) return assault ? 3 : 2;
    if (contains(lv3s, kind)) return assault ? 5 : 3;
    if (contains(lv4s, kind)) return assault ? 6 : 4;
    if (contains(lv5s, kind)) return assault ? 8 : 5;
    if (isObstacle(kind)) return assault ? 4 : 2;
    if (isLiner(kind)) return 1;
    throw std::runtime_error("getMergeValue undefined for [" + core::Num::toString(kind) + "]");
}

// Lineage units store 2; a kind without the field gets 1. The value goes through its text form, so
// null and empty text are both caught before parsing.
double UnitsData::displayScale(int kind) {
    core::Value scale = grab(kind, "displayScale");
    std::string text = scale.isNull() ? std::string() : scale.toString();
    if (text.empty()) return 1;
    return core::Num::parseFloat(text);
}

bool UnitsData::isObstacle(int kind) { return contains(obs_all, kind); }

bool UnitsData::isLiner(int kind) { return kind == LN_ACT || kind == LN_HEAL; }

// Reads the stage at the time of the call, so the same index can name another obstacle once the
// stage changes. A negative or too large index gives 0.
int UnitsData::getSetCurrLvObstacle(int index) {
    std::span<const int> list = obsList(LiveData::current_stage);
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : 0;
}

std::string UnitsData::getSetCurrLvObstacleAbbr(int index) { return abbr(getSetCurrLvObstacle(index)); }

}  // namespace gridvale::data
