// The tutorial conductor on the virtual clock, with small scripts of the
// tests' own and stand-ins that record what the cover and the presenter are
// told: delays, the time line of a step, the cover commands, the touch
// windows, the cursor, the end of a step, script selection and teardown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/TutScript.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/uui/WidgetFixture.h"
#include "gridvale/uui/tutorial/TutorialCover.h"
#include "gridvale/uui/tutorial/TutorialDisplay.h"
#include "platform/app/Clock.h"

namespace tutorialtest {
namespace {

using core::makeList;
using core::makeRecord;
using core::Record;
using core::RecordPtr;
using core::Value;
using gridvale::conductors::TutorialConductor;
using gridvale::data::LiveData;
using gridvale::data::TutScript;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using platform::Rectangle;

// What the presenter was told, with the time it was told.
struct Told {
    // One recorded call or event. Comparing the time together with the text lets a whole time line
    // be checked as one vector.
    long at;
    std::string what;
    bool operator==(const Told& o) const { return at == o.at && what == o.what; }
};
// Lets GoogleTest print a mismatch as time and text, for example "0:clear", instead of as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Told& t) { return os << t.at << ":" << t.what; }

std::vector<Told>* g_told = nullptr;
long now() { return static_cast<long>(platform::Clock::nowMs()); }
void tell(const std::string& what) {
    if (g_told) g_told->push_back({now(), what});
}

// Takes the place of the presenter and writes down each call without passing it to the base class,
// so nothing is drawn. A delay is recorded as the argument it was given, and the time of the entry
// is that of the call: the two are different things in the tests below.
class RecordingDisplay : public gridvale::uui::tutorial::TutorialDisplay {
public:
    void addText(int id, int y, int delay, bool noScale) override {
        tell("text " + std::to_string(id) + " y" + std::to_string(y) + " +" + std::to_string(delay) +
             (noScale ? " full" : ""));
    }
    void addAnim(const std::string& id, int y, int fps) override {
        tell("anim " + id + " y" + std::to_string(y) + " " + std::to_string(fps));
    }
    void showBtn(int y, int delay) override { tell("btn y" + std::to_string(y) + " +" + std::to_string(delay)); }
    void clearAll(std::optional<int>) override { tell("clear"); }
    void Destroy() override { tell("display destroyed"); }
};

// Records when the cover is set up and destroyed and leaves out the base class's own work in both.
class RecordingCover : public gridvale::uui::tutorial::TutorialCover {
public:
    void init() override { tell("cover init"); }
    void Destroy() override { tell("cover destroyed"); }
};

// The events that SetUp listens to; one that is missing from this list never appears in told, so a
// test cannot check for it.
const char* const kWatched[] = {
    UICmdEvt::TUTCOVER_SHOW,     UICmdEvt::TUTCOVER_HIDE,      UICmdEvt::TUTCOVER_UNCOVERERS,
    UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE, UICmdEvt::CURSOR_HARDHIDE, UICmdEvt::CURSOR_HARDUNHIDE,
    UICmdEvt::COLGRID_FORCE,     UICmdEvt::BUMPING_CEASE,      UICmdEvt::BUMPING_CHECK,
    GameFlowEvt::LEVEL_BEGIN,
};

class TutorialConductorTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        g_told = &told;
        // Copies the list of scripts, since run() overwrites entries in the conductor's own list.
        // TearDown writes the copy back.
        saved_ = TutorialConductor::get_tutorials();
        TutorialConductor::makeCover = [] { return std::make_shared<RecordingCover>(); };
        TutorialConductor::makeDisplay = [] { return std::make_shared<RecordingDisplay>(); };
        // Answers at once by default. With atlasReady off the callback is kept instead, and the
        // test decides when loading is finished.
        TutorialConductor::loadAtlas = [this](const std::string&, const core::Callback& ready) {
            if (atlasReady) ready(); else pendingReady = ready;
        };
        for (const char* type : kWatched)
            Oper::evtAlways(watcher, type, core::Callback::fn([type](platform::Event* e) {
                std::string what = type;
                // An event without arguments is recorded under its bare name. One with arguments
                // gets a list in which each value is followed by a comma, such as "UICmdEvt-xx
                // [true,]".
                if (const auto& args = e->data().asList()) {
                    what += " [";
                    for (const Value& v : *args) what += (v.isRecord() ? std::string("rec") : v.toString()) + ",";
                    what += "]";
                }
                tell(what);
            }));
        // With both special modes off, level 98 selects tutorial 1, the entry that run() replaces
        // by default.
        LiveData::current_level = 98;
        LiveData::endless_mode = LiveData::assault_mode = false;
        GridVale::specificVersion = -1;
    }
    void TearDown() override {
        TutorialConductor::reset();
        // The tutorials' starting boards: no later suite in this process
        // may find their specks in the pool.
        for (auto* u : gridvale::objpools::entities::PLUnit::inUse()) u->Destroy();
        TutorialConductor::makeCover = nullptr;
        TutorialConductor::makeDisplay = nullptr;
        TutorialConductor::loadAtlas = nullptr;
        TutorialConductor::get_tutorials() = saved_;
        LiveData::tutorial_settings_reset();
        LiveData::current_level = 1;
        GridVale::specificVersion = -1;
        // Cleared before the base fixture tears down, so that later events are not recorded.
        g_told = nullptr;
        WidgetFixture::TearDown();
    }

