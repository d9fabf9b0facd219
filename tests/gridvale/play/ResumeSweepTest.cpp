// Every level that stores an unfinished-level record, resumed exactly: a
// seeded bot plays a few turns, the store is closed as the program closes
// it, the game plays on uninterrupted; then a fresh program (a new fixture,
// the store folder as it was at the resume point) rebuilds the level from
// the record, and the same bot with the same seed plays on. After the
// resume and at every turn end the two games must show the same live
// state (board, hit points, statuses, turn counts and turn atoms, the
// enemies' members the record does not write), the same stored record
// (its entity ids renamed by their order in it: they are random names) and
// the same game events, payload numbers included, in the same order.
//
// One early resume point a level by default. GRIDVALE_RESUME_SWEEP=
// "points,seeds" runs more (tools/resume-sweep.sh runs three points and
// several seeds in a Release build); each case prints one "resume sweep:"
// line with its figures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Q.h"
#include "core/CompilerAlarms.h"
#include "core/Json.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/GameState.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/GameEventClasses.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/UnitUtil.h"

#include "gridvale/play/PlayFixture.h"
#include "gridvale/util/RecordText.h"

namespace playtest {
namespace {

using gridvale::data::StatusTypes;
using gridvale::util::DataStore;
using gridvale::util::GameStateUtil;
using QC = gridvale::consts::QCollectionsGame;

// Both campaigns but their puzzle levels, the shadow levels, endless and
// assault (the list is made before the level table is).
std::vector<int> sweptLevels() {
    std::vector<int> out;
    for (int lv = 1; lv <= 36; ++lv)
        if (lv % 4 != 0 || lv > 32) out.push_back(lv);
    for (int lv = 201; lv <= 220; ++lv)
        if (lv != 206 && lv != 211 && lv != 216) out.push_back(lv);
    for (int lv = 301; lv <= 320; ++lv) out.push_back(lv);
    out.push_back(77);
    out.push_back(78);
    return out;
}

struct SweepCase {
    int level;
    int turnsBefore;
    std::uint64_t seed;
    int turnsAfter;
};

// "points,seeds" from the environment; none: the quick sweep.
std::optional<std::pair<int, int>> fullSweep() {
    const char* env = std::getenv("GRIDVALE_RESUME_SWEEP");
    if (!env) return std::nullopt;
    int points = 3, seeds = 3;
    char comma = 0;
    std::istringstream(env) >> points >> comma >> seeds;
    return std::make_pair(std::clamp(points, 1, 3), std::clamp(seeds, 1, 16));
}

// The quick sweep resumes each level once, early, and compares 8 turns;
// the full one resumes early, mid-wave and late, and compares 16.
std::vector<SweepCase> sweepCases() {
    const std::optional<std::pair<int, int>> full = fullSweep();
    std::vector<SweepCase> out;
    for (int lv : sweptLevels()) {
        const int at[] = {2 + lv % 5, 8 + lv % 5, 15 + lv % 6};
        if (!full) {
            out.push_back({lv, at[0], 1000003ULL * static_cast<std::uint64_t>(lv) + 11, 8});
            continue;
        }
        for (int p = 0; p < full->first; ++p)
            for (int s = 0; s < full->second; ++s)
                out.push_back({lv, at[p], 1000003ULL * static_cast<std::uint64_t>(lv) + 7919ULL * s + 11, 16});
    }
    return out;
}

using gridvale::test::withoutIds;

std::string statuses(const gridvale::entities::VisualEntity& e, const auto& which) {
    std::string out;
    GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
    for (int status : which)
        if (const int turns = e.statusEffectLength(status); turns > 0)
            out += " " + StatusTypes::abbr(status) + "=" + std::to_string(turns);
    GRIDVALE_GCC_FALSE_ALARM_END
    return out;
}

// The live game, one line per value group and entity, in collection order.
std::vector<std::string> liveState() {
    std::vector<std::string> out;
    std::string open;
    for (bool free : LiveData::unoccupied_enemy_positions) open += free ? '1' : '0';
    out.push_back("atoms " + std::to_string(LiveData::get_turnatoms()) + " score " +
                  std::to_string(LiveData::get_highscore()) + " wave " + std::to_string(LiveData::current_enemy_wave) +
                  " turns " + std::to_string(LiveData::total_turns_taken) + " lineacts " +
                  std::to_string(LiveData::get_currLineActsNum()) + " mnsn " +
                  std::to_string(LiveData::get_currMNSNum()) + " left " + std::to_string(LiveData::wave_enemies_left) +
                  " toline " + std::to_string(LiveData::turnsto_lineact) + " lineage " +
                  std::to_string(LiveData::last_lineage) + " forced " + std::to_string(LiveData::forced_lineage) + "/" +
                  std::to_string(LiveData::forced_lineage_turns) + " amwave " + std::to_string(LiveData::am_currwave) +
                  " amhp " + std::to_string(LiveData::waveEnemies_currHp) + "/" +
                  std::to_string(LiveData::waveEnemies_totalHp) + " shuffle " +
                  std::to_string(LiveData::skshuffle_tc) + "/" + std::to_string(LiveData::skshuffle_index) +
                  " columns " + open + " free " + std::to_string(MstMndMapper::freeTilesCount));
    Q::each<Unit>(QC::UNIT, [&out](Unit& u) {
        out.push_back(std::string(u.isPlacing ? "hand " : "speck ") + withoutIds(core::Value(u.cloneData(false))));
    });
    Q::each<gridvale::entities::Protectee>(QC::PROTECTEE, [&out](gridvale::entities::Protectee& p) {
        out.push_back("protectee " + withoutIds(core::Value(p.cloneData())) + " hp " + std::to_string(p.get_hp()) +
                      statuses(p, StatusTypes::affects_prots));
    });
    Q::each<entitytest::Enemy>(QC::ENEMY, [&out](entitytest::Enemy& enemy) {
        entitytest::Enemy* e = &enemy;
        if (e->isKilled) return;
        out.push_back("enemy " + withoutIds(core::Value(e->cloneEnemyData())) + " turn " +
                      std::to_string(e->turnCount) + "/" + std::to_string(e->origTurnCount) + " placed " +
                      std::to_string(e->placed) + " waiting " + std::to_string(e->awaitingColumn()) + " delay " +
                      std::to_string(e->moveInDelay) + " inaccuracy " + std::to_string(e->forcedInaccuracy) +
                      " choice " + std::to_string(e->randomChoiceIndex) + " fromcaster " +
                      std::to_string(e->transformedFromCaster) + " abbr " + e->altAbbr + " charge " +
                      std::to_string(e->chargeTurns) + statuses(*e, StatusTypes::affects_enemies));
    });
    return out;
}

// The stored record, its ids renamed in the order they appear in it: ids
// are random names that a run draws for its objects.
std::string renamedIds(const std::string& text) {
    static const std::regex id("\"id\":\"([^\"]*)\"");
    std::map<std::string, std::string> names;
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), id), end; it != end; ++it) {
        out.append(last, text.cbegin() + it->position(0));
        GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
        auto [name, added] = names.try_emplace((*it)[1].str(), "#" + std::to_string(names.size()));
        GRIDVALE_GCC_FALSE_ALARM_END
        out += "\"id\":\"" + name->second + "\"";
        last = text.cbegin() + it->position(0) + it->length(0);
    }
    out.append(last, text.cend());
    return out;
}

