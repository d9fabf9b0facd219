// A level restored from its unfinished-level record plays on exactly as the
// level it was stored from: the game is played a few turns, the record is
// taken, the original plays on for many turns with a fixed seed and a fixed
// bot, then a fresh level is resumed from the record and plays the same
// turns; every board and every game event must match, in each mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Json.h"
#include "gridvale/conductors/BuffUnitConductor.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Protectee.h"

#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/UnitUtil.h"

#include "gridvale/play/PlayFixture.h"

namespace playtest {
namespace {

using gridvale::data::EnemiesData;
using gridvale::util::GameStateUtil;
using gridvale::util::UnitUtil;

std::string storedRecord() { return gridvale::util::DataStore::find("unfings", "").toString(); }

struct ResumeCase {
    const char* name;
    int level;
    std::uint64_t seed;
    int turnsBefore;
};

// The game restarts on `stored`, as the root resumes a level at start-up.
class ResumeTest : public PlayTest {
protected:
    void resume(const std::string& stored, int id) {
        Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        level.reset();
        // A fresh program: the next-speck draw knows nothing of the last level.
        UnitUtil::perlv_reset();
        gridvale::util::DataStore::Put("unfings", stored);
        GridVale::unfinishedGameState = GameStateUtil::unfinishedGameState();
        ASSERT_TRUE(GridVale::unfinishedGameState);
        level = std::make_shared<gridvale::core::PlayableLevel>(id);
        Oper::dis(ev::GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        Oper::dis(ev::GameFlowEvt::LEVEL_BEGIN);
        GridVale::unfinishedGameState = nullptr;
        pass(3000);
    }
    // The record stored now, changed by `change`, resumed.
    void resumeChanged(int id, const std::function<void(core::Record&)>& change) {
        std::optional<core::Value> parsed = core::Json::parse(storedRecord());
        ASSERT_TRUE(parsed && parsed->asRecord());
        change(*parsed->asRecord());
        resume(core::Json::stringify(*parsed), id);
    }
    static std::vector<entitytest::Enemy*> enemiesOfKind(int kind) {
        std::vector<entitytest::Enemy*> out;
        for (entitytest::Enemy* e : entitytest::EnemyPool::inUse())
            if (e->kind == kind && !e->isKilled) out.push_back(e);
        return out;
    }
    static void eachEnemyRecord(core::Record& r, const std::function<void(core::Record&)>& fn) {
        for (const char* list : {"enemies", "casters"})
            if (core::ListPtr l = r.get(list).asList())
                for (const core::Value& v : *l)
                    if (v.asRecord()) fn(*v.asRecord());
    }
};

class ResumePlay : public ResumeTest, public ::testing::WithParamInterface<ResumeCase> {
protected:
    // One turn's board and the events it raised.
    struct Turn {
        std::string board;
        std::vector<std::string> events;
        bool operator==(const Turn&) const = default;
    };

