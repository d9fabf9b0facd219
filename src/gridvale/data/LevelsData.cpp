/*
 * Answers what the running level holds by reading one shared table of records, and spawns its
 * enemies, casters and protectees. The queries fetch the record afresh through
 * LiveData::current_level and keep no copy, so a change of level shows in the next call.
 * Conversion helpers turn an absent or unreadable field into a default. The enemy spawner writes
 * the wave's counters back into LiveData, and the puzzle issue query moves the puzzle turn on.
 */
#include "gridvale/data/LevelsData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/data/LevelRecords.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/PLEnemy.h"
#include "gridvale/objpools/PLProtectee.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"

namespace gridvale::data {

namespace {

using core::ListPtr;
using core::RecordPtr;
using core::Value;
using util::iss::ClassForIsShadowLv;

Catalogue& store() {
    // Built inside the function on the first call, so other static objects may ask for the table
    // during program start without depending on initialisation order.
    static Catalogue table = LevelRecords::build();
    return table;
}

// The running level's field, null when the level or the field is missing.
Value currField(std::string_view name) {
    // Null for an id without a record, such as the menu codes, hence the test before the field is
    // read.
    RecordPtr record = LevelsData::currLvRecord();
    return record ? record->get(name) : Value();
}

ListPtr currList(std::string_view name) { return currField(name).asList(); }

std::string textOf(const Value& value) { return value.isText() ? value.asText() : value.toString(); }

// A count from a start-board range: "least-most" drawn evenly, or one fixed
// number; -1 when the level gives no range.
int initCount(std::string_view name) {
    // Draws afresh on each call, so a caller that needs the same count twice must keep the result.
    Value field = currField(name);
    if (field.isNull()) return -1;
    const std::string text = textOf(field);
    const std::size_t dash = text.find('-');
    Value count;
    if (dash == std::string::npos) {
        count = text;
    } else {
        // Only the text between the first and second dash gives the upper bound: "1-3-5" draws
        // from 1 to 3.
        const std::size_t next = text.find('-', dash + 1);
        const double least = core::Num::parseFloat(std::string_view(text).substr(0, dash));
        const double most = core::Num::parseFloat(
            std::string_view(text).substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1));
        count = Oper::randRange(least, most);
    }
    // A field that is present but holds no number gives 0, which stays distinct from the -1 of a
    // level without the field.
    return LevelsData::wholeThroughText(count).value_or(0);
}

// The value, or the estimate (which traces) when there is none.
template <class T>
T orEstimate(const std::optional<T>& value, T (*estimate)()) {
    // The estimate comes as a function rather than a value, so that its trace line appears only
    // when the field gave nothing.
    return value ? *value : estimate();
}

}  // namespace

// --- The table ---------------------------------------------------------------

Catalogue& LevelsData::levelsDataShim() { return store(); }

// Assigns into the same table object, so references handed out by levelsDataShim stay valid and
// see the new contents.
void LevelsData::rebuild() { store() = LevelRecords::build(); }

// For callers that cannot go on without the record; the others use currLvRecord and handle null.
RecordPtr LevelsData::requireRecord(int levelId) {
    RecordPtr record = store().record(levelId);
    if (!record) throw std::runtime_error("No level record for level id " + std::to_string(levelId));
    return record;
}

RecordPtr LevelsData::currLvRecord() { return store().record(LiveData::current_level); }

// --- Reading a field ---------------------------------------------------------

std::optional<int> LevelsData::wholeThroughText(const Value& value) {
    if (value.isNull()) return std::nullopt;
    // Parsing stops at the decimal point, so fractions are cut and not rounded: 12.7 becomes the
    // text "12.7" and then 12.
    return core::Num::parseInt(textOf(value));
}

std::optional<double> LevelsData::fractionThroughText(const Value& value) {
    if (value.isNull()) return std::nullopt;
    const double x = core::Num::parseFloat(textOf(value));
    // NaN marks text that holds no number. It becomes an empty result here so that the callers'
    // defaults apply; passed on, it would make every later threshold comparison with <, > or ==
    // false.
    if (std::isnan(x)) return std::nullopt;
    return x;
}

