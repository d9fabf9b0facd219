// The flying "+n": its pop-in strength by amount and mode, its flight and
// shrink, where it flies, what it lands where, and how the level's capture,
// restore and reset treat the numbers still in flight.

#include <gtest/gtest.h>

#include "gridvale/display/BoardFixture.h"
#include "gridvale/display/indicative/GlbTrnNumAnim.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "platform/animation/Transitions.h"

namespace boardtest {
namespace {

using gridvale::display::indicative::GlbTrnNumAnim;
using gridvale::objpools::display::PLGlbTrnNumAnim;

// The modes decide a number's frames, pop-in, target and the counter it lands in. enter() turns
// one into LiveData state, fly() takes a number from the pool, and wait() carries it through
// pop-in, flight and shrink to its landing, where it leaves the active list and returns to the
// pool. The mode has to be entered before fly(), and the returned pointer belongs to the pool
// throughout.
enum class Mode { Normal, Endless, Exaggerated, Shadow, Assault };

class GlbTrnNumAnimTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // During play a number counts when it lands; with this flag off, one that lands by itself
        // adds nothing.
        LiveData::in_active_play = true;
    }
    // Writes all three flags and the level each time, so that nothing of the previous case's mode
    // remains. The shadow mode has no flag here: it follows from the level number, 301.
    static void enter(Mode mode) {
        LiveData::endless_mode = mode == Mode::Endless;
        LiveData::assault_mode = mode == Mode::Assault;
        LiveData::tutorial_exaddurated_glbtrnnumanim = mode == Mode::Exaggerated;
        LiveData::current_level = mode == Mode::Shadow ? 301 : 1;
    }
    static GlbTrnNumAnim* fly(int amnt, double x = 100, double y = 300) {
        return PLGlbTrnNumAnim::Create(core::makeRecord({{"x", x}, {"y", y}, {"amnt", amnt}}));
    }
    // Compares by identity, since several numbers may carry the same amount.
    static bool listed(const GlbTrnNumAnim* n) {
        for (const auto& v : *LiveData::activeGlbTrnNumAnims)
            if (v.asObject() == n) return true;
        return false;
    }
    // The expected pop-in time. Exaggerated and shadow numbers take the longest whatever their
    // amount. Endless mode matches exact amounts, so one not named, such as 7, gets 1300 ms, while
    // the other modes use bands with upper limits 5, 8, 11 and 14.
    static int popMs(Mode mode, int amnt) {
        if (mode == Mode::Exaggerated || mode == Mode::Shadow) return 1300;
        if (mode == Mode::Endless) return amnt == 10 ? 500 : amnt == 100 ? 600 : amnt == 500 ? 750 : amnt == 2000 ? 900 : 1300;
        return amnt <= 5 ? 500 : amnt <= 8 ? 600 : amnt <= 11 ? 750 : amnt <= 14 ? 900 : 1300;
    }
};

TEST_F(GlbTrnNumAnimTest, PopsInWithTheStrengthOfItsAmount) {
    const struct {
        Mode mode;
        int amnt;
        const char* curve;
        int ms;
        const char* frame;
    } cases[] = {
        {Mode::Normal, 5, "easeOutElasticP1", 500, "ui/nums/pluses/5"},
        {Mode::Normal, 6, "easeOutElasticP2", 600, "ui/nums/pluses/6"},
        {Mode::Normal, 8, "easeOutElasticP2", 600, "ui/nums/pluses/8"},
        {Mode::Normal, 9, "easeOutElasticP3", 750, "ui/nums/pluses/9"},
        {Mode::Normal, 14, "easeOutElasticP4", 900, "ui/nums/pluses/14"},
        {Mode::Normal, 15, "easeOutElasticP4", 1300, "ui/nums/pluses/15"},
        {Mode::Endless, 10, "easeOutElasticP1", 500, "ui/nums/empluses/10"},
        {Mode::Endless, 100, "easeOutElasticP2", 600, "ui/nums/empluses/100"},
        {Mode::Endless, 500, "easeOutElasticP3", 750, "ui/nums/empluses/500"},
        {Mode::Endless, 2000, "easeOutElasticP4", 900, "ui/nums/empluses/2000"},
        {Mode::Endless, 10000, "easeOutElasticP4", 1300, "ui/nums/empluses/10000"},
        {Mode::Exaggerated, 1, "easeOutElasticP4", 1300, "ui/nums/pluses/1"},
        {Mode::Shadow, 1, "easeOutElasticP4", 1300, "ui/nums/exppluses/1"},
    };
    // The normal cases sit on the edges of the bands, such as 5 and 6 or 8 and 9. The two
    // strongest steps share one curve and differ in duration alone, 900 against 1300 ms.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frame));
        enter(c.mode);
        GlbTrnNumAnim* n = fly(c.amnt);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(contains(*ovrallgame, n));
        EXPECT_EQ(n->texture(), frameOf(c.frame));
        EXPECT_EQ(n->x(), 100);
        // It starts 20 above the given y of 300.
        EXPECT_EQ(n->y(), 280);
        EXPECT_DOUBLE_EQ(n->scaleX(), 0.05);
        EXPECT_DOUBLE_EQ(n->alpha(), 0.9);
        wait(c.ms / 2);
        // Scale runs from 0.05 to 1, so the curve's value is stretched over the remaining 0.95. An
        // elastic curve may overshoot, which is why the exact value is compared and not a range.
        const double expected = 0.05 + 0.95 * platform::Transitions::get(c.curve)(0.5);
        EXPECT_NEAR(n->scaleX(), expected, 1e-9);
        EXPECT_NEAR(n->scaleY(), expected, 1e-9);
        // Adds the rest after the integer division, so the two waits sum to the full duration even
        // for an odd one.
        wait(c.ms - c.ms / 2);
        EXPECT_DOUBLE_EQ(n->scaleX(), 1);
        EXPECT_EQ(n->x(), 100);  // the flight starts now
        n->Destroy();
        EXPECT_FALSE(contains(*ovrallgame, n));
    }
}