    // Installs a script of these steps as tutorial 1 and starts it.
    void run(std::vector<RecordPtr> steps, int tutorial = 1) {
        // Tutorials are numbered from 1 and the list is indexed from 0. The steps are captured by
        // value because the script builds its map after this statement, when it is first asked for
        // it.
        TutorialConductor::get_tutorials()[static_cast<std::size_t>(tutorial - 1)] =
            std::make_shared<TutScript>("test", [steps] {
                TutScript::StepMap map;
                for (std::size_t i = 0; i < steps.size(); ++i) map[static_cast<int>(i)] = steps[i];
                return map;
            });
        // Clearing the list and taking the start time come before initTutorial, so everything that
        // the start itself sends is kept and counted from 0.
        told.clear();
        start0 = now();
        TutorialConductor::initTutorial();
        TutorialConductor::beginTutorial();
    }
    // What was told since the start, with times relative to it.
    std::vector<Told> since(const std::string& prefix = "") const {
        // The prefix is compared at the start of the text, so an event name finds its entries with
        // or without arguments. The empty default matches everything.
        std::vector<Told> out;
        for (const Told& t : told)
            if (t.what.rfind(prefix, 0) == 0) out.push_back({t.at - start0, t.what});
        return out;
    }
    // Makes the plainest step that passes the conductor's checks: no delay, no command to the
    // cover at its start, and an end at TUT_BTN_ADVANCE. The extra fields are set last, so they
    // replace a default of the same name.
    static RecordPtr tap(std::initializer_list<Record::Field> extra = {}) {
        auto r = makeRecord({{"procDelay", 0}, {"exitCoverType", UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE},
                             {"coverShowType", 1}, {"nextEvt", UICmdEvt::TUT_BTN_ADVANCE}});
        for (const auto& f : extra) r->set(f.first, f.second);
        return r;
    }
    static Value texts(int count) {
        auto l = makeList();
        for (int i = 0; i < count; ++i) l->push_back(makeRecord({{"id", i + 1}, {"y", 100}}));
        return l;
    }
    // Lays the holes out six to a row, so 27 of them fill rows 0 to 3 and end at (2, 4). They have
    // no allowInteraction field and so open no touch window.
    static Value tiles(int count) {
        auto l = makeList();
        for (int i = 0; i < count; ++i) l->push_back(makeRecord({{"type", "tile"}, {"tileX", i % 6}, {"tileY", i / 6}}));
        return l;
    }

    std::vector<Told> told;
    long start0 = 0;
    bool atlasReady = true;
    core::Callback pendingReady;
    RecordPtr watcher = makeRecord({{"id", "watcher"}});

private:
    std::vector<std::shared_ptr<TutScript>> saved_;
};

TEST_F(TutorialConductorTest, ProcDelayIsCappedAt1200UnlessForced) {
    struct Case { Value delay; Value forced; long waits; };
    // A delay of 3500 is cut to 1200 unless forcedNSDelay is true; false counts the same as a
    // missing field. The text "700" is read as a number.
    const Case cases[] = {{0, Value(), 0}, {1200, Value(), 1200}, {3500, Value(), 1200}, {3500, true, 3500},
                          {3500, false, 1200}, {"700", Value(), 700}};
    for (const Case& c : cases) {
        auto first = tap({{"procDelay", c.delay}, {"texts", texts(1)}});
        // A null leaves the field out of the step altogether, which is a different case from
        // setting it to false.
        if (!c.forced.isNull() || c.forced.isBool()) first->set("forcedNSDelay", c.forced);
        run({first});
        // The margin of 50 ms lets a text that comes late be recorded, so the exact time check
        // reports it instead of an empty list.
        wait(static_cast<int>(c.waits) + 50);
        auto shown = since("text");
        ASSERT_EQ(shown.size(), 1u) << c.delay.toString();
        EXPECT_EQ(shown[0].at, c.waits) << c.delay.toString();
        // Ends this run so that the next case starts from a conductor with no step in progress.
        TutorialConductor::reset();
    }
}