std::string storedText() { return DataStore::peek("unfings").toString(); }

// The first line where two states part, or nothing.
std::optional<std::string> firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)";
        const std::string y = i < b.size() ? b[i] : "(none)";
        if (x != y) {
            std::string all = "\n  uninterrupted: " + x + "\n  resumed:       " + y;
            if (std::getenv("GRIDVALE_RESUME_SWEEP_ALL")) {
                for (const std::string& l : a) all += "\n  U " + l;
                for (const std::string& l : b) all += "\n  R " + l;
            }
            return all;
        }
    }
    return std::nullopt;
}

// Where two texts part, with some context.
std::string textDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 120 ? at - 120 : 0;
    return "\n  uninterrupted: ..." + a.substr(from, 240) + "\n  resumed:       ..." + b.substr(from, 240);
}

class ResumeSweep : public PlayTest, public ::testing::WithParamInterface<SweepCase> {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // Every game event, with the numbers and flags of its payload. The
        // touches are the bot's own and the display classes' events are
        // keyed per object.
        for (const auto* cls : gridvale::events::GameEventClasses::all()) {
            if (cls->shortName() == "KvDisplayObjEvent") continue;
            for (const auto& c : cls->constants) {
                const std::string type = c.type;
                if (type.find("INPUT_TOUCH") != std::string::npos || std::string(c.name).find("INPUT_TOUCH") == 0)
                    continue;
                record(c.type, [this, type](const core::List& args) {
                    std::string line = type;
                    GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
                    for (const core::Value& v : args)
                        if (v.isNumber() || v.isBool()) line += " " + core::Json::stringify(v);
                    GRIDVALE_GCC_FALSE_ALARM_END
                    heard.push_back(std::move(line));
                });
            }
        }
    }

    // One turn end: the live state, the stored record, the events heard.
    struct TurnEnd {
        std::vector<std::string> live;
        std::string stored;
        std::vector<std::string> events;
    };

    std::vector<TurnEnd> playOn(std::uint64_t seed, int turns) {
        core::Random::game().seed(seed + 1);
        std::mt19937 bot(static_cast<std::mt19937::result_type>(seed + 2));
        std::vector<TurnEnd> out;
        heard.clear();
        out.push_back({liveState(), renamedIds(storedText()), heard});
        for (int i = 0; i < turns && !LiveData::level_over; ++i) {
            heard.clear();
            if (!botTurn(bot)) {
                ADD_FAILURE() << "turn " << i << " after the resume point hangs";
                break;
            }
            out.push_back({liveState(), renamedIds(storedText()), heard});
        }
        return out;
    }

    // The program closes: everything it stored is on disk, and the folder
    // is kept as it is.
    static std::filesystem::path storeFolder() { return std::getenv("XDG_DATA_HOME"); }
    static std::filesystem::path closeAndKeepStore() {
        DataStore::release();
        const std::filesystem::path kept = storeFolder().string() + "-kept";
        std::filesystem::copy(storeFolder(), kept, std::filesystem::copy_options::recursive);
        return kept;
    }

    // A fresh program on the kept store resumes its level as the root does.
    void freshProgramResumes(const std::filesystem::path& kept) {
        TearDown();
        SetUp();
        std::filesystem::remove_all(storeFolder());
        std::filesystem::copy(kept, storeFolder(), std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(kept);
        DataStore::release();
        LiveData::perinstance_reset();
        LiveData::pergame_reset();
        LiveData::can_capture_states = true;
        GridVale::unfinishedGameState = GameStateUtil::unfinishedGameState();
        ASSERT_TRUE(GridVale::unfinishedGameState) << "the stored record did not come back";
        const int id = GridVale::unfinishedGameState->get("lv").asInt();
        level = std::make_shared<gridvale::core::PlayableLevel>(id);
        Oper::dis(ev::GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        Oper::dis(ev::GameFlowEvt::LEVEL_BEGIN);
        GridVale::unfinishedGameState = nullptr;
    }

    std::vector<std::string> heard;
};

TEST_P(ResumeSweep, PlaysOnExactly) {
    const SweepCase c = GetParam();
    // The bot plays to the resume point; where the level ends or a
    // protectee dies first (nothing is stored then), it plays again from
    // the start to an earlier point.
    int point = c.turnsBefore;
    for (;; point /= 2) {
        begin(c.level, c.seed);
        std::mt19937 before(static_cast<std::mt19937::result_type>(c.seed));
        for (int i = 0; i < point && !LiveData::level_over; ++i) ASSERT_TRUE(botTurn(before));
        if (!LiveData::level_over && GameStateUtil::hasFullCurrState()) break;
        ASSERT_GT(point, 1) << "nothing is stored after the first turn";
        TearDown();
        SetUp();
    }
    const std::filesystem::path kept = closeAndKeepStore();
    pass(3000);

    const std::vector<TurnEnd> uninterrupted = playOn(c.seed, c.turnsAfter);

    freshProgramResumes(kept);
    pass(3000);
    const std::vector<TurnEnd> resumed = playOn(c.seed, c.turnsAfter);

    // The first turn end where the games part, and what parts them.
    std::size_t compared = 0;
    std::optional<std::string> difference;
    for (std::size_t t = 0; t < std::min(uninterrupted.size(), resumed.size()) && !difference; ++t, ++compared) {
        const TurnEnd& a = uninterrupted[t];
        const TurnEnd& b = resumed[t];
        const std::string when = t == 0 ? "right after the resume" : "at the end of turn " + std::to_string(t);
        if (auto d = firstDifference(a.live, b.live)) difference = when + ", the live state:" + *d;
        else if (a.stored != b.stored)
            difference = when + ", the stored record:" + textDifference(a.stored, b.stored);
        else if (auto e = firstDifference(a.events, b.events))
            difference = when + ", the events:" + *e;
    }
    if (!difference && uninterrupted.size() != resumed.size())
        difference = "one game ended after " + std::to_string(std::min(uninterrupted.size(), resumed.size()) - 1) +
                     " turns, the other did not";
    std::cout << "resume sweep: level " << c.level << " point " << point << " seed " << c.seed
              << " turns compared " << (compared > 0 ? compared - 1 : 0) << " differences " << (difference ? 1 : 0)
              << std::endl;
    EXPECT_FALSE(difference.has_value()) << "level " << c.level << " resumed after " << point << " turns parts "
                             << *difference;
}

INSTANTIATE_TEST_SUITE_P(Levels, ResumeSweep, ::testing::ValuesIn(sweepCases()), [](const auto& info) {
    const SweepCase& c = info.param;
    return "Level" + std::to_string(c.level) + "At" + std::to_string(c.turnsBefore) + "Seed" +
           std::to_string(c.seed % 100000);
});

// The sweep's list is exactly the levels a record is stored for (the test
// level aside).
TEST(ResumeSweepLevels, TheSweepCoversEveryLevelThatStoresARecord) {
    gridvale::data::LevelsData::rebuild();
    std::vector<int> resumable;
    for (int lv = 1; lv < 1000; ++lv)
        if (lv != 99 && gridvale::data::GameState::resumableLevel(lv) &&
            !gridvale::data::LevelsData::levelIsPuzzleKind(lv))
            resumable.push_back(lv);
    std::vector<int> swept = sweptLevels();
    std::sort(swept.begin(), swept.end());
    EXPECT_EQ(swept, resumable);
}

}  // namespace
}  // namespace playtest