    std::vector<Turn> playOn(int turns) {
        core::Random::game().seed(77);
        std::mt19937 taps(3);
        std::vector<Turn> out;
        for (int i = 0; i < turns && !LiveData::level_over; ++i) {
            events.clear();
            if (!botTurn(taps)) {
                ADD_FAILURE() << "turn " << i << " hangs";
                break;
            }
            out.push_back({boardText(), events});
        }
        return out;
    }
};

// Draws of the game's random source must not depend on what came before
// the level (ids are drawn apart), and a speck an anti speck destroyed is
// not written: a spent buff or its victim still standing when the record
// is taken is gone a moment later in the stored level too.
TEST_P(ResumePlay, ARestoredLevelPlaysTheSameTurnsWithTheSameEvents) {
    const ResumeCase c = GetParam();
    begin(c.level, c.seed);
    std::mt19937 bot(9);
    for (int i = 0; i < c.turnsBefore && !LiveData::level_over; ++i) ASSERT_TRUE(botTurn(bot));
    ASSERT_FALSE(LiveData::level_over) << "the level ended before the record was taken";
    pass(3000);
    const std::string stored = storedRecord();
    ASSERT_FALSE(stored.empty());
    const std::string atBranch = boardText();

    const std::vector<Turn> first = playOn(24);
    ASSERT_GE(first.size(), 20u) << "the level ended too soon to compare";

    resume(stored, c.level);
    ASSERT_EQ(boardText(), atBranch);
    const std::vector<Turn> second = playOn(24);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(second[i].board, first[i].board) << "turn " << i << " after the resume";
        ASSERT_EQ(second[i].events, first[i].events) << "turn " << i << " after the resume";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ResumePlay,
                         ::testing::Values(ResumeCase{"Campaign", 3, 21, 4}, ResumeCase{"SecondCampaign", 203, 5, 6},
                                           ResumeCase{"Endless", 77, 11, 8}, ResumeCase{"Assault", 78, 13, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hydra of level 210 acts every 99 turns where its kind acts every 4:
// a resumed one goes on with the level's count; a record written before
// the count was kept resumes with the kind's, as it did then.
TEST_F(ResumeTest, AResumedEnemyGoesOnWithItsLevelsTurnCount) {
    struct Case {
        const char* what;
        bool olderRecord;
        int countAfterAction;
    };
    for (const Case c : {Case{"a record written now", false, 99}, Case{"an older record", true, 4}}) {
        SCOPED_TRACE(c.what);
        begin(210, 3);
        ASSERT_EQ(enemiesOfKind(EnemiesData::BOSS_HYDRA).size(), 1u);
        std::mt19937 bot(5);
        for (int i = 0; i < 10 && !enemiesOfKind(EnemiesData::BOSS_HYDRA)[0]->placed; ++i) ASSERT_TRUE(botTurn(bot));
        ASSERT_TRUE(enemiesOfKind(EnemiesData::BOSS_HYDRA)[0]->placed) << "the hydra walked in";
        resumeChanged(210, [&c](core::Record& r) {
            if (c.olderRecord) eachEnemyRecord(r, [](core::Record& e) { e.remove("origTurnCount"); });
        });
        const std::vector<entitytest::Enemy*> hydra = enemiesOfKind(EnemiesData::BOSS_HYDRA);
        ASSERT_EQ(hydra.size(), 1u);
        ASSERT_TRUE(hydra[0]->placed);
        hydra[0]->turnCount = 1;
        hydra[0]->decreaseTurn(1);
        EXPECT_EQ(hydra[0]->turnCount, c.countAfterAction) << "the count after its action";
        pass(5000);
    }
}

// A chicken made from a caster stays out of the wave's count after a resume.
TEST_F(ResumeTest, AResumedChickenThatWasACasterStaysOutOfTheWave) {
    begin(210, 3);
    entitytest::Enemy* chicken = entitytest::EnemyPool::Create(core::makeRecord(
        {{"kind", entitytest::Enemy::CHICKEN_KIND}, {"immediateInit", true}, {"transformedFromCaster", true}}));
    ASSERT_TRUE(chicken);
    ASSERT_TRUE(chicken->get_waveIndependant());
    ASSERT_TRUE(GameStateUtil::captureFullCurrState());
    resume(storedRecord(), 210);
    const std::vector<entitytest::Enemy*> chickens = enemiesOfKind(entitytest::Enemy::CHICKEN_KIND);
    ASSERT_EQ(chickens.size(), 1u);
    EXPECT_TRUE(chickens[0]->get_waveIndependant());
}

// A stored caster of the casters list is hurried into its quicker entry
// while the record says casters are hurried: it stays hidden, its waits
// cut to a quarter.
TEST_F(ResumeTest, ResumedCastersAreHurriedIntoTheirQuickerEntry) {
    begin(210, 3);
    const std::vector<entitytest::Enemy*> shades = enemiesOfKind(EnemiesData::SHADE_THF);
    ASSERT_FALSE(shades.empty());
    std::vector<int> quarters;
    for (entitytest::Enemy* e : shades) quarters.push_back((e->caster_showUpHigh + 3) / 4);
    resumeChanged(210, [](core::Record& r) {
        core::ListPtr casters = core::makeList();
        core::ListPtr others = core::makeList();
        for (const core::Value& v : *r.get("enemies").asList())
            (v.asRecord()->get("kind") == core::Value(EnemiesData::SHADE_THF) ? casters : others)->push_back(v);
        r.set("enemies", others);
        r.set("casters", casters);
        r.set("cfqe", true);
    });
    const std::vector<entitytest::Enemy*> resumed = enemiesOfKind(EnemiesData::SHADE_THF);
    ASSERT_EQ(resumed.size(), shades.size());
    for (entitytest::Enemy* e : resumed) {
        EXPECT_TRUE(e->hasBeenForcedIntoQuickerEntry);
        EXPECT_FALSE(e->placed) << "still hidden";
        EXPECT_NE(std::find(quarters.begin(), quarters.end(), e->caster_showUpHigh), quarters.end());
    }
}

// A shadow level's line act won by a forced lineage flies off 440 ms later:
// a record stored in between holds it, the record stored as the number
// lands counts it once, and the resumed level has it as the uninterrupted
// one has.
TEST_F(ResumeTest, ALineActWonJustBeforeTheRecordIsStoredComesBackWithIt) {
    const auto storedLineActs = [] {
        std::optional<core::Value> r = core::Json::parse(storedRecord());
        return r && r->asRecord() ? r->asRecord()->get("clan").asInt() : -1;
    };
    begin(303, 5);
    std::mt19937 bot(5);
    ASSERT_TRUE(botTurn(bot));
    pass(3000);
    const int before = LiveData::get_currLineActsNum();
    gridvale::conductors::BuffUnitConductor::awardLineActNum(440, 2, 160, 200);
    ASSERT_TRUE(GameStateUtil::captureFullCurrState());
    const std::string stored = storedRecord();
    EXPECT_EQ(storedLineActs(), before + 2) << "stored before the number set off";
    pass(3000);
    ASSERT_EQ(LiveData::get_currLineActsNum(), before + 2) << "the number landed";
    EXPECT_EQ(storedLineActs(), before + 2) << "stored as the number landed";
    resume(stored, 303);
    EXPECT_EQ(LiveData::get_currLineActsNum(), before + 2);
}

// The mega or anti speck in hand was counted when it was issued: made again
// by the resume, it does not push the next one further away.
TEST_F(ResumeTest, TheSpeckInHandOfAResumeDoesNotCountAsANewMegaOrAntiSpeck) {
    using gridvale::data::UnitsData;
    for (const int kind : {UnitsData::SK_MEGA, UnitsData::SK_ANTI}) {
        SCOPED_TRACE(kind);
        begin(3, 5);
        resumeChanged(3, [kind](core::Record& r) {
            r.set("currPlKind", kind);
            r.set("last_megaspeck_at", 6);
            r.set("last_antispeck_at", 5);
        });
        ASSERT_TRUE(inHand());
        EXPECT_EQ(inHand()->kind, kind);
        EXPECT_EQ(LiveData::last_megaspeck_at, 6);
        EXPECT_EQ(LiveData::last_antispeck_at, 5);
    }
}

// An undo issues next what was offered after the undone placement, a stock
// item's speck among them: closed and resumed before the next placement, the
// level still issues it (the item is neither lost nor given again).
TEST_F(ResumeTest, AResumeAfterAnUndoIssuesNextWhatTheUndoPromised) {
    begin(5, 11);
    gridvale::data::StoredData::alterStockItemCount(0, -1000);
    gridvale::data::StoredData::alterStockItemCount(0, 1);
    const auto [x, y] = freeTiles().front();
    tap(x, y);
    ASSERT_TRUE(settle());
    pass(2000);
    Oper::dis(ev::GameFlowEvt::STOCK_APPLYITEM, core::makeList({0, 0}));
    pass(300);
    ASSERT_TRUE(inHand());
    const int given = inHand()->kind;
    ASSERT_EQ(given, gridvale::data::UnitsData::SK_MEGA);
    Oper::dis(ev::UICmdEvt::REQ_UNDO);
    ASSERT_TRUE(settle());
    pass(300);
    ASSERT_NE(inHand()->kind, given) << "the undone placement's speck is back in hand";
    resume(storedRecord(), 5);
    ASSERT_TRUE(inHand());
    const auto [nx, ny] = freeTiles().back();
    tap(nx, ny);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->kind, given);
    EXPECT_EQ(gridvale::data::StoredData::getStockItemCount(0), 0);
}

// A resumed level makes its entities in the order a new level makes them:
// casters and enemies, then specks, then protectees. Each hears the global
// turn in the order it was made: made first, the protectees would move
// before the enemies walk in, and the resumed level would part from the
// stored one.
TEST_F(ResumeTest, AResumeMakesEnemiesSpecksThenProtecteesAsANewLevel) {
    begin(210, 3);
    // What the set-up makes, before the level begins and issues its speck.
    std::string made;
    bool settingUp = true;
    record(ev::GameFlowEvt::LEVEL_BEGIN, [&settingUp](const core::List&) { settingUp = false; });
    record(ev::EntityEvt::LOWGRNDOCCUPIER_CREATED, [&made, &settingUp](const core::List& a) {
        core::Object* o = a.empty() ? nullptr : a[0].asObject();
        const char c = dynamic_cast<entitytest::Enemy*>(o)               ? 'e'
                       : dynamic_cast<gridvale::entities::Protectee*>(o) ? 'p'
                       : dynamic_cast<Unit*>(o)                          ? 'u'
                                                                         : '.';
        if (settingUp && c != '.' && (made.empty() || made.back() != c)) made += c;
    });
    resume(storedRecord(), 210);
    EXPECT_EQ(made, "eup");
}

}  // namespace
}  // namespace playtest