// With n as the length of the last non-empty list, in the order uncovers, texts, anims, the
// prompt's delay is 30 * (n + 1), the holes open at 30 * (n + 2) and the cursor changes at 30 * (n
// + 3). Two texts give 90, 120 and 150. With 27 holes and one text, n is 1 and not 27, so the
// prompt's delay is 60. With nothing to show, n is 0.
TEST_F(TutorialConductorTest, TheTimeLineOfAStepFollowsItsLastNonEmptyList) {
    struct Case { const char* what; Value uncovers, texts_, anims; long prompt, holes; };
    auto anims3 = makeList({makeRecord({{"id", "pt6/anim_1"}, {"y", 200}, {"fps", 300}}),
                            makeRecord({{"id", "pt6/anim_2"}, {"y", 200}, {"fps", 300}}),
                            makeRecord({{"id", "pt6/anim_3"}, {"y", 200}, {"fps", 300}})});
    const Case cases[] = {
        {"two texts", Value(), texts(2), Value(), 90, 120},
        {"one text, three animations", Value(), texts(1), anims3, 120, 150},
        {"27 holes, one text", tiles(27), texts(1), Value(), 60, 90},
        {"two holes only", tiles(2), Value(), Value(), 90, 120},
        {"nothing", Value(), Value(), Value(), 30, 60},
    };
    for (const Case& c : cases) {
        auto step = tap({{"btnNext", makeRecord({{"y", 300}})}, {"cursorStatusInMs", 1}, {"cursorStatus", 1}});
        if (!c.uncovers.isNull()) step->set("uncovers", c.uncovers);
        if (!c.texts_.isNull()) step->set("texts", c.texts_);
        if (!c.anims.isNull()) step->set("anims", c.anims);
        run({step});
        // Works n back out of the expected time of the holes: 120 / 30 - 2 = 2 for two texts.
        const int n = static_cast<int>(c.holes / 30 - 2);
        // The latest moment in the table is the cursor change for three animations, at 180 ms.
        wait(200);
        auto btn = since("btn");
        ASSERT_EQ(btn.size(), 1u) << c.what;
        // The prompt's time is handed to the presenter as a delay, so it is read from the recorded
        // argument and not from the clock.
        EXPECT_EQ(btn[0].what, "btn y300 +" + std::to_string(c.prompt)) << c.what;
        auto holes = since(UICmdEvt::TUTCOVER_UNCOVERERS);
        ASSERT_EQ(holes.size(), 1u) << c.what;
        EXPECT_EQ(holes[0].at, c.holes) << c.what;
        auto cursor = since(UICmdEvt::CURSOR_HARDHIDE);
        ASSERT_EQ(cursor.size(), 1u) << c.what;
        EXPECT_EQ(cursor[0].at, 30 * (n + 3)) << c.what;
        TutorialConductor::reset();
    }
    // Texts go out 30 ms apart, the full-size one flagged.
    auto step = tap({{"texts", makeList({makeRecord({{"id", 3}, {"y", 130}}),
                                         makeRecord({{"id", 12}, {"y", 200}, {"noScale", true}})})}});
    run({step});
    // Both calls are made at time 0; the 30 ms between the texts lies in the delay argument, +0
    // and then +30.
    EXPECT_EQ(since("text"), (std::vector<Told>{{0, "text 3 y130 +0"}, {0, "text 12 y200 +30 full"}}));
}

