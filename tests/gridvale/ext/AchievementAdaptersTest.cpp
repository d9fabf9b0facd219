// The achievement adapters: inert on this platform, and, with stand-in
// extensions of the platforms that have them, the once-only rule, the
// delegation to play-games, each request answered once, and the sign-in
// failure notice.

#include <gtest/gtest.h>

#include <filesystem>

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameEventClasses.h"
#include "gridvale/ext/ExtSignal.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/ext/GooglePlayGamesConductor.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/StoreFixture.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/KelvarFixture.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/scene/Starling.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/textures/AssetManager.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/TextureAtlas.h"

namespace gridvale::ext {
namespace {

using data::StoredData;
using kv::ol::vor::kelvar::asset::KvAssetsCache;
using GC = GameCenterConductor;
using GPG = GooglePlayGamesConductor;

// A Game Center that records what it is asked and answers when told.
struct FakeGameCenter : IGameCenter {
    int auths = 0, loads = 0, views = 0;
    std::vector<std::string> reports, boards, scoreBoards;
    // Makes reportAchievement throw before it records anything, as if the service had failed
    // during the call.
    bool throwOnReport = false;
    void authenticateLocalPlayer() override { ++auths; }
    void getAchievements() override { ++loads; }
    void reportAchievement(const std::string& id, int value, bool flag) override {
        if (throwOnReport) throw std::runtime_error("service gone");
        // Joins the three arguments into one text, so a report of "tut_1" with value 1 and a true
        // flag is checked as "tut_1:1:true".
        reports.push_back(id + ":" + std::to_string(value) + ":" + (flag ? "true" : "false"));
    }
    void reportScore(const std::string& board, double score) override {
        scoreBoards.push_back(board + "=" + core::Value(score).toString());
    }
    void showStandardLeaderboard(const std::string& board) override { boards.push_back(board); }
    void showStandardAchievements() override { ++views; }
    // Adds up the listeners on all eight signals. The adapter attaches listeners per request and
    // takes them off when an answer arrives, so zero means that nothing is pending and nothing was
    // left behind.
    std::size_t listening() const {
        std::size_t n = 0;
        for (const ExtSignal* s : {&localPlayerAuthenticated, &localPlayerNotAuthenticated, &achievementsLoadComplete,
                                   &achievementsLoadFailed, &localPlayerAchievementReported,
                                   &localPlayerAchievementReportFailed, &localPlayerScoreReported,
                                   &localPlayerScoreReportFailed})
            n += s->numListeners();
        return n;
    }
};

struct FakeGames : IGooglePlayGames::Games {
    int signIns = 0;
    void signIn() override { ++signIns; }
};

// The adapters keep their state in static members, which outlive a test. The fixture therefore
// starts from a known platform and virtual time, and puts the statics back afterwards.
class AchievementAdaptersTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        events::GameEventClasses::registerAll();
        // With virtual time the delays pass when a test says so, and no test has to wait.
        platform::Clock::setVirtual(true);
        platform::Timers::reset();
        savedVersion_ = GridVale::version;
        savedCore_ = GridVale::coreVersion;
        setPlatform(7, 57);
    }
    void TearDown() override {
        // Drops pending timers first, so that a delayed achievement from this test cannot fire in
        // the next one.
        platform::Timers::reset();
        GC::GameCenter.reset();
        GC::inited = GC::authed = GC::debugging = false;
        GPG::GoogleGames.reset();
        GPG::inited = GPG::authed = false;
        GPG::signingFailCallback = {};
        GridVale::version = savedVersion_;
        GridVale::coreVersion = savedCore_;
        StoreTest::TearDown();
    }
    static void setPlatform(int version, int core) {
        GridVale::version = version;
        GridVale::coreVersion = core;
    }
    // Gives the stored "achs" entry as text. The marker for a missing entry keeps "nothing was
    // ever written" distinct from an empty record.
    static std::string record() {
        const core::Value* v = util::DataStore::get_i().so().data()->find("achs");
        return v ? v->toString() : "<absent>";
    }
    // Game Center signed in, with an empty record.
    std::shared_ptr<FakeGameCenter> signedInGameCenter() {
        setPlatform(1, 50);
        auto gc = std::make_shared<FakeGameCenter>();
        // The steps follow a real session: install the service, ask for authentication, answer it,
        // then answer the load that follows with an empty list. Tests that use this helper start
        // with one authentication and one load already counted.
        GC::init(gc);
        GC::authLocalPlayer();
        gc->localPlayerAuthenticated.dispatch();
        gc->achievementsLoadComplete.dispatch({core::Value(core::makeList())});
        return gc;
    }
    // Moving the clock does not run anything by itself; the timers fire in the update that
    // follows, which is given the new time.
    void runTimersFor(double ms) {
        platform::Clock::advanceMs(ms);
        platform::Timers::update(platform::Clock::nowMs());
    }