// Does not go through text: the text "5" gives 0 here, while wholeThroughText gives 5.
double LevelsData::plainNumber(const Value& value) {
    if (value.isNumber()) return value.asFloat();
    if (value.isBool()) return value.asBool() ? 1 : 0;
    return 0;
}

// --- Lists -----------------------------------------------------------------

ListPtr LevelsData::getCurrLvEnemies() { return currList("enemies"); }

ListPtr LevelsData::getCurrLvProtectees() { return currList("protectees"); }

ListPtr LevelsData::getCurrLvLineages() { return currList("lineages"); }

// Never null, unlike the other list queries. The empty list made here is not stored in the record,
// so adding to it does not change the level, while changing the record's own list does.
ListPtr LevelsData::getCurrLvCasters() {
    ListPtr casters = currList("casters");
    return casters ? casters : core::makeList();
}

bool LevelsData::currLvHasMultipleProts() {
    ListPtr protectees = getCurrLvProtectees();
    return protectees && protectees->size() > 1;
}

// --- Numbers -----------------------------------------------------------------

int LevelsData::getCurrLvEntranceYPerTurn() { return wholeThroughText(currField("entranceYPerTurn")).value_or(4); }

int LevelsData::get_currLvAddedPackedness() { return wholeThroughText(currField("addedPackedness")).value_or(0); }

// Gives the highest wave number, not the number of different waves: entries for waves 1 and 4 give
// 4. Entries without a readable wave are passed over.
int LevelsData::getCurrLvWavesCount() {
    if (LiveData::assault_mode) return 0;
    ListPtr enemies = getCurrLvEnemies();
    if (!enemies) return 0;
    int waves = 0;
    for (const Value& entry : *enemies) {
        const RecordPtr& e = entry.asRecord();
        if (!e) continue;
        std::optional<int> wv = wholeThroughText(e->get("wv"));
        if (wv && waves < *wv) waves = *wv;
    }
    return waves;
}

int LevelsData::getCurrLvCurrWaveEnemiesCount() {
    // -1 says that the count does not apply, while 0 means that the current wave has no entries.
    if (!ClassForIsShadowLv::isShadowLv()) return -1;
    ListPtr enemies = getCurrLvEnemies();
    if (!enemies) return -1;
    int count = 0;
    for (const Value& entry : *enemies) {
        const RecordPtr& e = entry.asRecord();
        // An entry without a readable wave number counts as wave 0, so it is included while
        // current_enemy_wave is 0.
        const int wave = e ? wholeThroughText(e->get("wv")).value_or(0) : 0;
        if (wave == LiveData::current_enemy_wave) ++count;
    }
    return count;
}

int LevelsData::getCurrLv_initTurnsToLineAct() {
    if (!ClassForIsShadowLv::isShadowLv()) return -99;
    return core::Num::toInt(plainNumber(currField("init_turnsToLineAct")));
}

// --- Star thresholds ---------------------------------------------------------

int LevelsData::getCurrLv_star3thresh_unitsValue() {
    // A stored 0 is a threshold like any other; only an absent or unreadable field leads to the
    // estimate.
    return orEstimate(wholeThroughText(currField("star3thresh_unitsValue")), genEstimate_star3thresh_unitsValue);
}

int LevelsData::getCurrLv_star3thresh_movesTaken() {
    return orEstimate(wholeThroughText(currField("star3thresh_movesTaken")), genEstimate_star3thresh_movesTaken);
}

double LevelsData::getCurrLv_star3thresh_protsHealth() {
    // Read as a fraction, so 0.5 stays 0.5; the units and moves thresholds are cut to whole
    // numbers.
    return orEstimate(fractionThroughText(currField("star3thresh_protsHealth")), genEstimate_star3thresh_protsHealth);
}