TEST_F(TutorialConductorTest, CoverShowTypesSendTheirCommands) {
    const std::pair<Value, std::string> cases[] = {
        {0, UICmdEvt::TUTCOVER_SHOW},
        {1, ""},
        {2, UICmdEvt::TUTCOVER_HIDE},
        {3, std::string(UICmdEvt::TUTCOVER_SHOW) + " [0.33,false,]"},
        {4, std::string(UICmdEvt::TUTCOVER_SHOW) + " [0.5,false,]"},
        {9, ""},
    };
    for (const auto& [type, sent] : cases) {
        run({tap({{"coverShowType", type}})});
        // Collects the show and hide commands together, with or without arguments, so a case fails
        // if both are sent. Types 1 and 9 send neither.
        auto cmds = since("UICmdEvt-gg");
        auto hides = since("UICmdEvt-hh");
        cmds.insert(cmds.end(), hides.begin(), hides.end());
        if (sent.empty()) {
            EXPECT_TRUE(cmds.empty()) << type.toString();
        } else {
            ASSERT_EQ(cmds.size(), 1u) << type.toString();
            EXPECT_EQ(cmds[0].what, sent) << type.toString();
        }
        TutorialConductor::reset();
    }
}

TEST_F(TutorialConductorTest, StepFieldsResetOrKeepAndExecuteRunsLast) {
    // Written from inside the execute callback, because checking after run() could not tell
    // whether the fields were set before or after it ran.
    bool sawFlags = false;
    auto exec = core::Callback::fn([&sawFlags] {
        sawFlags = LiveData::forceNextUnitToBe == 7 && LiveData::tutorial_entityinteraction_disabled &&
                   LiveData::next_placement_point.has_value();
    });
    // The number arrives as text, "7", and has to be stored as the integer 7. The second, bare
    // step exists to show which fields fall back when a step does not name them.
    run({tap({{"forceNextUnitToBe", "7"}, {"entityInteractionDisabled", true}, {"actNumAwardedEmbelish", false},
              {"forceNextUnitPos", makeRecord({{"x", 2}, {"y", 3}})}, {"coverTouchAllowed", true},
              {"forceProtecteeMoveY", -1}, {"futureCursorStatus", 3}, {"execute", exec}}),
         tap()});
    EXPECT_TRUE(sawFlags);
    EXPECT_EQ(LiveData::forceNextUnitToBe, 7);
    EXPECT_TRUE(LiveData::tutorial_exaddurated_glbtrnnumanim);  // present, though false
    EXPECT_TRUE(LiveData::covergameplay_touchallowed);
    EXPECT_TRUE(LiveData::tutorial_hidecursor_atnextissuance);
    // Ends the first step; the second has no delay, so its fields have taken effect when this call
    // returns.
    Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
    // Reset by a step without them...
    EXPECT_EQ(LiveData::forceNextUnitToBe, 0);
    EXPECT_FALSE(LiveData::next_placement_point.has_value());
    EXPECT_FALSE(LiveData::tutorial_exaddurated_glbtrnnumanim);
    EXPECT_FALSE(LiveData::covergameplay_touchallowed);
    // ...kept by one without them.
    EXPECT_TRUE(LiveData::tutorial_entityinteraction_disabled);
    // The forced move and the cursor flag outlive their step. A script that wants them off has to
    // say so in a later step.
    EXPECT_EQ(LiveData::tutorial_forceProtecteeMoveY, -1);
    EXPECT_TRUE(LiveData::tutorial_hidecursor_atnextissuance);
}

TEST_F(TutorialConductorTest, MissingRequiredFieldsKeepTheirError) {
    for (const char* drop : {"exitCoverType", "coverShowType"}) {
        auto step = tap();
        step->remove(drop);
        // Does not use run(), because only beginTutorial is expected to throw and the try block
        // should cover nothing else.
        TutorialConductor::get_tutorials()[0] = std::make_shared<TutScript>("bad", [step] {
            return TutScript::StepMap{{0, step}};
        });
        TutorialConductor::initTutorial();
        try {
            TutorialConductor::beginTutorial();
            // Reached only when no exception came, which would otherwise let the test pass without
            // checking anything.
            ADD_FAILURE() << drop;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Tutorial Node prop is unlawfully null") << drop;
        }
        // The step was broken off half way, so the conductor is reset before the next field is
        // tried.
        TutorialConductor::reset();
    }
    // A final step needs neither, and opens the whole board.
    run({makeRecord({{"procDelay", 0}, {"endEvt", "3"}})});
    // Fatal, because the next line looks inside the list of areas.
    ASSERT_TRUE(LiveData::tutorial_allowed_touchareas);
    EXPECT_EQ(LiveData::tutorial_allowed_touchareas->size(), 2u);
}