TEST_F(GlbTrnNumAnimTest, FliesToItsMeterShrinksAndLands) {
    const struct {
        const char* name;
        Mode mode;
        int version;
        int atoms;
        int flyMs, shrinkMs;
        int x, y;
    } cases[] = {
        {"no turn banked", Mode::Normal, -1, 0, 300, 300, 108, 460},
        {"two turns banked", Mode::Normal, -1, 40, 300, 300, 160, 460},
        {"five turns count as four", Mode::Normal, -1, 100, 300, 300, 212, 460},
        {"assault mode", Mode::Assault, -1, 100, 300, 300, 182, 460},
        {"endless mode", Mode::Endless, -1, 0, 300, 300, 136, 460},
        {"shadow level", Mode::Shadow, -1, 0, 660, 220, 200, 460},
        {"exaggerated tutorial", Mode::Exaggerated, -1, 0, 900, 900, 108, 460},
        {"layout 21", Mode::Normal, 21, 0, 300, 300, 108, 485},
        {"layout 22", Mode::Normal, 22, 0, 300, 300, 108, 485},
        {"layout 22 on a shadow level", Mode::Shadow, 22, 0, 660, 220, 200, 482},
    };
    // In normal mode the target moves 26 to the right for each banked turn of 20 atoms, up to
    // four: 40 atoms give 108 + 2 x 26 = 160, and 100 atoms give 108 + 4 x 26 = 212. Assault and
    // shadow cases have targets of their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.mode);
        GridVale::specificVersion = c.version;
        LiveData::mTurnatoms = c.atoms;
        // 10 is an amount that endless mode knows by name, with a pop-in of 500 ms.
        const int amnt = c.mode == Mode::Endless ? 10 : 3;
        GlbTrnNumAnim* n = fly(amnt);
        EXPECT_EQ(n->get_targ_x(), c.x);
        EXPECT_EQ(n->get_targ_y(), c.y);
        // One millisecond before arrival. For a normal 3 that is 500 + 300 - 1 = 799 ms.
        wait(popMs(c.mode, amnt) + c.flyMs - 1);
        EXPECT_NE(n->x(), c.x);
        wait(1);
        EXPECT_EQ(n->x(), c.x);
        EXPECT_EQ(n->y(), c.y);
        EXPECT_DOUBLE_EQ(n->scaleX(), 1);
        wait(c.shrinkMs - 1);
        // Until the shrink is over the number is still listed and still owes its amount, so it
        // keeps counting as in flight.
        EXPECT_TRUE(listed(n));
        EXPECT_EQ(n->get_toScore(), amnt);
        wait(1);
        EXPECT_FALSE(listed(n));
        EXPECT_TRUE(PLGlbTrnNumAnim::isFree(n));
        EXPECT_FALSE(contains(*ovrallgame, n));
    }
}