    int savedVersion_ = 0, savedCore_ = 0;
};

// Calls the public requests of both adapters and then looks for any trace of them: timers, trace
// or log lines, a stored record, or a file on disk.
TEST_F(AchievementAdaptersTest, OnThisPlatformNothingHappens) {
    EXPECT_FALSE(GPG::get_allowed());
    GPG::init();
    GC::earnAchievement("tut_1");
    GC::earnAchievement("tut_2", 800);
    GC::submitScore("endless", 1200);
    GC::showGlobalLB("assault");
    GC::showAchievements();
    GC::authLocalPlayer();
    GC::syncAchievements();
    GPG::signInPlayer();
    runTimersFor(5000);
    // Holds even though one achievement was requested with a delay of 800 ms, so the platform is
    // checked before a timer is made and not when it fires.
    EXPECT_EQ(platform::Timers::count(), 0u);
    EXPECT_TRUE(traceLines.empty());
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(record(), "<absent>");
    EXPECT_FALSE(std::filesystem::exists(storeFile));
}

TEST_F(AchievementAdaptersTest, SignalsFindListenersByIdentity) {
    ExtSignal signal;
    int calls = 0;
    const core::Callback a = core::Callback::fn([&] { ++calls; });
    const core::Callback b = core::Callback::fn([&] { ++calls; });
    signal.add(a);
    signal.add(core::Callback(a));  // a copy is the same listener
    signal.add(b);
    EXPECT_EQ(signal.numListeners(), 2u);
    // Has the same body as the two registered functions but is a separate callback, so it matches
    // neither of them.
    signal.remove(core::Callback::fn([&] { ++calls; }));  // another function: nothing
    EXPECT_EQ(signal.numListeners(), 2u);
    signal.remove(a);
    signal.dispatch();
    // Two listeners were left after the duplicate was ignored, and one was removed, so a single
    // call remains.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(signal.has(a));
    EXPECT_TRUE(signal.has(b));
}

