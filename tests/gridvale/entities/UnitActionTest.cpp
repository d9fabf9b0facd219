/*
 * Drives a unit's action from target choice to the single report that it is over. A test sets out
 * foes and a unit, calls procAction, moves the clock past the frame where the striker leaves, then
 * takes the striker's completion callback and calls it as the strike's report. Half a second later
 * a move is used up; a unit with moves left ends its action there, while one on its last move
 * first gives way to an obstacle. The fixture's ended counter, the recorded sounds and events, and
 * the flags in LiveData and Oper are shared state, so several tests clear or restore them between
 * steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/ContentCatalogues.h"
#include "gridvale/display/indicative/MovesLeftIndicator.h"
#include "gridvale/entities/UnitBoard.h"
#include "gridvale/entities/ActionFixture.h"
#include "gridvale/events/UICmdEvt.h"

namespace entitytest {
namespace {

using gridvale::data::ActionTypes;
using gridvale::data::UnitActionsData;
using gridvale::events::UICmdEvt;

class UnitAction : public ActionTest {};

// --- Target choice -------------------------------------------------------------

struct FoeSpec {
    int kind;
    int hp;
    bool targetable;
    bool seen;  // visible to the seers of hidden casters
    bool charged;
    // Zero means not chosen yet, and a choice takes one off: an action turns -3 into -4. Negative
    // values therefore mark a foe that has been targeted already.
    int chosen;  // randomChoiceIndex
    // A foe can be placed without being targetable. Such a foe is the fallback that
    // getRandomTarget(true) accepts and plain getRandomTarget() does not.
    bool placed;
};

// The expected values are positions in foes, which are made in the order listed. A row must leave
// one right answer per call, since the test does not script the random source.
struct TargetCase {
    const char* name;
    int unitKind;
    std::vector<FoeSpec> foes;
    int untargeted;      // index of getRandomUntargetedTarget's pick, -1: none
    int any;             // getRandomTarget
    int anyOrDead;       // getRandomTarget(true)
};

// In the first row the foe with hp 9 has been chosen before, so the untargeted pick passes it over
// and takes hp 7 at index 2, while the other two calls take hp 9 at index 1. In the third row kind
// 12 is the highest but is not charged, so the charged kind 9 beats the charged kind 5.
const TargetCase kTargetCases[] = {
    {"the strongest not yet chosen, then the strongest", UnitsData::MNT,
     {{1, 5, true, false, false, 0, true}, {2, 9, true, false, false, -1, true}, {3, 7, true, false, false, 0, true}},
     2, 1, 1},
    {"the strongest with everyone chosen: none untargeted", UnitsData::MNT,
     {{1, 5, true, false, false, -1, true}, {2, 9, true, false, false, -2, true}}, -1, 1, 1},
    {"a charged enemy of the highest kind", UnitsData::MSK,
     {{5, 5, true, false, true, 0, true}, {12, 5, true, false, false, 0, true}, {9, 5, true, false, true, 0, true}},
     2, 2, 2},
    {"no charged enemy: any targetable one", UnitsData::MSK,
     {{5, 5, false, false, true, 0, false}, {12, 5, true, false, false, 0, true}}, 1, 1, 1},
    {"hidden casters for the seer, whatever is targetable", UnitsData::FBI,
     {{5, 5, true, false, false, 0, true}, {6, 5, false, true, false, 0, false}}, 1, 1, 1},
    {"the seer ignores the dead", UnitsData::FBI, {{5, 5, false, false, false, 0, true}}, -1, -1, -1},
    {"others: the targetable, or a placed one when allowed", UnitsData::WZD,
     {{5, 5, false, false, false, 0, true}, {6, 5, false, true, false, 0, false}}, -1, -1, 0},
    {"a chosen enemy only for any target", UnitsData::WZD, {{5, 5, true, false, false, -1, true}}, -1, 0, 0},
};

// WithParamInterface adds the table row to a fixture that already is a gtest test; TestWithParam
// would bring in a second ::testing::Test base.
class TargetChoice : public UnitAction, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetChoice, PicksByTheUnitsKind) {
    const TargetCase& c = GetParam();
    std::vector<Foe*> foes;
    for (const FoeSpec& f : c.foes)
        foes.push_back(foe({{"kind", f.kind},
                            {"hp", f.hp},
                            {"targetable", f.targetable},
                            {"seen", f.seen},
                            {"charged", f.charged},
                            {"chosen", f.chosen},
                            {"placed", f.placed}}));
    Unit* u = make(c.unitKind, 2, 3);
    // Turns the returned pointer back into a position in foes, the form the table uses. A null
    // answer matches no foe and leaves -1.
    auto expect = [&foes](int index, gridvale::ntrfaces::ITargetable* got) {
        int at = -1;
        for (std::size_t i = 0; i < foes.size(); ++i)
            if (got == static_cast<gridvale::ntrfaces::ITargetable*>(foes[i])) at = static_cast<int>(i);
        EXPECT_EQ(at, index) << (got ? "a target that is no foe" : "");
        if (!got) {
            EXPECT_EQ(index, -1);
        }
    };
    expect(c.untargeted, u->getRandomUntargetedTarget());
    expect(c.any, u->getRandomTarget());
    expect(c.anyOrDead, u->getRandomTarget(true));
}

// Parameter names may hold just letters, digits and underscores and must be unique, so the
// description goes through caseName. Two descriptions that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Kinds, TargetChoice, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return caseName(info.param.name); });

// The mountie would take hp 9 by its own rule, so getting the foe with hp 2 shows that the
// preference overrides strength. It works among foes that already match, and does not make an
// untargetable one eligible.
TEST_F(UnitAction, ThePreferredEnemyWinsAmongTheMatches) {
    Foe* strong = foe({{"hp", 9}});
    Foe* weak = foe({{"hp", 2}});
    Foe* hidden = foe({{"targetable", false}});
    Unit* mountie = make(UnitsData::MNT, 0, 0);
    Oper::q_pref = core::WeakRef<core::Object>(weak);
    EXPECT_EQ(mountie->getRandomTarget(), weak);
    Oper::q_pref = core::WeakRef<core::Object>(hidden);  // not a match: no effect
    EXPECT_EQ(mountie->getRandomTarget(), strong);
    // The preference is shared by the whole process, so it is cleared before another test chooses
    // targets.
    Oper::q_pref.reset();
}

// --- One action, end to end ------------------------------------------------------

TEST_F(UnitAction, AnActionRunsFromTheProcFrameToOneEndAndUsesAMove) {
    listen({UICmdEvt::DISALLOW_UNDO});
    Foe* target = foe({{"tileX", 3}});
    Unit* u = make(UnitsData::SOR, 1, 4);  // two moves
    ASSERT_EQ(u->movesLeft, 2);
    // The unit stands in column 1 and the foe in column 3, so it has to turn right. Starting it
    // mirrored makes the later facing check prove that the action turned it.
    u->anim()->faceLeft();
    // Drops whatever creation recorded, so the exact comparison below sees the action's own sound.
    sounds.clear();
    u->procAction(nullptr);
    EXPECT_EQ(heardTypes(), std::vector<std::string>{UICmdEvt::DISALLOW_UNDO});
    EXPECT_EQ(u->currActionTarget(), target);
    // Being picked took one off the foe's index, the mark that getRandomUntargetedTarget reads to
    // pass over foes already aimed at.
    EXPECT_EQ(target->randomChoiceIndex, -1);
    EXPECT_FALSE(u->get_facingRight());  // toward the target, not mirrored
    EXPECT_EQ(sounds, std::vector<std::string>{"units_SOR_pre_action"});
    EXPECT_EQ(u->anim()->animId(), u->genSelfId());
    EXPECT_EQ(u->anim()->animMode(), gridvale::display::core::AnimatedEntityDisplay::AnimMode::Playing);

    const int ms = procMs(u);
    // Brackets the launch: 10 ms before the frame nothing has left, and 10 ms after it the striker
    // exists.
    advance(ms - 10);
    EXPECT_EQ(launched(), nullptr);
    advance(20);
    AStriker* s = launched();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, u->get_actionStrikerKind());
    EXPECT_EQ(s->get_target(), target);
    EXPECT_EQ(s->get_issuer(), u);
    // This kind has no pre-rolled hits and is not one of the specially marked kinds, so the
    // striker carries neither an accuracy change nor an origin flag.
    EXPECT_EQ(s->addedInaccuracyP, 0);
    EXPECT_FALSE(s->originalCMP || s->originalFBI || s->originalMNT || s->originalRCK || s->originalPlague);
    EXPECT_TRUE(static_cast<bool>(s->onDone));

    core::Callback done = takeCompletion();
    done(false);
    // Brackets the pause after the report: at 490 ms the action is still running, at 510 ms it has
    // ended, which places the end at about 500 ms.
    advance(490);
    EXPECT_EQ(ended, 0);
    advance(20);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(u->movesLeft, 1);
    ASSERT_TRUE(u->anim()->movesLeft());
    EXPECT_EQ(u->anim()->movesLeft()->frameName(), gridvale::display::indicative::MovesLeftIndicator::frameFor(2, 1));
    EXPECT_FALSE(u->get_facingRight());  // column 1 looks toward the middle, not mirrored
    EXPECT_FALSE(u->actionRunning());
    // A further second would let a leftover timer fire, so an unchanged count shows that the end
    // came once.
    advance(1000);
    EXPECT_EQ(ended, 1);
}

// Checks fall at 500, 560 and 860 ms after the report. By the first the unit is out of play with
// its dust shown, by the second it is gone and the obstacle stands, and by the third the action
// has ended. The end waits for the replacement, so the turn cannot go on with an empty tile.
TEST_F(UnitAction, TheLastMoveReplacesTheUnitByAnObstacle) {
    foe();
    Unit* u = make(UnitsData::WZD, 4, 2);  // one move
    // The unit goes back to its pool during this test, so its disappearance is read through a weak
    // reference and not through u.
    const core::WeakRef<Unit> life(u);
    u->procAction(nullptr);
    strikeAndReport(u);
    advance(500);
    EXPECT_TRUE(u->decommissioned);
    EXPECT_EQ(effects, std::vector<std::string>{"effects/DUST/"});
    EXPECT_EQ(ended, 0);
    advance(60);
    EXPECT_EQ(life.get(), nullptr);
    Unit* obstacle = nullptr;
    // The pool may hand the same object out again, so the obstacle is found by its tile and not by
    // comparing pointers.
    for (Unit* other : PLUnit::inUse())
        if (other->occupyingX == 4 && other->occupyingY == 2) obstacle = other;
    ASSERT_NE(obstacle, nullptr);
    EXPECT_TRUE(obstacle->get_isObstacle());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "common_toobst"), sounds.end());
    EXPECT_EQ(ended, 0);
    advance(300);
    EXPECT_EQ(ended, 1);
}

// With level_over set, using the last move starts no replacement. The end comes within 510 ms
// instead of after the obstacle's extra 350 ms, and the unit stays with zero moves.
TEST_F(UnitAction, WithTheLevelOverTheLastMoveLeavesTheUnit) {
    foe();
    Unit* u = make(UnitsData::WZD, 4, 2);
    LiveData::level_over = true;
    u->procAction(nullptr);
    strikeAndReport(u);
    advance(510);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(u->movesLeft, 0);
    EXPECT_TRUE(u->live() && !u->decommissioned);
    LiveData::level_over = false;
}

TEST_F(UnitAction, WithNoTargetTheActionEndsAtOnceAndCostsNothing) {
    listen({UICmdEvt::DISALLOW_UNDO});
    std::vector<std::string> lines;
    // Tracing is off by default in these tests. It is switched on here because the two messages
    // show which branch ran: first the search for a living target, then the fallback to a dead
    // one.
    Oper::noTrace = false;
    Oper::registerOutput([&lines](const std::string& l) { lines.push_back(l); });
    Unit* u = make(UnitsData::SOR, 1, 1);
    sounds.clear();
    u->procAction(nullptr);
    // The output callback holds a reference to the local vector, so it is unhooked before the
    // vector goes out of scope.
    Oper::registerOutput(nullptr);
    Oper::noTrace = true;
    // No time has been advanced, so the end came inside procAction itself. The undo event is still
    // sent, but no move is spent and the proc animation does not start.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(heardTypes(), std::vector<std::string>{UICmdEvt::DISALLOW_UNDO});
    EXPECT_EQ(u->movesLeft, 2);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(u->anim()->animMode() != gridvale::display::core::AnimatedEntityDisplay::AnimMode::Playing);
    auto has = [&lines](const char* text) {
        return std::any_of(lines.begin(), lines.end(), [text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("no alive targets, trying for dead one.."));
    EXPECT_TRUE(has("NOPE - Could not attack, no targets"));
    advance(1000);
    EXPECT_EQ(ended, 1);
}

// Here the second search succeeds: no foe is targetable, so the action falls back to the placed
// one and launches as usual.
TEST_F(UnitAction, OnlyAPlacedEnemyLeftIsStillAttacked) {
    Foe* corpse = foe({{"targetable", false}});
    Unit* u = make(UnitsData::SOR, 1, 1);
    u->procAction(nullptr);
    advance(procMs(u) + 10);
    ASSERT_NE(launched(), nullptr);
    EXPECT_EQ(launched()->get_target(), corpse);
}

// The foe with hp 20 is what the mountie would pick by itself. Passing a target skips the choice
// and its targetable test, yet the target is still counted as chosen, from -3 to -4.
TEST_F(UnitAction, AGivenTargetIsUsedAsItIs) {
    foe({{"hp", 20}});
    Foe* given = foe({{"targetable", false}, {"chosen", -3}});
    Unit* mountie = make(UnitsData::MNT, 2, 2);
    mountie->procAction(given);
    EXPECT_EQ(given->randomChoiceIndex, -4);
    advance(procMs(mountie) + 10);
    ASSERT_NE(launched(), nullptr);
    EXPECT_EQ(launched()->get_target(), given);
    EXPECT_TRUE(launched()->originalMNT);
}

// --- The striker's record ----------------------------------------------------------

TEST_F(UnitAction, TheSpecialKindsMarkTheirStrikers) {
    struct Case {
        int kind;
        // A pointer to member lets one loop read a different flag for each kind.
        bool AStriker::*flag;
    };
    for (const Case c : {Case{UnitsData::CMP, &AStriker::originalCMP}, Case{UnitsData::FBI, &AStriker::originalFBI},
                         Case{UnitsData::MNT, &AStriker::originalMNT}, Case{UnitsData::RCK, &AStriker::originalRCK},
                         Case{UnitsData::PLG, &AStriker::originalPlague}}) {
        Foe* f = foe();
        Unit* u = make(c.kind, 0, 0);
        // Launches directly, without the proc animation, so no clock has to move before the
        // striker can be examined.
        u->procActionStriker(f);
        AStriker* s = launched();
        ASSERT_NE(s, nullptr) << c.kind;
        EXPECT_TRUE(s->*c.flag) << c.kind;
        // Adding the flags as integers catches a kind that sets its own flag and another one as
        // well.
        const int flags = s->originalCMP + s->originalFBI + s->originalMNT + s->originalRCK + s->originalPlague;
        EXPECT_EQ(flags, 1) << c.kind;
        EXPECT_EQ(s->kind, UnitActionsData::grab(c.kind, "striker").asInt());
        // Clears the striker so that launched() in the next round finds the new one.
        putStrikersAway();
        u->Destroy();
        f->Destroy();
    }
}

TEST_F(UnitAction, PreRolledHitsMakeSureHitsAndMisses) {
    struct Case {
        int kind;
        std::vector<bool> hits;
        // A true entry gives -100 and a false one 100. The fifth strike has no entry left and
        // counts as a miss: the list does not wrap, for the magician's begins with true and yet
        // 100 is expected.
        std::vector<int> inaccuracy;  // over five strikes
    };
    for (const Case& c : {Case{UnitsData::MGI, {true, false, true, false}, {-100, 100, -100, 100, 100}},
                          Case{UnitsData::SCI, {false, true, true, true}, {100, -100, -100, -100, 100}}}) {
        Foe* f = foe();
        Unit* u = make(c.kind, 3, 3);
        core::ListPtr hits = core::makeList({c.hits[0], c.hits[1], c.hits[2], c.hits[3]});
        (c.kind == UnitsData::MGI ? u->mgiData_hits : u->sciData_hits) = hits;
        for (int expected : c.inaccuracy) {
            u->procActionStriker(f);
            ASSERT_NE(launched(), nullptr);
            EXPECT_EQ(launched()->addedInaccuracyP, expected) << c.kind;
            putStrikersAway();
        }
        // The position moves on with each strike even past the four entries, so five strikes leave
        // it at 5.
        EXPECT_EQ(c.kind == UnitsData::MGI ? u->mgiData_hitItr : u->sciData_hitItr, 5);
        u->Destroy();
        f->Destroy();
    }
    // As set up, a magician hits exactly twice in four, a scientist three times.
    for (int round = 0; round < 8; ++round) {
        // Repeated so that a count varying from one roll to the next would have eight chances to
        // show.
        Unit* mgi = make(UnitsData::MGI, 0, 0);
        Unit* sci = make(UnitsData::SCI, 1, 0);
        auto count = [](const core::ListPtr& hits) {
            return static_cast<int>(std::count_if(hits->begin(), hits->end(), [](const Value& v) { return v.asBool(); }));
        };
        EXPECT_EQ(count(mgi->mgiData_hits), 2);
        EXPECT_EQ(count(sci->sciData_hits), 3);
        mgi->Destroy();
        sci->Destroy();
    }
}

// --- Action types ---------------------------------------------------------------------

TEST_F(UnitAction, EachActionTypeAimsAsItSaysAndOthersAreRefused) {
    struct Case {
        int type;
        bool self;
        bool refused;
    };
    const int kind = UnitsData::SOR;
    // This is the live row of the content table, so a change to it reaches both the unit's action
    // and the start-up check. The real type is kept to be put back after the loop.
    const core::RecordPtr row = UnitActionsData::UnitActionsDataShim().record(kind);
    ASSERT_NE(row, nullptr);
    const Value real = row->get("type");
    for (const Case c : {Case{ActionTypes::TARGETS_ENEMY, false, false}, Case{ActionTypes::TARGETS_SELF, true, false},
                         Case{ActionTypes::TARGETS_PROTECTEE, false, false}, Case{ActionTypes::TARGETS_UNIT, false, true},
                         Case{ActionTypes::TARGETS_TILE, false, true}}) {
        row->set("type", c.type);
        Foe* f = foe();
        Unit* u = make(kind, 2, 2);
        ended = 0;
        if (c.refused) {
            // The content check at start-up refuses such a table...
            const auto problems = gridvale::data::ContentCatalogues::problems();
            EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
                return p.find("has an action type the turn engine does not handle") != std::string::npos;
            })) << c.type;
            // ...and were it let through, the action stops with its error and still ends once.
            try {
                u->procAction(f);
                ADD_FAILURE() << "no error for type " << c.type;
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "NOT DONE YET");
            }
            // The exception leaves procAction, but the end has already been reported, so a turn
            // waiting on it is not stuck.
            EXPECT_EQ(ended, 1);
            EXPECT_FALSE(u->actionRunning());
            // Time runs past the proc frame to show that the failed action left no launch pending.
            advance(procMs(u) + 10);
            EXPECT_EQ(launched(), nullptr);
        } else {
            u->procAction(f);
            advance(procMs(u) + 10);
            ASSERT_NE(launched(), nullptr) << c.type;
            // Both branches are cast to the same interface because the conditional operator needs
            // one common type for a unit and a foe.
            EXPECT_EQ(launched()->get_target(), c.self ? static_cast<gridvale::ntrfaces::ITargetable*>(u)
                                                       : static_cast<gridvale::ntrfaces::ITargetable*>(f));
        }
        putStrikersAway();
        u->Destroy();
        f->Destroy();
    }
    row->set("type", real);
    EXPECT_TRUE(gridvale::data::ContentCatalogues::problems().empty());
}

// --- Exactly one end, whatever happens ---------------------------------------------------

TEST_F(UnitAction, AUnitDestroyedMidActionEndsItOnceAndItsNextLifeIsUntouched) {
    enum class Phase { BeforeProcFrame, StrikerFlying, AfterReport };
    struct Case {
        const char* when;
        Phase phase;
        // The value places the destruction between two timed steps: 300 is before the move is used
        // at 500, 520 lies between that and the removal at 550, and 700 lies between the removal
        // and the end at 850.
        int ms;  // into the phase
    };
    // A unit with one move: report, +500 the move used, +550 the removal, +850 the end.
    for (const Case c : {Case{"before the proc frame", Phase::BeforeProcFrame, 100},
                         Case{"while the striker flies", Phase::StrikerFlying, 0},
                         Case{"in the pause after the strike", Phase::AfterReport, 300},
                         Case{"before the removal", Phase::AfterReport, 520},
                         Case{"after the removal", Phase::AfterReport, 700}}) {
        SCOPED_TRACE(c.when);
        ended = 0;
        Foe* f = foe();
        Unit* u = make(UnitsData::WZD, 5, 5);
        const core::WeakRef<Unit> life(u);
        u->procAction(nullptr);
        core::Callback done;
        if (c.phase == Phase::BeforeProcFrame) {
            advance(c.ms);
        } else {
            advance(procMs(u) + 10);
            done = takeCompletion();
            if (c.phase == Phase::AfterReport) {
                done(false);
                advance(c.ms);
            }
        }
        // In the last case the unit is already gone by now, so it is destroyed only if the weak
        // reference still finds it.
        if (Unit* still = life.get()) still->Destroy();
        if (c.phase == Phase::StrikerFlying) done(false);  // a late report reaches nothing
        // The pool hands the object out again at once.
        Unit* next = make(UnitsData::SOR, 0, 5);
        // The new life may get the very object just returned. A timer or callback left from the
        // old action would then lower its moves or take it out of play, which the checks after two
        // seconds would show.
        const int moves = next->movesLeft;
        advance(2000);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(next->movesLeft, moves);
        EXPECT_TRUE(next->live() && !next->decommissioned);
        putStrikersAway();
        // The round may leave an obstacle on the board beside the new unit, so the pool is emptied
        // before the next case uses the same tiles.
        for (Unit* left : PLUnit::inUse()) left->Destroy();
        f->Destroy();
    }
}

// The second report arrives 200 ms into the pause. Were it accepted, the unit would end twice or
// lose both of its moves instead of one.
TEST_F(UnitAction, AStrikeReportedTwiceFinishesOnce) {
    foe();
    Unit* u = make(UnitsData::SOR, 2, 0);
    u->procAction(nullptr);
    advance(procMs(u) + 10);
    core::Callback done = takeCompletion();
    done(false);
    advance(200);
    done(false);
    advance(1000);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(u->movesLeft, 1);
    // A completion with no action running changes nothing.
    u->proccedActionStriker(true);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(u->movesLeft, 1);
}

}  // namespace
}  // namespace entitytest