// A tile is 52 units wide and high. With tileX 2 the window starts at x 108; tileY 5 gives y 106 +
// 5 * 52 = 366. A fraction is cut off, so 2.9 counts as 2, and text that is no number counts as 0,
// which gives y 106. The menu button moves with the layout variant: 21 to 23 put it at y 448, and
// 22 also shifts it to x 279.
TEST_F(TutorialConductorTest, TouchWindowsByTypeAndLayoutVariant) {
    struct Case { RecordPtr entry; int version; Rectangle area; };
    const Case cases[] = {
        {makeRecord({{"type", "tile"}, {"tileX", 2}, {"tileY", 5}}), -1, {108, 366, 52, 52}},
        {makeRecord({{"type", "tile"}, {"tileX", 2.9}, {"tileY", "x"}}), -1, {108, 106, 52, 52}},
        {makeRecord({{"type", "enemy"}, {"tileX", 3}, {"tileY", 9}}), -1, {192, 3, 54, 62}},
        {makeRecord({{"type", "actbtn"}}), -1, {86, 34, 114, 46}},
        {makeRecord({{"type", "menubtn"}}), -1, {262, 424, 52, 52}},
        {makeRecord({{"type", "menubtn"}}), 21, {262, 448, 52, 52}},
        {makeRecord({{"type", "menubtn"}}), 22, {279, 448, 52, 52}},
        {makeRecord({{"type", "menubtn"}}), 23, {262, 448, 52, 52}},
        {makeRecord({{"type", "stockitem"}}), -1, {14, 128, 288, 60}},
        {makeRecord({{"type", "shopbtn"}}), -1, {64, 406, 192, 54}},
        {makeRecord({{"type", "minibtn"}}), -1, {175, 283, 54, 54}},
        {makeRecord({{"type", "protectee"}}), -1, {0, 0, 0, 0}},  // none on the board
        {makeRecord({{"type", "wvs"}}), -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        GridVale::specificVersion = c.version;
        // Types that have no place to point at, such as a protectee when none is on the board,
        // give an empty rectangle and not an error.
        const Rectangle r = TutorialConductor::interactionArea(*c.entry);
        EXPECT_EQ(r.x, c.area.x) << c.entry->get("type").toString() << c.version;
        EXPECT_EQ(r.y, c.area.y) << c.entry->get("type").toString() << c.version;
        EXPECT_EQ(r.width, c.area.width) << c.entry->get("type").toString();
        EXPECT_EQ(r.height, c.area.height) << c.entry->get("type").toString();
    }
    // Only entries with allowInteraction true open windows; the step's end
    // clears them.
    auto holes = makeList({makeRecord({{"type", "tile"}, {"tileX", 2}, {"tileY", 5}, {"allowInteraction", true}}),
                           makeRecord({{"type", "tile"}, {"tileX", 1}, {"tileY", 1}, {"allowInteraction", 1}})});
    // The second hole has the number 1 in place of true, and that must not open a window. One
    // window is left, the tile at (2, 5).
    run({tap({{"uncovers", holes}}), tap()});
    ASSERT_EQ(LiveData::tutorial_allowed_touchareas->size(), 1u);
    EXPECT_EQ((*LiveData::tutorial_allowed_touchareas)[0].x, 108);
    Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
    EXPECT_TRUE(LiveData::tutorial_allowed_touchareas->empty());
}

// The order of the events is part of the check, as the whole sequence is compared. Status 3 sends
// nothing.
TEST_F(TutorialConductorTest, CursorStatusesAreExactEventSequences) {
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"UICmdEvt-vv", "UICmdEvt-xx [true,]", "UICmdEvt-o"}},
        {1, {"UICmdEvt-uu", "UICmdEvt-xx [false,]", "UICmdEvt-n"}},
        {2, {"UICmdEvt-uu", "UICmdEvt-xx [true,]"}},
        {3, {}},
    };
    for (const auto& [code, sequence] : cases) {
        told.clear();
        // Starts the flag at the opposite of what the status should leave: off before status 1,
        // which turns it on, and on before status 2, which turns it off.
        LiveData::forced_fullyhide_currplace = code == 2;
        TutorialConductor::setCursorStatus(code);
        std::vector<std::string> got;
        for (const Told& t : told) got.push_back(t.what);
        EXPECT_EQ(got, sequence) << code;
        if (code == 1) {
            EXPECT_TRUE(LiveData::forced_fullyhide_currplace);
        }
        if (code == 2) {
            EXPECT_FALSE(LiveData::forced_fullyhide_currplace);
        }
    }
}