// Follows one session through success, delay, rejection, a failed load and an exception. The steps
// build on each other: the number of loads and the stored record carry over from one to the next.
TEST_F(AchievementAdaptersTest, GameCenterReportsEachAchievementOnceAndEveryAnswerOnce) {
    auto gc = signedInGameCenter();
    EXPECT_TRUE(GC::get_validSession());
    EXPECT_EQ(gc->auths, 1);
    EXPECT_EQ(gc->loads, 1);
    EXPECT_EQ(gc->listening(), 0u);  // authentication and the load both answered
    // At once, then never again.
    GC::earnAchievement("tut_1");
    EXPECT_EQ(gc->reports, std::vector<std::string>{"tut_1:1:true"});
    // One listener waits for success and one for failure. Either answer must take off both, which
    // the zero after the dispatch confirms.
    EXPECT_EQ(gc->listening(), 2u);
    gc->localPlayerAchievementReported.dispatch();
    EXPECT_EQ(gc->listening(), 0u);
    GC::earnAchievement("tut_1");
    // The delayed form obeys the same rule. The 300 ms run past its 200 ms delay, and still no
    // second report is sent.
    GC::earnAchievement("tut_1", 200);
    runTimersFor(300);
    EXPECT_EQ(gc->reports.size(), 1u);
    // After the delay, once.
    GC::earnAchievement("tut_2", 800);
    // One millisecond short of the delay, so nothing may be sent yet. The next call completes the
    // 800 ms, and the 2000 ms after it show that the timer does not repeat.
    runTimersFor(799);
    EXPECT_EQ(gc->reports.size(), 1u);
    runTimersFor(1);
    runTimersFor(2000);
    EXPECT_EQ(gc->reports, (std::vector<std::string>{"tut_1:1:true", "tut_2:1:true"}));
    // The report has been sent but not yet answered, so the record is written on sending and does
    // not wait for the service to confirm.
    EXPECT_TRUE(StoredData::hasAlreadyEarnedAchievement("tut_2"));
    // A rejected report reloads the list: the record becomes the service's.
    gc->localPlayerAchievementReportFailed.dispatch();
    EXPECT_EQ(gc->loads, 2);
    auto rec = core::makeRecord();
    rec->set("id", core::Value("firstplay_em"));
    rec->set("value", core::Value(100));
    gc->achievementsLoadComplete.dispatch({core::Value(core::makeList({core::Value(rec)}))});
    EXPECT_TRUE(StoredData::hasAlreadyEarnedAchievement("firstplay_em"));
    // The loaded list replaces the record and is not merged into it: "tut_1" was earned locally
    // but is absent from the answer, so it can be earned and reported again.
    EXPECT_FALSE(StoredData::hasAlreadyEarnedAchievement("tut_1"));
    EXPECT_EQ(gc->listening(), 0u);
    // A failed load keeps the record.
    GC::syncAchievements();
    gc->achievementsLoadFailed.dispatch();
    EXPECT_TRUE(StoredData::hasAlreadyEarnedAchievement("firstplay_em"));
    EXPECT_EQ(gc->listening(), 0u);
    // A report that throws is not recorded and asks for the list again.
    gc->throwOnReport = true;
    GC::earnAchievement("tut_3");
    EXPECT_FALSE(StoredData::hasAlreadyEarnedAchievement("tut_3"));
    // The fourth load follows the one at sign-in, the one after the rejected report and the
    // explicit sync.
    EXPECT_EQ(gc->loads, 4);
    EXPECT_EQ(gc->listening(), 2u);  // only the load's two
}

// Board names come from the environment, so both variables are set before the adapter is used and
// removed at the end, to keep them from reaching other tests.
TEST_F(AchievementAdaptersTest, GameCenterBoardsViewsAndUnsignedRequests) {
    setenv("GRIDVALE_GAMECENTER_BOARD_ENDLESS", "board.endless", 1);
    setenv("GRIDVALE_GAMECENTER_BOARD_ASSAULT", "board.assault", 1);
    setPlatform(1, 50);
    auto gc = std::make_shared<FakeGameCenter>();
    GC::init(gc);
    // Not signed in: scores are dropped, views start authentication.
    GC::submitScore("endless", 10);
    GC::showGlobalLB("endless");
    GC::showAchievements();
    EXPECT_TRUE(gc->scoreBoards.empty());
    EXPECT_TRUE(gc->boards.empty());
    // The two views account for one authentication each, while the dropped score starts none.
    EXPECT_EQ(gc->auths, 2);
    gc->localPlayerNotAuthenticated.dispatch();
    // A single refusal clears the listeners of both authentication requests.
    EXPECT_EQ(gc->listening(), 0u);
    // Signed in.
    gc->localPlayerAuthenticated.dispatch();
    GC::authed = true;
    GC::submitScore("endless", 10);
    gc->localPlayerScoreReported.dispatch();
    GC::submitScore("assault", 2.5);
    gc->localPlayerScoreReportFailed.dispatch();
    GC::showGlobalLB("endless");
    GC::showGlobalLB("assault");
    GC::showGlobalLB("");
    GC::showAchievements();
    // Scores are recorded through Value's text form, so 10 appears without a fraction and 2.5
    // keeps it. The failed answer to the second score does not cause another attempt.
    EXPECT_EQ(gc->scoreBoards, (std::vector<std::string>{"board.endless=10", "board.assault=2.5"}));
    EXPECT_EQ(gc->boards, (std::vector<std::string>{"board.endless", "board.assault", "board.assault"}));
    EXPECT_EQ(gc->views, 1);
    unsetenv("GRIDVALE_GAMECENTER_BOARD_ENDLESS");
    unsetenv("GRIDVALE_GAMECENTER_BOARD_ASSAULT");
}