double LevelsData::getCurrLv_star3thresh_lineActs() {
    return orEstimate(fractionThroughText(currField("star3thresh_lineActs")), genEstimate_star3thresh_lineActs);
}

double LevelsData::getCurrLv_star3thresh_perfectClears_fullStar() {
    // An absent field gives 0 without a trace line and cannot be told from a stored 0.
    return plainNumber(currField("star3thresh_perfectClears_fullStar"));
}

double LevelsData::getCurrLv_star3thresh_perfectClears_noStar() {
    return plainNumber(currField("star3thresh_perfectClears_noStar"));
}

int LevelsData::genEstimate_star3thresh_unitsValue() {
    Oper::tr("[genEstimate_star3thresh_unitsValue] not yet implemented");
    return 0;
}

int LevelsData::genEstimate_star3thresh_movesTaken() {
    Oper::tr("[genEstimate_star3thresh_movesTaken] not yet implemented");
    return 0;
}

double LevelsData::genEstimate_star3thresh_protsHealth() {
    Oper::tr("[genEstimate_star3thresh_protsHealth] not yet implemented");
    return 0;
}

double LevelsData::genEstimate_star3thresh_lineActs() {
    Oper::tr("[genEstimate_star3thresh_lineActs] not yet implemented");
    return 0;
}

// --- Start-board counts --------------------------------------------------------

int LevelsData::getCurrLvInit_Obs_1s() { return initCount("initial_obs_1s"); }
int LevelsData::getCurrLvInit_Obs_2s() { return initCount("initial_obs_2s"); }
int LevelsData::getCurrLvInit_Lv1s() { return initCount("initial_lv1s"); }
int LevelsData::getCurrLvInit_Lv2s() { return initCount("initial_lv2s"); }
int LevelsData::getCurrLvInit_Lv3s() { return initCount("initial_lv3s"); }

// --- Lineage -------------------------------------------------------------------

int LevelsData::getRndLineageType(std::optional<int> levelId) {
    const int level = (!levelId || *levelId == -1) ? LiveData::current_level : *levelId;
    ListPtr list;
    // In these two modes the level id plays no part; the draw comes from the list that
    // LiveData::alter_amlineages sets.
    if (LiveData::assault_mode || LiveData::endless_mode) {
        list = LiveData::shuffle_lineages;
    } else if (RecordPtr record = store().record(level)) {
        list = record->get("lineages").asList();
    }
    // Also covers a level without a record, which leaves the list null. Past this point the list
    // has an entry, so the drawn index exists.
    if (!list || list->empty()) return 0;
    return list->at(drawLineageIndex(list->size())).asInt();
}

std::size_t LevelsData::drawLineageIndex(std::size_t size) {
    // The highest index that may be drawn: 8 entries give 6, so index 7 is left out, and 3 entries
    // give 1. Sizes 1 and 2 are held at 0, since a size of 1 would otherwise give -1.
    const double last = size > 2 ? static_cast<double>(size) - 2 : 0;
    return static_cast<std::size_t>(Oper::randRange(0, last));
}

// --- Spawning --------------------------------------------------------------------

void LevelsData::createCastersForCurrentLv() {
    static const char* const keys[] = {"kind",      "moddedHp",  "tileX",       "showUp0",    "showUp1",
                                       "reappear0", "reappear1", "turnsToCast", "turnsToHide"};
    ListPtr casters = currList("casters");
    if (!casters) return;
    for (const Value& entry : *casters) {
        const RecordPtr& c = entry.asRecord();
        auto params = core::makeRecord();
        // The fields are copied into a new record, so the pool does not receive the level's own
        // entry. Absent fields are set to null, and an entry that is no record still asks for an
        // enemy, with all nine fields null.
        for (const char* key : keys) params->set(key, c ? c->get(key) : Value());
        objpools::PLEnemy::Create(params);
    }
}

