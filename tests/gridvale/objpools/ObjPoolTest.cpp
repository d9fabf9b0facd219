/*
 * Checks the object pool through what it hands out and what it counts. A take through Create
 * builds the pool on first use, draws a free object and passes it the record. dispose puts the
 * object back on top of the free ones, so counter() rises while size() stays. Pool state is static
 * and outlives a test, so the fixture forgets the three test pools before each one. The last two
 * tests leave the token pools and look at a pooled entity and at the sizes the game's pools
 * declare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/Callback.h"
#include "gridvale/entities/EntityFixture.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "gridvale/objpools/ObjPool.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/objpools/display/PLHPNumAnim.h"
#include "gridvale/objpools/display/PLMidGameLootAward.h"
#include "gridvale/objpools/display/PLMovesLeftIndicator.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/objpools/display/PLStrikerTrail.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"
#include "gridvale/objpools/entities/PLEnemy.h"
#include "gridvale/objpools/entities/PLProtectee.h"
#include "gridvale/objpools/entities/PLStriker.h"
#include "gridvale/objpools/entities/PLUnit.h"

namespace {

using core::Value;

// A pooled object that keeps the record it was set up with.
struct Token : core::Object, gridvale::ntrfaces::IPooledObj {
    core::RecordPtr args;
    // Counts only the accepted setups and is not reset when the token goes back.
    int lives = 0;
    bool Create(const core::RecordPtr& a) override {
        // A refusal returns before any field changes, so a refused take leaves neither a record
        // nor a life behind. The null check lets tests pass nullptr as the record.
        if (a && a->get("refuse").asBool()) return false;
        args = a;
        ++lives;
        return true;
    }
    void hit() {}
};

// The pool passes itself to its base, so each pair of sizes is a separate type with its own
// objects and counts.
template <int Max, int Growth>
struct TokenPool : gridvale::objpools::ObjPool<TokenPool<Max, Growth>, Token> {
    static constexpr int MAX_VALUE = Max;
    static constexpr int GROWTH_VALUE = Growth;
};

using Threes = TokenPool<3, 2>;
using Ones = TokenPool<1, 1>;
using Sixes = TokenPool<6, 3>;

class ObjPoolTest : public ::testing::Test {
protected:
    // Without this, present() could still be true from an earlier test, and the counts would start
    // from that test's objects.
    void SetUp() override {
        Threes::Destroy();
        Ones::Destroy();
        Sixes::Destroy();
    }
};

// With sizes 3 and 2: the first take builds 3 and leaves 2 free, two more leave 0, the fourth
// grows the pool to 5 and leaves 1. Returning all four makes 5 free.
template <class Pool>
void firstTakesAndGrowth(int max, int growth) {
    SCOPED_TRACE(max);
    EXPECT_FALSE(Pool::present());
    std::vector<Token*> out{Pool::Create(core::makeRecord())};
    EXPECT_EQ(Pool::size(), static_cast<std::size_t>(max));
    EXPECT_EQ(Pool::counter(), max - 1);
    for (int i = 1; i < max; ++i) out.push_back(Pool::Create(core::makeRecord()));
    EXPECT_EQ(Pool::counter(), 0);
    out.push_back(Pool::Create(core::makeRecord()));  // dry: grows
    EXPECT_EQ(Pool::size(), static_cast<std::size_t>(max + growth));
    EXPECT_EQ(Pool::counter(), growth - 1);
    // A set drops duplicates, so equal sizes prove that no object was handed out twice while still
    // in use.
    EXPECT_EQ(std::set<Token*>(out.begin(), out.end()).size(), out.size());
    for (Token* t : out) Pool::dispose(t);
    EXPECT_EQ(Pool::counter(), static_cast<int>(Pool::size()));
}

TEST_F(ObjPoolTest, TheFirstTakeBuildsThePoolAndADryPoolGrows) {
    firstTakesAndGrowth<Threes>(3, 2);
    firstTakesAndGrowth<Ones>(1, 1);
    firstTakesAndGrowth<Sixes>(6, 3);
}

TEST_F(ObjPoolTest, LastInFirstOut) {
    Token* a = Threes::Create(nullptr);
    Token* b = Threes::Create(nullptr);
    Token* c = Threes::Create(nullptr);
    Threes::dispose(a);
    EXPECT_EQ(Threes::Create(nullptr), a);
    Threes::dispose(a);
    Threes::dispose(b);
    Threes::dispose(c);
    EXPECT_EQ(Threes::Create(nullptr), c);
    EXPECT_EQ(Threes::Create(nullptr), b);
    EXPECT_EQ(Threes::Create(nullptr), a);
}

TEST_F(ObjPoolTest, ObjectsInUseAreListedInTheOrderThePoolBuiltThem) {
    // Whatever the addresses, the listing follows the building, so loops
    // over the objects in use run alike in every run.
    std::vector<Token*> built;
    for (int i = 0; i < 5; ++i) built.push_back(Sixes::Create(nullptr));  // six built, five out
    Sixes::dispose(built[1]);
    Sixes::dispose(built[3]);
    EXPECT_EQ(Sixes::inUse(), (std::vector<Token*>{built[0], built[2], built[4]}));
    Token* again = Sixes::Create(nullptr);  // the last one back, built fourth
    // The fourth object was returned after the second, so it lies on top and is taken first. It
    // then reappears between its neighbours in the listing, not at the end.
    EXPECT_EQ(again, built[3]);
    EXPECT_EQ(Sixes::inUse(), (std::vector<Token*>{built[0], built[2], built[3], built[4]}));
    for (Token* t : Sixes::inUse()) Sixes::dispose(t);
    EXPECT_TRUE(Sixes::inUse().empty());
}

TEST_F(ObjPoolTest, ThePoolBuildsNoMoreThanTheMostEverOut) {
    // Out at once at most 7: 6 + 1 growth of 3 = 9 built.
    std::vector<Token*> out;
    // The number out runs 4, 2, 7, 1, 3, 0. Only the seventh object finds the pool dry; the later
    // takes reuse what came back.
    const int plan[] = {+4, -2, +5, -6, +2, -3};
    for (int step : plan) {
        for (int i = 0; i < step; ++i) out.push_back(Sixes::Create(nullptr));
        for (int i = 0; i < -step; ++i) {
            Sixes::dispose(out.back());
            out.pop_back();
        }
    }
    EXPECT_EQ(Sixes::size(), 9u);
    for (Token* t : out) Sixes::dispose(t);
    EXPECT_EQ(Sixes::counter(), 9);
}

TEST_F(ObjPoolTest, TheObjectGetsTheVeryRecordAndARefusalGivesNothing) {
    auto args = core::makeRecord({{"kind", 3}});
    Token* t = Threes::Create(args);
    EXPECT_EQ(t->args, args);
    EXPECT_EQ(Threes::Create(core::makeRecord({{"refuse", true}})), nullptr);
    EXPECT_EQ(Threes::counter(), 2);  // the refusing object is free again
    // The object that refused is on top again, so this take gets it. A refusal counted as a life
    // would give 2 here.
    EXPECT_EQ(Threes::Create(nullptr)->lives, 1);
}

TEST_F(ObjPoolTest, GoingBackEndsTheLife) {
    Token* t = Threes::Create(nullptr);
    core::Callback cb = core::Callback::method(t, &Token::hit);
    core::WeakRef<Token> ref(t);
    Threes::dispose(t);
    // The token's memory stays with the pool, so callbacks and weak references must be ended by
    // the return itself, not by a destructor.
    EXPECT_FALSE(cb.alive());
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Threes::isFree(t));
}

TEST_F(ObjPoolTest, AForgottenPoolIsBuiltAgainAndTakesBackWhatWasOut) {
    Token* out = Threes::Create(nullptr);
    Threes::Destroy();
    EXPECT_FALSE(Threes::present());
    Token* fresh = Threes::Create(nullptr);
    EXPECT_NE(fresh, out);
    // Three new objects were built and one is out. The old one is not counted until it is
    // returned, and then it is the next to be taken.
    EXPECT_EQ(Threes::counter(), 2);
    Threes::dispose(out);
    EXPECT_EQ(Threes::Create(nullptr), out);
}

TEST_F(ObjPoolTest, AnObjectItDidNotBuildNeverJoins) {
    Token stranger;
    core::Callback cb = core::Callback::method(&stranger, &Token::hit);
    Threes::Create(nullptr);
    // The stranger lives on the stack, so a pool that kept it would later hand out a dangling
    // pointer. Its callbacks end all the same.
    Threes::dispose(&stranger);
    EXPECT_FALSE(cb.alive());
    EXPECT_EQ(Threes::counter(), 2);
}

TEST_F(ObjPoolTest, GoingBackTwiceIsImpossible) {
    Token* t = Threes::Create(nullptr);
    Threes::dispose(t);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a debug build the second return runs in a child process and must die with a message
    // containing "twice". With NDEBUG it runs right here, so the count below shows that it added
    // nothing.
    EXPECT_DEBUG_DEATH(Threes::dispose(t), "twice");
#ifdef NDEBUG
    EXPECT_EQ(Threes::counter(), 3);
#endif
}

// An entity goes back through its own Destroy, once per life.
class PooledEntity : public entitytest::EntityTest {};

TEST_F(PooledEntity, DestroyTwiceReleasesOnce) {
    entitytest::Seen* e = seen();
    // Read while the entity is out, so one release gives exactly one more. The refused take at the
    // end must leave the same number.
    const int free = entitytest::PLSeen::counter();
    e->Destroy();
    e->Destroy();
    EXPECT_EQ(entitytest::PLSeen::counter(), free + 1);
    EXPECT_TRUE(entitytest::PLSeen::isFree(e));
    EXPECT_EQ(seen(core::makeRecord({{"refuse", true}})), nullptr);
    EXPECT_EQ(entitytest::PLSeen::counter(), free + 1);
}

}  // namespace

// The game's pools: how many objects the first take builds and how many a
// dry pool adds.
TEST(GamePools, EachPoolStartsAndGrowsByItsOwnSizes) {
    namespace pe = gridvale::objpools::entities;
    namespace pd = gridvale::objpools::display;
    // Each row pairs a pool's declared sizes with the expected ones; the name only labels a
    // failure. A change to a pool's sizes needs its row changed too.
    const struct {
        const char* pool;
        int first, growth;
        int expectedFirst, expectedGrowth;
    } cases[] = {
        {"PLUnit", pe::PLUnit::MAX_VALUE, pe::PLUnit::GROWTH_VALUE, 3, 2},
        {"PLEnemy", pe::PLEnemy::MAX_VALUE, pe::PLEnemy::GROWTH_VALUE, 3, 2},
        {"PLStriker", pe::PLStriker::MAX_VALUE, pe::PLStriker::GROWTH_VALUE, 3, 2},
        {"PLProtectee", pe::PLProtectee::MAX_VALUE, pe::PLProtectee::GROWTH_VALUE, 1, 1},
        {"PLHPNumAnim", pd::PLHPNumAnim::MAX_VALUE, pd::PLHPNumAnim::GROWTH_VALUE, 3, 2},
        {"PLMovesLeftIndicator", pd::PLMovesLeftIndicator::MAX_VALUE, pd::PLMovesLeftIndicator::GROWTH_VALUE, 3, 2},
        {"PLMidGameLootAward", pd::PLMidGameLootAward::MAX_VALUE, pd::PLMidGameLootAward::GROWTH_VALUE, 1, 1},
        {"PLStrikerTrail", pd::PLStrikerTrail::MAX_VALUE, pd::PLStrikerTrail::GROWTH_VALUE, 3, 2},
        {"PLTurnNumDisplay", pd::PLTurnNumDisplay::MAX_VALUE, pd::PLTurnNumDisplay::GROWTH_VALUE, 6, 3},
        {"PLStatusAnim", pd::PLStatusAnim::MAX_VALUE, pd::PLStatusAnim::GROWTH_VALUE, 3, 2},
        {"PLGlbTrnNumAnim", pd::PLGlbTrnNumAnim::MAX_VALUE, pd::PLGlbTrnNumAnim::GROWTH_VALUE, 3, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.first, c.expectedFirst) << c.pool;
        EXPECT_EQ(c.growth, c.expectedGrowth) << c.pool;
    }
}