// Game Center is signed in first, so the empty lists below are due to the delegation and not to a
// missing session. The platform is switched afterwards because the helper sets its own.
TEST_F(AchievementAdaptersTest, WherePlayGamesIsAllowedGameCenterPassesItOn) {
    auto gc = signedInGameCenter();
    setPlatform(2, 51);
    ASSERT_TRUE(GPG::get_allowed());
    GC::earnAchievement("tut_1");
    GC::earnAchievement("tut_2", 800);
    GC::submitScore("endless", 5);
    GC::showGlobalLB("endless");
    GC::showAchievements();
    EXPECT_TRUE(gc->reports.empty());
    EXPECT_TRUE(gc->scoreBoards.empty());
    EXPECT_TRUE(gc->boards.empty());
    EXPECT_EQ(gc->views, 0);
    // Play-games keeps the record itself, without a session.
    EXPECT_TRUE(StoredData::hasAlreadyEarnedAchievement("tut_1"));
    // The delay is kept on this path too: the achievement enters the record when its timer fires,
    // not when it is requested.
    EXPECT_FALSE(StoredData::hasAlreadyEarnedAchievement("tut_2"));
    runTimersFor(800);
    EXPECT_TRUE(StoredData::hasAlreadyEarnedAchievement("tut_2"));
}

TEST_F(AchievementAdaptersTest, PlayGamesSignInAndItsFailureNotice) {
    setPlatform(2, 51);
    // Before init, and then without an extension: nothing, and a log line.
    GPG::signInPlayer();
    EXPECT_TRUE(logLines.empty());
    GPG::init();
    GPG::signInPlayer();
    EXPECT_EQ(logLines.size(), 1u);
    auto games = std::make_shared<FakeGames>();
    // The extension is put in place directly, after init has already run without one. The next
    // sign-in finds it, so it is looked up at the time of the call.
    GPG::GoogleGames = std::make_shared<IGooglePlayGames>();
    GPG::GoogleGames->games = games;
    GPG::signInPlayer();
    EXPECT_EQ(games->signIns, 1);
    // A failed sign-in shows the notice over everything (a layer owns it)
    // and tells the caller.
    auto starling = std::make_unique<platform::Starling>();
    Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
    KvAssetsCache::initStarlingAssetManager(1, false);
    KvAssetsCache::starlingAssetManager()->addAsset("intro", kelvar_test::atlas({"misc/signinfail"}, 219, 38),
                                                    platform::AssetManager::AssetType::TextureAtlas);
    // Plays the part of the layer by keeping a shared owner of the notice.
    std::vector<std::shared_ptr<core::Object>> topLayer;
    Oper::evtAlways(this, events::FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED,
                    core::Callback::fn([&](const core::Value& e) {
                        (void)e;
                        // Takes the notice from LiveData and not from the event, so it must be
                        // stored there before its creation is announced. Calling shared_from_this
                        // also requires that a shared_ptr already holds it at that moment.
                        if (core::Object* o = data::LiveData::signinfail_popover.get())
                            topLayer.push_back(o->shared_from_this());
                    }));
    int failures = 0;
    // Set to true beforehand so that the change to false can be seen.
    GPG::authed = true;
    GPG::signingFailCallback = core::Callback::fn([&] { ++failures; });
    GPG::onSignInFailed();
    EXPECT_FALSE(GPG::authed);
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(topLayer.size(), 1u);
    EXPECT_EQ(data::LiveData::signinfail_popover.get(), topLayer[0].get());
    // The next sign-in takes the notice away first.
    GPG::signInPlayer();
    // The list above still owns the notice, so the pointer became null because the sign-in cleared
    // it and not because the object was destroyed.
    EXPECT_EQ(data::LiveData::signinfail_popover.get(), nullptr);
    EXPECT_EQ(games->signIns, 2);
    EXPECT_TRUE(logLines.size() == 1u) << "no other log line (a missing frame would write one)";
    // The listener goes first because it refers to the local list. The notice is then released
    // before the assets and the hub it was made with are torn down.
    Oper::evtRmvAllFromClass(this);
    topLayer.clear();
    KvAssetsCache::Destroy();
    kv::ol::vor::core::KvEvtKingpin::reset();
    Oper::Destroy();
}

}  // namespace
}  // namespace gridvale::ext