bool LevelsData::createEnemiesForCurrentLvWv() {
    // Held as a Value because it is compared with each entry's wave directly, without the text
    // conversion that getCurrLvWavesCount uses.
    const Value wave = LiveData::current_enemy_wave;
    int count = 0;
    int hp = 0;
    if (ListPtr enemies = getCurrLvEnemies()) {
        for (const Value& entry : *enemies) {
            const RecordPtr& e = entry.asRecord();
            if (!e) continue;
            const Value wv = e->get("wv");
            if (wv.isNull() || wv != wave) continue;
            Oper::tr("creating enemy");
            const Value walkY = e->get("setWalkYPerTurn");
            const Value delay = e->get("delay");
            // walkInItr starts below zero by the delay: a delay of 2 gives -2. Subtracting from
            // 0.0 keeps an absent delay at plain 0.0, where a negation would give -0.0. Absent hit
            // points, turn count and tile are passed on as null.
            auto params = core::makeRecord({
                {"kind", e->get("kind")},
                {"moddedHp", e->get("moddedHp")},
                {"moddedInitTurnCount", e->get("moddedInitTurnCount")},
                {"tileX", e->get("tileX")},
                {"setWalkYPerTurn", walkY.isNull() ? 0 : walkY.asInt()},
                {"walkInItr", 0.0 - (delay.isNull() ? 0.0 : delay.asFloat())},
                {"immediateInit", false},
            });
            core::Object* enemy = objpools::PLEnemy::Create(params);
            Oper::tr("_loc8_.tileX is " + e->get("tileX").toString());
            // Skipped before the count is raised, so that wave_enemies_left covers only enemies
            // that were really made.
            if (!enemy) {
                Oper::tr("the enemy pool created nothing");
                continue;
            }
            ++count;
            // Asked of the created enemy and not of the entry, because moddedHp may be absent
            // there.
            hp += enemy->getProperty("hp").value_or(Value(0)).asInt();
        }
    }
    // Written even when nothing was created, so that no figures of the wave before remain. The
    // current sum starts equal to the total.
    LiveData::wave_enemies_left = count;
    LiveData::waveEnemies_totalHp = hp;
    LiveData::waveEnemies_currHp = hp;
    return count > 0;
}

void LevelsData::spawnProtecteesForCurrLv() {
    ListPtr protectees = getCurrLvProtectees();
    if (!protectees) return;
    // The entries of this list are the kinds themselves, not records as in the enemy and caster
    // lists.
    for (const Value& kind : *protectees) objpools::PLProtectee::Create(core::makeRecord({{"kind", kind}}));
}

// --- Puzzle levels -----------------------------------------------------------------

bool LevelsData::levelIsPuzzleKind(int levelId) {
    RecordPtr record = store().record(levelId);
    return record && record->get("puzzle").asBool();
}

int LevelsData::getPzMdNextIssue() {
    ListPtr issues = currList("issues");
    const int turn = LiveData::pzmd_turn;
    // Moves on even when the list is missing or empty. With issues 5, 7, 9 and a turn starting at
    // 0, four calls give 5, 7, 9, 9.
    ++LiveData::pzmd_turn;
    if (!issues || issues->empty()) return 0;
    const std::size_t last = issues->size() - 1;
    // A negative turn is caught before the cast; as an unsigned number it would be huge and pick
    // the last issue instead of the first.
    const std::size_t at = turn < 0 ? 0 : std::min(static_cast<std::size_t>(turn), last);
    return wholeThroughText(issues->at(at)).value_or(0);
}

platform::Point LevelsData::getPzMdInitPoint() {
    const Value startX = currField("startX");
    // startX alone decides: a record with startX but no startY starts at y 0. Without startX and
    // without a free tile, the last touched tile itself is used.
    if (startX.isNull())
        return mstrmnds::MstMndMapper::getClosestFreeTile(LiveData::last_touched_x, LiveData::last_touched_y)
            .value_or(platform::Point(LiveData::last_touched_x, LiveData::last_touched_y));
    return platform::Point(wholeThroughText(startX).value_or(0), wholeThroughText(currField("startY")).value_or(0));
}

}  // namespace gridvale::data