// What lands where: atoms in the gauge (capped), points in the score, line
// actions in their count with a sound; nothing once play has stopped; and
// the restore's landing, which lands whatever the play state, silently.
TEST_F(GlbTrnNumAnimTest, LandsItsAmountWhereItsModeCountsIt) {
    const struct {
        const char* name;
        Mode mode;
        bool activePlay;
        bool byRestore;
        int atoms, score, lineActs;
        const char* sound;
    } cases[] = {
        {"atoms", Mode::Normal, true, false, 97, 0, 0, ""},
        {"points", Mode::Endless, true, false, 90, 7, 0, ""},
        {"line actions", Mode::Shadow, true, false, 90, 0, 7, "common_pluslineact"},
        {"atoms after play", Mode::Normal, false, false, 90, 0, 0, ""},
        {"line actions after play", Mode::Shadow, false, false, 90, 0, 0, ""},
        {"restored atoms", Mode::Normal, false, true, 97, 0, 0, ""},
        {"restored points", Mode::Endless, false, true, 90, 7, 0, ""},
        {"restored line actions", Mode::Shadow, true, true, 90, 0, 7, ""},
    };
    // The gauge starts at 90, so 7 atoms landing in it read 97 and an untouched gauge reads 90.
    // Each case checks all three counters, which also shows that the amount did not land in a
    // second place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.mode);
        LiveData::mTurnatoms = 90;
        LiveData::mHighScore_1 = LiveData::mHighScore_2 = LiveData::mHighScore_3 = 0;
        LiveData::mCurrLineActsNum = 0;
        GlbTrnNumAnim* n = fly(7);
        // Cleared after the launch, so that just the sound of the landing is compared.
        sounds.clear();
        // Changed after the number has been launched: what matters is the state when it lands.
        LiveData::in_active_play = c.activePlay;
        // finalizeThenDestroy() lands the amount on the spot. The other branch waits longer than
        // the slowest path, the shadow one with 1300 + 660 + 220 = 2180 ms.
        if (c.byRestore) n->finalizeThenDestroy();
        else wait(3000);
        EXPECT_TRUE(PLGlbTrnNumAnim::isFree(n));
        EXPECT_EQ(LiveData::get_turnatoms(), c.atoms);
        EXPECT_EQ(LiveData::get_highscore(), c.score);
        EXPECT_EQ(LiveData::get_currLineActsNum(), c.lineActs);
        EXPECT_EQ(sounds, c.sound[0] ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        LiveData::in_active_play = true;
    }
    // The gauge stays capped.
    enter(Mode::Normal);
    LiveData::mTurnatoms = 98;
    fly(5);
    // The whole run of a normal 5 takes 500 + 300 + 300 = 1100 ms. It then lands 98 + 5 = 103,
    // held at 100.
    wait(2000);
    EXPECT_EQ(LiveData::get_turnatoms(), 100);
}

TEST_F(GlbTrnNumAnimTest, NumbersInFlightStillCountForTheLevel) {
    enter(Mode::Normal);
    LiveData::mTurnatoms = 20;
    GlbTrnNumAnim* three = fly(3);
    GlbTrnNumAnim* five = fly(5);
    wait(100);
    // What a capture of the level stores: the gauge plus the numbers in flight.
    EXPECT_EQ(LiveData::get_turnatoms() + GlbTrnNumAnim::scoreInFlight(), 28);
    three->Destroy();
    // Destroy clears the amount, so a number that has been taken away no longer adds to the sum in
    // flight.
    EXPECT_EQ(three->get_toScore(), 0);
    EXPECT_EQ(GlbTrnNumAnim::scoreInFlight(), 5);
    (void)five;
}

TEST_F(GlbTrnNumAnimTest, TheLevelResetDestroysNumbersInMidFlightWithoutLanding) {
    enter(Mode::Normal);
    GlbTrnNumAnim* a = fly(4);
    GlbTrnNumAnim* b = fly(6);
    // The 4 pops in for 500 ms and the 6 for 600 ms, and each then flies for 300 ms, so neither
    // has landed by now.
    wait(700);  // a is flying, b still popping in
    LiveData::perlv_reset();
    EXPECT_TRUE(LiveData::activeGlbTrnNumAnims->empty());
    EXPECT_TRUE(PLGlbTrnNumAnim::isFree(a));
    EXPECT_TRUE(PLGlbTrnNumAnim::isFree(b));
    EXPECT_EQ(ovrallgame->numChildren(), 0);
    // Play is switched on again so that a landing left running by the reset would be counted, and
    // the long wait gives it time to happen. A gauge of 0 proves that none did.
    LiveData::in_active_play = true;
    wait(3000);
    EXPECT_EQ(LiveData::get_turnatoms(), 0);
    // A second Destroy in the same life only makes sure it is not listed.
    a->Destroy();
    EXPECT_TRUE(LiveData::activeGlbTrnNumAnims->empty());
}

}  // namespace
}  // namespace boardtest