TEST_F(TutorialConductorTest, AStepEndsAtItsOwnEventOnceWhileTutorialModeIsOn) {
    // Three zero-delay steps on one event: one dispatch, one step.
    run({tap({{"texts", texts(1)}}), tap({{"texts", texts(2)}}), tap({{"texts", texts(3)}})});
    EXPECT_EQ(TutorialConductor::currNodeIndex, 0);
    // Each step starts listening for the same event as the one before. A step begun during this
    // dispatch must not be ended by it, or the script would run on to index 2 at once.
    Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
    EXPECT_EQ(TutorialConductor::currNodeIndex, 1);
    EXPECT_EQ(since(UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE).size(), 1u);
    // Outside tutorial mode an end event does nothing, and waits.
    LiveData::tutorial_mode = false;
    // The event is ignored while tutorial mode is off, yet the step keeps waiting: the same event
    // ends it once the mode is on again.
    Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
    EXPECT_EQ(TutorialConductor::currNodeIndex, 1);
    LiveData::tutorial_mode = true;
    Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
    EXPECT_EQ(TutorialConductor::currNodeIndex, 2);
    // The last step: its end only traces the end of the script.
    Oper::noTrace = false;
    std::vector<std::string> traces;
    // The callback refers to a local vector, so it is unregistered below before the vector goes
    // out of scope.
    Oper::registerOutput([&traces](const std::string& line) { traces.push_back(line); });
    Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
    Oper::registerOutput(nullptr);
    Oper::noTrace = true;
    // There is no fourth step, so the index stays on the last one.
    EXPECT_EQ(TutorialConductor::currNodeIndex, 2);
    bool traced = false;
    for (const auto& l : traces) traced |= l.find("Reached the end of this tutorial!") != std::string::npos;
    EXPECT_TRUE(traced);
}

TEST_F(TutorialConductorTest, AStepWaitingForATurnIsNotEndedByAStrayAdvance) {
    auto turn = tap({{"nextEvt", GameFlowEvt::GLOBAL_TURN_PROC}});
    turn->remove("exitCoverType");
    // The field must be present, since a missing one is an error, but it may be empty, and then no
    // command is sent when the step ends.
    turn->set("exitCoverType", "");
    run({tap(), turn, tap()});
    Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
    ASSERT_EQ(TutorialConductor::currNodeIndex, 1);
    // The first step has already used its advance. This one arrives while the turn step waits for
    // GLOBAL_TURN_PROC and must have no effect.
    Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
    EXPECT_EQ(TutorialConductor::currNodeIndex, 1);
    // Drops the first step's exit command, so that the loop at the end looks only at what ending
    // the turn step sent.
    told.clear();
    Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
    EXPECT_EQ(TutorialConductor::currNodeIndex, 2);
    // The step had an empty exit command: nothing was sent for it.
    for (const Told& t : told) EXPECT_NE(t.what.rfind("UICmdEvt-mm", 0), 0u);
}

// The modes are tried before the level: endless wins over assault, and both win over the level
// number. At level 301 the three mode settings give tutorials 4, 5 and 6. Level 12 has no
// tutorial, so the mode stays off and no cover is made.
TEST_F(TutorialConductorTest, ScriptSelectionByModeAndLevel) {
    struct Case { bool endless, assault; int level, tutorial; };
    const Case cases[] = {{true, true, 301, 4}, {false, true, 301, 5}, {false, false, 301, 6},
                          {false, false, 98, 1}, {false, false, 97, 2}, {false, false, 96, 3},
                          {false, false, 12, 0}};
    for (const Case& c : cases) {
        LiveData::endless_mode = c.endless;
        LiveData::assault_mode = c.assault;
        LiveData::current_level = c.level;
        LiveData::tutorial_mode = false;
        // A value that no tutorial uses, so a correct number afterwards can only have been written
        // by initTutorial.
        LiveData::tutorial_lv = -7;
        TutorialConductor::initTutorial();
        if (c.tutorial == 0) {
            EXPECT_FALSE(LiveData::tutorial_mode);
            EXPECT_FALSE(TutorialConductor::cover);
        } else {
            EXPECT_TRUE(LiveData::tutorial_mode);
            EXPECT_EQ(LiveData::tutorial_lv, c.tutorial);
            // The index into the script list is one less than the tutorial's number.
            EXPECT_EQ(TutorialConductor::currTutLvIndex, c.tutorial - 1);
        }
        TutorialConductor::reset();
    }
    LiveData::endless_mode = LiveData::assault_mode = false;
}

