// Sections:
//   1. Helpers
//   2. Undo snapshot
//   3. Writing the unfinished-level record
//   4. Reading and clearing it
//   5. Resuming a level from it

#include "gridvale/util/GameStateUtil.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>
#include <exception>
#include <stdexcept>
#include <vector>

#include "Oper.h"
#include "Q.h"
#include "core/Json.h"
#include "core/Log.h"
#include "gridvale/conductors/BuffUnitConductor.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/GameState.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/display/indicative/GlbTrnNumAnim.h"
#include "gridvale/entities/ActiveEntity.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/objpools/PLEnemy.h"
#include "gridvale/objpools/PLProtectee.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/util/UnitUtil.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"

namespace gridvale::util {

using core::Value;
using data::LiveData;
using display::indicative::GlbTrnNumAnim;
using entities::Protectee;
using entities::Unit;
using mstrmnds::MstMndUnitPlacer;
using QC = consts::QCollectionsGame;

// --- 1. Helpers -------------------------------------------------------------------------

namespace {

const char* const kRecordKey = consts::VUNDERTHEHOOD::dsid_unfingamestate;

// A turn number on the list of those in flight, or nullptr. They are of
// the one class, so the cast that checks the exact class first is far
// cheaper than one through the graph of the display classes.
GlbTrnNumAnim* turnNumber(const Value& v) { return Q::Ref::cast<GlbTrnNumAnim>(v.asObject()); }

std::vector<Unit*> specks() {
    std::vector<Unit*> out;
    Q::each<Unit>(QC::UNIT, [&](Unit& u) { out.push_back(&u); });
    return out;
}

// A speck the captures keep: on the board, not spent, not merging, no buff.
bool kept(const Unit& u) { return !u.isSpentBuff && !u.isPlacing && !u.merging && !u.get_isBuff(); }

core::RecordPtr copyOf(const core::RecordPtr& r) { return r ? std::make_shared<core::Record>(*r) : nullptr; }

// An enemy's turn state, written beside its record and set back on the
// enemy made from it (a record without them: the kind's starting counts).
constexpr const char* kEnemyTurnKeys[] = {"turnCount", "isCharged"};

// An enemy's own clone record (its walk-in, turn counter and caster cycle
// included); for a stand-in combatant of another class, what every
// combatant can tell of itself.
core::RecordPtr combatantRecord(core::Object& object) {
    if (auto* enemy = dynamic_cast<entities::Enemy*>(&object)) return enemy->cloneEnemyData();
    auto* e = dynamic_cast<entities::ActiveEntity*>(&object);
    if (!e) return nullptr;
    return core::makeRecord({{"immediateInit", true},
                             {"hp", static_cast<double>(e->get_hp())},
                             {"id", e->getId()},
                             {"tileX", e->initTileX},
                             {"hpOrig", static_cast<double>(e->get_hpOrig())},
                             {"kind", e->kind}});
}

int intOf(const core::RecordPtr& r, const char* key, int fallback = 0) {
    const Value v = r->get(key);
    return v.isNumber() ? v.asInt() : fallback;
}

bool flagOf(const core::RecordPtr& r, const char* key) { return r->get(key).asBool(); }

core::ListPtr listOf(const core::RecordPtr& r, const char* key) {
    core::ListPtr l = r->get(key).asList();
    return l ? l : core::makeList();
}

core::ListPtr copyList(const core::ListPtr& l) { return l ? std::make_shared<core::List>(*l) : core::makeList(); }

}  // namespace

// --- 2. Undo snapshot ----------------------------------------------------------------

namespace {

struct ProtecteeState {
    int x = 0, y = 0, hp = 0;
    std::string id;
};

// The one snapshot. Its vectors keep their room from one capture to the next.
struct Snapshot {
    bool taken = false;
    std::vector<Unit::CloneState> specks;
    std::size_t speckCount = 0;
    std::vector<ProtecteeState> protectees;
    std::size_t protecteeCount = 0;
};

Snapshot& snapshot() {
    static Snapshot s;
    return s;
}

// The next slot of `slots` beyond `used`, made when there is none.
template <class T>
T& nextSlot(std::vector<T>& slots, std::size_t& used) {
    if (used == slots.size()) slots.emplace_back();
    return slots[used++];
}

}  // namespace

int GameStateUtil::pendingTurnNumbers() {
    int sum = 0;
    if (LiveData::activeGlbTrnNumAnims)
        for (const Value& v : *LiveData::activeGlbTrnNumAnims)
            if (GlbTrnNumAnim* a = turnNumber(v)) sum += a->get_toScore();
    return sum;
}

bool GameStateUtil::hasCapturedState() { return snapshot().taken; }

std::size_t GameStateUtil::capturedSpeckCount() { return snapshot().speckCount; }

void GameStateUtil::captureCurrentState() {
    if (!LiveData::can_capture_states) return;
    ++capturesTaken;
    const bool shadow = iss::ClassForIsShadowLv::isShadowLv();
    const int pending = shadow ? 0 : pendingTurnNumbers();
    if (LiveData::endless_mode)
        em_points = LiveData::get_highscore() + pending;
    else
        action_points = LiveData::get_turnatoms() + pending;
    Snapshot& s = snapshot();
    s.taken = true;
    s.speckCount = 0;
    s.protecteeCount = 0;
    // Reading a speck changes no collection: the states are taken in the walk.
    Q::each<Unit>(QC::UNIT, [&s](Unit& u) {
        if (kept(u)) u.cloneStateInto(nextSlot(s.specks, s.speckCount));
    });
    Q::each<Protectee>(QC::PROTECTEE, [&s](Protectee& p) {
        ProtecteeState& slot = nextSlot(s.protectees, s.protecteeCount);
        slot.x = p.get_futureTileX();
        slot.y = p.get_futureTileY();
        slot.hp = p.get_hp();
        slot.id = p.getId();
    });
    Oper::dis(events::UICmdEvt::ALLOW_UNDO);
}

void GameStateUtil::clearCapturedState() {
    Snapshot& s = snapshot();
    s.taken = false;
    s.speckCount = 0;
    s.protecteeCount = 0;
    // What the specks held goes now (their hit lists); the room stays.
    for (Unit::CloneState& state : s.specks) state.hits.reset();
    action_points = 0;
    em_points = 0;
}

void GameStateUtil::settleTurnNumbers() {
    const bool shadow = iss::ClassForIsShadowLv::isShadowLv();
    // Each call takes the animation off the list; a stubborn one is dropped.
    for (int guard = 0; guard < 10000 && LiveData::activeGlbTrnNumAnims && !LiveData::activeGlbTrnNumAnims->empty();
         ++guard) {
        const Value first = LiveData::activeGlbTrnNumAnims->front();
        if (GlbTrnNumAnim* a = turnNumber(first)) {
            if (shadow)
                a->finalizeThenDestroy();
            else
                a->Destroy();
        }
        auto& list = *LiveData::activeGlbTrnNumAnims;
        if (!list.empty() && list.front() == first) list.erase(list.begin());
    }
}

bool GameStateUtil::restoreCapturedState() {
    Unit* inHand = MstMndUnitPlacer::currPlacing.get();
    const bool flowRunning = LiveData::flowactivity_count > 0 || LiveData::unit_actioning || LiveData::enemy_actioning;
    const Snapshot& s = snapshot();
    std::vector<std::pair<Protectee*, const ProtecteeState*>> protectees;
    bool resolved = s.taken;
    if (resolved) {
        for (std::size_t i = 0; i < s.protecteeCount; ++i) {
            const ProtecteeState& saved = s.protectees[i];
            auto* p = dynamic_cast<Protectee*>(Q::getObject(QC::PROTECTEE, Q::_EQ("id", Value(saved.id)), false));
            if (!p) {
                resolved = false;
                break;
            }
            protectees.emplace_back(p, &saved);
        }
    }
    if (!resolved || !inHand || flowRunning) {
        Oper::tr("[undo] refused: " + std::string(!s.taken     ? "no snapshot"
                                                  : !inHand     ? "no speck in hand"
                                                  : flowRunning ? "a flow is running"
                                                                : "a protectee is gone"));
        Oper::dis(events::UICmdEvt::DISALLOW_UNDO);
        return false;
    }

    // 1. The atoms (the score in the endless mode), pending amounts included.
    if (LiveData::endless_mode)
        LiveData::setHighscore(em_points);
    else
        LiveData::set_turnatoms(action_points);
    // 2. The next issue repeats the kind that was offered after the placement.
    LiveData::forceNextUnitToBe = inHand->kind;
    // 3. Every speck goes, the one in hand too.
    for (Unit* u : specks()) u->Destroy();
    MstMndUnitPlacer::currPlacing.reset();
    // 4. The protectees go back.
    // Placing keeps the old tile on the map (right at a creation, not here):
    // each protectee is first put on the tile its move was taking it to,
    // then moved from there (which frees that tile), and at last placed on
    // its snapshot tile, so that two protectees trading tiles both stay.
    for (auto& [p, saved] : protectees) p->setAtPosition(p->get_futureTileX(), p->get_futureTileY());
    for (auto& [p, saved] : protectees)
        Oper::dis(events::UICmdEvt::MOVED_PROTECTEE, core::makeList({Value(p), Value(saved->x), Value(saved->y)}));
    for (auto& [p, saved] : protectees) {
        p->setAtPosition(saved->x, saved->y);
        p->setHp(saved->hp);
    }
    // 5. The specks come back; the undone one into the hand. The snapshot
    // stays as it is (the records are made afresh from it).
    for (std::size_t i = 0; i < s.speckCount; ++i) {
        const Unit::CloneState& saved = s.specks[i];
        core::RecordPtr r = Unit::cloneRecord(saved, true);
        if (saved.id == MstMndUnitPlacer::lastPlacedId) {
            r->set("tileX", MstMndUnitPlacer::lastPlacedX);
            r->set("tileY", MstMndUnitPlacer::lastPlacedY);
            r->set("autoInit", false);
            if (Unit* u = objpools::entities::PLUnit::Create(r)) MstMndUnitPlacer::currPlacing = u;
        } else {
            objpools::entities::PLUnit::Create(r);
        }
    }
    // 6. The turn numbers still flying were counted in the snapshot.
    settleTurnNumbers();
    // 7.
    Oper::dis(events::UICmdEvt::DISALLOW_UNDO);
    return true;
}

// --- 3. Writing the unfinished-level record -------------------------------------------

core::RecordPtr GameStateUtil::buildFullCurrState() {
    if (!LiveData::can_capture_states || LiveData::puzzle_mode || LiveData::tutorial_mode) return nullptr;
    if (!data::GameState::resumableLevel(LiveData::current_level)) return nullptr;

    core::ListPtr units = core::makeList(), casters = core::makeList(), enemies = core::makeList(),
                  vips = core::makeList();
    Unit* inHand = nullptr;
    for (Unit* u : specks()) {
        // A speck queued for destruction (an anti speck's victim) is gone
        // a moment later; it must not come back on a resume.
        if (u->isSpentBuff || DestructionManager::doomed(u)) continue;
        if (u->isPlacing) {
            inHand = u;
            continue;
        }
        if (u->merging || u->get_isBuff()) continue;
        units->push_back(Value(u->cloneData(true)));
    }
    if (!inHand) {
        Oper::tr("[][][] CANCELLED CAPTURE, no currently placing unit...");
        return nullptr;
    }
    for (const auto& ref : Q::getObjects(QC::PROTECTEE))
        if (auto* p = ref.as<Protectee>()) vips->push_back(Value(p->cloneData()));

    int mode = GAMEMODE_ENDLESS;
    if (!LiveData::endless_mode) {
        const auto all = Q::getObjects(QC::ENEMY);
        if (all.empty()) Oper::tr("!!!!!!!!!!! NO ENEMIES AVAILABLE!");
        for (const auto& ref : all) {
            core::Object* object = ref.object();
            auto* e = dynamic_cast<entities::ActiveEntity*>(object);
            if (!object || (e && e->isKilled)) continue;
            core::RecordPtr r = combatantRecord(*object);
            if (!r) continue;
            // Where the enemy stands in its turns, so that it acts on the
            // same turn after a resume.
            for (const char* key : kEnemyTurnKeys)
                if (!r->has(key))
                    if (std::optional<Value> v = object->getProperty(key)) r->set(key, *v);
            enemies->push_back(Value(r));
        }
        mode = LiveData::assault_mode ? GAMEMODE_ASSAULT : GAMEMODE_NORMAL;
    }

    // Pending turn numbers land on the line acts in a shadow level, and so
    // do the line acts won whose number has not set off yet.
    const bool shadow = iss::ClassForIsShadowLv::isShadowLv();
    const int pending = pendingTurnNumbers();
    const int atoms = LiveData::get_turnatoms() + (shadow ? 0 : pending);
    const int lineActs = LiveData::get_currLineActsNum() + (shadow ? pending + conductors::BuffUnitConductor::lineActsAwaiting : 0);

    core::RecordPtr r = core::makeRecord({{"units", units},
                                          {"enemies", enemies},
                                          {"vips", vips},
                                          {"casters", casters},
                                          {"currPlX", inHand->get_currTileX()},
                                          {"currPlY", inHand->get_currTileY()},
                                          {"ap", atoms},
                                          {"gm", mode},
                                          {"lv", LiveData::current_level},
                                          {"wv", LiveData::current_enemy_wave},
                                          {"iat", LiveData::issue_actiontiles},
                                          {"sil", LiveData::stockitems_limit},
                                          {"ttt", LiveData::total_turns_taken},
                                          {"cfqe", LiveData::casters_forcedquickentry},
                                          {"clan", lineActs},
                                          {"cpcs", LiveData::currPerfectClears},
                                          {"fiat", LiveData::forced_issue_actiontiles},
                                          {"flin", LiveData::forced_lineage},
                                          {"nlai", LiveData::num_lineActsIssued},
                                          {"cmnsn", LiveData::get_currMNSNum()},
                                          {"ulmv", LiveData::move_usesindex},
                                          {"ulsc", LiveData::scare_usesindex},
                                          {"wvel", LiveData::wave_enemies_left},
                                          {"flinfor", LiveData::forced_lineage_turns},
                                          {"currPlKind", inHand->kind}});

    if (mode != GAMEMODE_NORMAL) {
        core::RecordPtr level =
            data::LevelsData::requireRecord(mode == GAMEMODE_ENDLESS ? consts::VUNDERTHEHOOD::lv_endless
                                                                     : consts::VUNDERTHEHOOD::lv_assault);
        r->set("ampstc", LiveData::skshuffle_tc);
        r->set("ampssi", LiveData::skshuffle_index);
        r->set("bg", level->get("bg"));
        r->set("amlins", copyList(LiveData::shuffle_lineages));
        r->set("lineages", copyList(LiveData::shuffle_lineages));
        r->set("protectees", copyList(level->get("protectees").asList()));
        if (mode == GAMEMODE_ASSAULT) {
            r->set("amcw", LiveData::am_currwave);
            r->set("amfl", LiveData::am_fullloops);
            r->set("amwvthp", LiveData::waveEnemies_totalHp);
            r->set("amwvchp", LiveData::waveEnemies_currHp);
        } else {
            const int points = LiveData::get_highscore() + pending;
            double target = LiveData::nextHighScoreTarget;
            if (target <= points) target += LiveData::get_hs_stockItemWhen();
            r->set("empts", points);
            r->set("nhst", target);
            r->set("emtladd", LiveData::em_thirdlinadded);
        }
    }
    // What the resume needs beyond the base record.
    r->set("highest_createdunit_value", LiveData::highest_createdunit_value);
    r->set("last_megaspeck_at", LiveData::last_megaspeck_at);
    r->set("last_antispeck_at", LiveData::last_antispeck_at);
    r->set("latestMergeValue", LiveData::get_latestMergeValue());
    r->set("lineact_group", LiveData::lineact_group);
    // The next-speck draw's pending repeats of the last lineage.
    r->set("cloneLastLineage", UnitUtil::cloneLastLineage);
    r->set("cloneLastLineageAgain", UnitUtil::cloneLastLineageAgain);
    r->set("cloneLastLineageP", UnitUtil::cloneLastLineageP);
    // The kind the next issue must repeat (after an undo: what was offered
    // after the undone placement, a stock item's speck among them); 0 draws.
    r->set("forceNextUnitToBe", LiveData::forceNextUnitToBe);
    return r;
}

bool GameStateUtil::captureFullCurrState() {
    core::RecordPtr r = buildFullCurrState();
    if (!r) return false;
    DataStore::insert(kRecordKey, core::Json::stringify(Value(r)));
    return true;
}

// --- 4. Reading and clearing it --------------------------------------------------------

void GameStateUtil::clearFullCurrState() {
    DataStore::insert(kRecordKey, std::string());
    if (!DataStore::peek(resume_marker).isNull()) DataStore::insert(resume_marker, false);
}

bool GameStateUtil::hasFullCurrState() {
    const Value v = DataStore::peek(kRecordKey);
    return v.isText() && !v.asText().empty();
}

namespace {

// A stored record that cannot be resumed is damaged data: named in the log
// and the save file copied aside, as any damaged value is, before the record
// is cleared.
void dropDamagedRecord(const std::string& why) {
    core::Log::warn("The unfinished level in the save file cannot be resumed (" + why +
                    "); it is cleared and the game opens its menu");
    DataStore::keepDamagedFile();
    GameStateUtil::clearFullCurrState();
}

}  // namespace

core::RecordPtr GameStateUtil::unfinishedGameState() {
    const Value stored = DataStore::find(kRecordKey, std::string());
    if (!stored.isText()) {
        Oper::tr("[!] The unfinished level is not a text; cleared");
        dropDamagedRecord("it is not a text");
        return nullptr;
    }
    const std::string& text = stored.asText();
    if (text.empty()) return nullptr;
    if (DataStore::peek(resume_marker).asBool()) {
        Oper::tr("[!] The last resume of the unfinished level did not finish; cleared");
        clearFullCurrState();
        return nullptr;
    }
    Oper::tr("!>" + text);
    std::string error;
    std::optional<Value> parsed = core::Json::parse(text, &error);
    if (!parsed) {
        Oper::tr("[!] JSON Decode Error");
        dropDamagedRecord("not JSON, " + error);
        return nullptr;
    }
    if (std::optional<std::string> fault = data::GameState::check(*parsed)) {
        Oper::tr("[!] The unfinished level was refused (" + *fault + "); cleared");
        dropDamagedRecord(*fault);
        return nullptr;
    }
    return parsed->asRecord();
}

// --- 5. Resuming a level from it -------------------------------------------------------

namespace {

// Each key a mode's set-up takes back, and what it does with the value.
using Setter = std::function<void(const core::RecordPtr&)>;

const std::map<std::string, Setter, std::less<>>& setters() {
    static const std::map<std::string, Setter, std::less<>> table = [] {
        std::map<std::string, Setter, std::less<>> t;
        auto whole = [&t](const char* key, int* field) {
            t[key] = [key, field](const core::RecordPtr& r) { *field = intOf(r, key); };
        };
        auto flag = [&t](const char* key, bool* field) {
            t[key] = [key, field](const core::RecordPtr& r) { *field = flagOf(r, key); };
        };
        whole("iat", &LiveData::issue_actiontiles);
        flag("fiat", &LiveData::forced_issue_actiontiles);
        whole("nlai", &LiveData::num_lineActsIssued);
        t["clan"] = [](const core::RecordPtr& r) { LiveData::set_currLineActsNum(intOf(r, "clan")); };
        t["cmnsn"] = [](const core::RecordPtr& r) { LiveData::set_currMNSNum(intOf(r, "cmnsn")); };
        whole("cpcs", &LiveData::currPerfectClears);
        whole("wv", &LiveData::current_enemy_wave);
        whole("wvel", &LiveData::wave_enemies_left);
        whole("ulmv", &LiveData::move_usesindex);
        whole("ulsc", &LiveData::scare_usesindex);
        t["ap"] = [](const core::RecordPtr& r) { LiveData::set_turnatoms(intOf(r, "ap")); };
        whole("sil", &LiveData::stockitems_limit);
        whole("flin", &LiveData::forced_lineage);
        whole("flinfor", &LiveData::forced_lineage_turns);
        flag("cfqe", &LiveData::casters_forcedquickentry);
        whole("ttt", &LiveData::total_turns_taken);
        whole("amcw", &LiveData::am_currwave);
        whole("amfl", &LiveData::am_fullloops);
        whole("amwvthp", &LiveData::waveEnemies_totalHp);
        whole("amwvchp", &LiveData::waveEnemies_currHp);
        // The lineages in play, and the counters of the speck shuffle (the
        // shuffle display reads them from the record too).
        t["amlins"] = [](const core::RecordPtr& r) {
            LiveData::alter_amlineages(copyList(listOf(r, "amlins")));
            LiveData::skshuffle_tc = intOf(r, "ampstc");
            LiveData::skshuffle_index = intOf(r, "ampssi");
        };
        t["empts"] = [](const core::RecordPtr& r) { LiveData::setHighscore(intOf(r, "empts")); };
        t["atoms 0"] = [](const core::RecordPtr&) { LiveData::set_turnatoms(0); };
        flag("emtladd", &LiveData::em_thirdlinadded);
        t["nhst"] = [](const core::RecordPtr& r) { LiveData::nextHighScoreTarget = r->get("nhst").asFloat(); };
        // What a resume needs beyond the base record, when the record has it.
        const std::pair<const char*, int*> extras[] = {{"highest_createdunit_value", &LiveData::highest_createdunit_value},
                                                       {"last_megaspeck_at", &LiveData::last_megaspeck_at},
                                                       {"last_antispeck_at", &LiveData::last_antispeck_at},
                                                       {"lineact_group", &LiveData::lineact_group},
                                                       {"cloneLastLineageP", &UnitUtil::cloneLastLineageP},
                                                       {"forceNextUnitToBe", &LiveData::forceNextUnitToBe}};
        for (const auto& [key, field] : extras)
            t[key] = [key = key, field = field](const core::RecordPtr& r) {
                if (r->has(key)) *field = intOf(r, key);
            };
        // The next-speck draw's pending repeats (a record without them, from
        // an older game, leaves them as a fresh level has them).
        const std::pair<const char*, bool*> flags[] = {{"cloneLastLineage", &UnitUtil::cloneLastLineage},
                                                       {"cloneLastLineageAgain", &UnitUtil::cloneLastLineageAgain}};
        for (const auto& [key, field] : flags)
            t[key] = [key = key, field = field](const core::RecordPtr& r) {
                if (r->has(key)) *field = flagOf(r, key);
            };
        t["latestMergeValue"] = [](const core::RecordPtr& r) {
            if (r->has("latestMergeValue")) LiveData::set_latestMergeValue(intOf(r, "latestMergeValue"));
        };
        return t;
    }();
    return table;
}

template <class Keys>
void take(const core::RecordPtr& r, const Keys& keys) {
    for (const char* key : keys) setters().at(key)(r);
}
void take(const core::RecordPtr& r, std::initializer_list<const char*> keys) { take<>(r, keys); }

// The extra keys, after each mode's own keys (the endless mode also takes
// the lineage lock back, which it would lose otherwise).
constexpr auto& kExtras = data::GameState::extraKeys;

}  // namespace

void GameStateUtil::restoreLiveStateAndEntities(const core::RecordPtr& r) {
    using namespace objpools;
    const int mode = intOf(r, "gm", GAMEMODE_NORMAL);
    auto createUnits = [&r] {
        remakeStoredSpecks([&r] {
            for (const Value& v : *listOf(r, "units"))
                if (core::RecordPtr clone = Unit::readCloneRecord(v)) objpools::entities::PLUnit::Create(clone);
        });
    };
    auto createVips = [&r] {
        for (const Value& v : *listOf(r, "vips"))
            if (v.asRecord()) PLProtectee::Create(copyOf(v.asRecord()));
    };
    auto createEnemies = [&r](const char* key, bool hurry) {
        for (const Value& v : *listOf(r, key)) {
            if (!v.asRecord()) continue;
            const core::RecordPtr stored = v.asRecord();
            core::Object* made = PLEnemy::Create(copyOf(stored));
            if (made)
                for (const char* key : kEnemyTurnKeys)
                    if (stored->has(key)) made->setProperty(key, stored->get(key));
            if (hurry)
                if (auto* e = dynamic_cast<gridvale::entities::Enemy*>(made)) e->casterForceQuickerEntry();
        }
    };

    if (mode == GAMEMODE_ENDLESS) {
        LiveData::can_submit_hs = false;
        take(r, {"wv", "amlins", "empts", "atoms 0", "sil", "ulmv", "ulsc", "emtladd", "nhst", "ttt", "flin",
                 "flinfor"});
        take(r, kExtras);
        createUnits();
        createVips();
        return;
    }
    if (mode == GAMEMODE_ASSAULT) {
        LiveData::can_submit_hs = false;
        take(r, {"wv", "amcw", "amfl", "amlins", "ulmv", "ulsc", "ap", "sil", "flin", "flinfor", "wvel", "amwvthp",
                 "amwvchp", "ttt"});
        take(r, kExtras);
        createUnits();
        createVips();
        if (r->get("enemies").isList()) {
            createEnemies("enemies", false);
        } else {
            Oper::tr("[!!WARNING!!] HAD TO force enemies to spawn, none were saved in data...");
            Oper::dis(events::GameFlowEvt::REQ_SPAWN_AM_WAVE, core::makeList({true}));
        }
        Oper::dis(events::GameFlowEvt::AM_MIDFIGHT_UPDATE);
        return;
    }
    take(r, {"iat", "fiat", "nlai", "clan", "cmnsn", "cpcs", "wv", "wvel", "ulmv", "ulsc", "ap", "sil", "flin",
             "flinfor", "cfqe", "ttt"});
    take(r, kExtras);
    // In the order a new level makes them: casters (hurried while the record
    // says casters are) and enemies, the specks, the protectees. Each hears
    // the global turn in the order it was made, so with the protectees made
    // first they would move before the enemies walk in and part from the
    // level that was stored.
    createEnemies("casters", LiveData::casters_forcedquickentry);
    createEnemies("enemies", false);
    createUnits();
    createVips();
}

void GameStateUtil::remakeStoredSpecks(const std::function<void()>& make) {
    const int mega = LiveData::last_megaspeck_at;
    const int anti = LiveData::last_antispeck_at;
    make();
    LiveData::last_megaspeck_at = mega;
    LiveData::last_antispeck_at = anti;
}

void GameStateUtil::createSpeckInHand(const core::RecordPtr& r) {
    Unit* u = nullptr;
    remakeStoredSpecks([&r, &u] {
        u = objpools::entities::PLUnit::Create(core::makeRecord({{"tileX", intOf(r, "currPlX")},
                                                                 {"tileY", intOf(r, "currPlY")},
                                                                 {"kind", intOf(r, "currPlKind")},
                                                                 {"autoInit", false}}));
    });
    if (!u) throw std::runtime_error("the speck in hand could not be made");
    MstMndUnitPlacer::currPlacing = u;
}

bool GameStateUtil::resumeLevel(const core::RecordPtr& record) {
    if (std::optional<std::string> fault = data::GameState::check(Value(record))) {
        Oper::tr("[!] The unfinished level was refused (" + *fault + "); cleared");
        clearFullCurrState();
        return false;
    }
    DataStore::insert(resume_marker, true);
    DataStore::flushAndWait();
    try {
        const int lv = intOf(record, "lv");
        const bool endless = lv == consts::VUNDERTHEHOOD::lv_endless;
        const bool assault = lv == consts::VUNDERTHEHOOD::lv_assault;
        LiveData::current_level = lv;
        core::RecordPtr level = data::LevelsData::requireRecord(lv);
        if (endless || assault) {
            level->set("bg", record->get("bg"));
            level->set("lineages", copyList(listOf(record, "lineages")));
            level->set("protectees", copyList(listOf(record, "protectees")));
        }
        LiveData::perlv_reset();
        // The reset leaves every mode off.
        LiveData::endless_mode = endless;
        LiveData::assault_mode = assault;
        LiveData::current_stage = data::LevelsData::wholeThroughText(level->get("bg")).value_or(0);
        restoreLiveStateAndEntities(record);
        createSpeckInHand(record);
    } catch (const std::exception& e) {
        Oper::tr(std::string("[!] The unfinished level could not be resumed: ") + e.what());
        clearFullCurrState();
        return false;
    }
    DataStore::insert(resume_marker, false);
    return true;
}

}  // namespace gridvale::util