TEST_F(TutorialConductorTest, BeginWaitsForTheAtlas) {
    atlasReady = false;
    gridvale::data::StoredData::set_wasMidTut(false);
    run({tap({{"texts", texts(1)}})});
    // beginTutorial has returned, but the script has not started: no text is shown, and the
    // profile is not yet marked as being in the middle of a tutorial. Both follow when the
    // callback runs.
    EXPECT_FALSE(TutorialConductor::has_inited);
    EXPECT_TRUE(since("text").empty());
    EXPECT_FALSE(gridvale::data::StoredData::get_wasMidTut());
    pendingReady();
    EXPECT_TRUE(TutorialConductor::has_inited);
    EXPECT_EQ(since("text").size(), 1u);
    EXPECT_TRUE(gridvale::data::StoredData::get_wasMidTut());
}

TEST_F(TutorialConductorTest, TeardownLeavesItsFlagsAndNothingScheduledActs) {
    // Goes through both ways out of a tutorial, completing it and skipping it, since both have to
    // cancel what is still scheduled.
    for (bool skip : {false, true}) {
        auto step = tap({{"procDelay", 0}, {"cursorStatusInMs", 1}, {"cursorStatus", 1},
                         {"forceNextUnitToBe", 5}, {"entityInteractionDisabled", true}, {"texts", texts(1)}});
        // The delay leaves a timer pending at the moment of teardown, and that timer must not show
        // its two texts afterwards.
        auto later = tap({{"procDelay", 500}, {"texts", texts(2)}});
        run({step, later});
        Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);  // the second step now waits 500 ms
        // Then a level begins (tutorial levels begin before their script).
        if (!skip) Oper::dis(GameFlowEvt::LEVEL_BEGIN);
        told.clear();
        if (skip) TutorialConductor::forceSkip(); else TutorialConductor::tutorialCompleted();
        EXPECT_FALSE(gridvale::data::StoredData::get_wasMidTut());
        EXPECT_FALSE(TutorialConductor::cover);
        EXPECT_FALSE(TutorialConductor::has_inited);
        EXPECT_EQ(LiveData::forceNextUnitToBe, 0);
        EXPECT_FALSE(LiveData::tutorial_entityinteraction_disabled);
        // Completing leaves tutorial mode on, while a skip turns it off.
        EXPECT_EQ(LiveData::tutorial_mode, !skip);
        if (skip) {
            EXPECT_TRUE(LiveData::tutorial_fullinteraction_enabled);
            EXPECT_TRUE(LiveData::covergameplay_touchallowed);
            EXPECT_FALSE(LiveData::tutorial_alt_tc);
            // The level had not begun: the skip begins it, once.
            EXPECT_EQ(since(GameFlowEvt::LEVEL_BEGIN).size(), 1u);
        }
        told.clear();
        // Three times the 500 ms that the second step was waiting for, so a timer that survived
        // would have fired. The advance after it tries the step's listener in the same way.
        wait(1500);
        Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
        EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front().what);
        TutorialConductor::reset();
        // The flags that the teardown leaves set, such as full interaction after a skip, are
        // cleared by hand so the next round starts clean.
        LiveData::tutorial_settings_reset();
    }
}

TEST_F(TutorialConductorTest, ASkipAfterTheLevelBeganDoesNotBeginItAgain) {
    run({tap()});
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    // Removes the LEVEL_BEGIN that the test sent itself, so one found below could come only from
    // the skip.
    told.clear();
    TutorialConductor::forceSkip();
    EXPECT_TRUE(since(GameFlowEvt::LEVEL_BEGIN).empty());
}

TEST_F(TutorialConductorTest, TheStepMapIsBuiltOnce) {
    int builds = 0;
    TutScript script("once", [&builds] { ++builds; return TutScript::StepMap{{0, makeRecord()}}; });
    // Asks twice and compares the addresses: the second call must return the same map, and the
    // builder must have run once. A step changed through one caller is therefore changed for the
    // others too.
    auto first = script.get_shim().get();
    EXPECT_EQ(script.get_shim().get(), first);
    EXPECT_EQ(builds, 1);
}

}  // namespace
}  // namespace tutorialtest
