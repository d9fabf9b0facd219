// The overlay frame through its three overlays: the pages built for each
// kind of entity (bodies, header tags and their skips, turns left, the
// centred lineage plate), the indicator along a whole paging cycle, paging
// touches and the tutorial's veto, the command buttons by entity, column and
// level kind, what a command costs and how it is refused, the refusal
// message's timing, and an opening whose body frame is missing.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "OverlayFixture.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/btns/MoverBtn.h"
#include "gridvale/uui/fonts/Fnt11px18.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"

using namespace overlaytest;
using gridvale::data::EnemiesData;
using gridvale::data::LineageTypes;
using gridvale::data::StatusTypes;
using gridvale::data::UnitsData;

namespace {

// Opens an overlay through the hub, lets virtual time carry its boxes into place, and reads back
// what it shows as atlas frame names. The three names here are the header tags of the action,
// lineage and status pages. Most tests run a table of cases on one fixture, so each case closes
// its overlay and gives the animation time to end before the next one opens. LiveData is shared by
// all of them, and a test puts back the modes that OverlayTest::TearDown leaves alone.
const std::string kAct = "ui/infoovr/headers/en/actions/0";
const std::string kLin = "ui/infoovr/headers/en/lineages/0";
const std::string kSts = "ui/infoovr/headers/en/statuses/0";

class InfoFrameTest : public OverlayTest {
protected:
    Unit* speck(int x = 1, int y = 2) { return make(UnitsData::WZD, x, y); }
    static std::string indicator(UIActEntInfoOverlay& o) { return frameOf(o.pgIndicator.get()); }
    // A button's contents can hold more than its skin, so this returns the first child whose frame
    // lies under "ui/btns/". Children that are no images give "" from frameOf and are passed over;
    // with no skin at all the result is "".
    static std::string skinOf(platform::Button& b) {
        for (int i = 0; i < b.contents().numChildren(); ++i) {
            const std::string f = frameOf(b.contents().getChildAt(i));
            if (f.rfind("ui/btns/", 0) == 0) return f;
        }
        return "";
    }
    // The speck overlay open and slid in.
    void openSpeck(Unit* u) {
        open(ev::EntityEvt::UNITINFO_VIEW_SHOW, u);
        // Longer than the buttons need to arrive: CommandsWaitForTheirButtonsToArrive shows
        // commands ignored at 690 ms and taken at 810 ms.
        pass(900);
    }
};

// Compares the whole list of frames, so a missing, extra or misplaced page fails. Every case ends
// by closing the overlay and checking that its contents were emptied, since leftovers would show
// up in the next opening.
TEST_F(InfoFrameTest, EachEntityGetsItsPagesInOrder) {
    struct Case {
        const char* what;
        std::function<UIActEntInfoOverlay*()> open;
        // A function and not a list, because the expected names depend on the entity, which exists
        // only after open() has run.
        std::function<std::vector<std::string>()> bodies;
        std::vector<std::string> headerTags;  // the tags only, in page order
        // One entry per page, true where the header strip stays where it is because the page
        // shares the header before it. A speck with two statuses has {false, false, false, true}:
        // its fourth page is a second status page under the same tag.
        std::vector<bool> skips;
    };
    // An enemy under PROTECT (2 turns) and TRANSFIXED (35), applied in this order.
    auto enemyCase = [this](const char* what, int first, int second) {
        return Case{what,
                    [this, first, second] {
                        Enemy* e = enemy(EnemiesData::BANDIT, 1);
                        // The turns go with the status and not with its position, so both orders
                        // of application must produce the same pages, PROTECT with 2 before
                        // TRANSFIXED with 35.
                        for (int s : {first, second}) e->registerStatusEffect(s, s == StatusTypes::PROTECT ? 2 : 35, {});
                        open(ev::EntityEvt::ENEMYINFO_VIEW_SHOW, e);
                        pass(600);
                        return static_cast<UIActEntInfoOverlay*>(enemyOv);
                    },
                    [this] {
                        auto* e = enemyOv->enemy.get();
                        return std::vector<std::string>{"ui/infoovr/actions/en/" + e->get_infOvrAbbr(),
                                                        "ui/infoovr/statuses/en/PROTECT", "ui/nums/turnsleft/2",
                                                        "ui/infoovr/statuses/en/TRANSFIXED", "ui/nums/turnsleft/35"};
                    },
                    {kAct, kSts},
                    {false, false, true}};
    };
    const Case cases[] = {
        {"a speck with no status",
         [this] { openSpeck(speck()); return static_cast<UIActEntInfoOverlay*>(unitOv); },
         [this] {
             // With no status there is still a status page; it shows NONE and has no turns-left
             // number beside it.
             Unit* u = unitOv->get_unit();
             return std::vector<std::string>{"ui/infoovr/actions/en/" + u->abbr,
                                             "ui/infoovr/lineages/" + LineageTypes::abbr(u->lineage),
                                             "ui/infoovr/statuses/en/NONE"};
         },
         {kAct, kLin, kSts}, {false, false, false}},
        {"a speck with two statuses",
         [this] {
             Unit* u = speck();
             u->registerStatusEffect(StatusTypes::BLINDED, 1, {});
             u->registerStatusEffect(StatusTypes::POISONED, 3, {});
             openSpeck(u);
             return static_cast<UIActEntInfoOverlay*>(unitOv);
         },
         [this] {
             Unit* u = unitOv->get_unit();
             return std::vector<std::string>{"ui/infoovr/actions/en/" + u->abbr,
                                             "ui/infoovr/lineages/" + LineageTypes::abbr(u->lineage),
                                             "ui/infoovr/statuses/en/POISONED", "ui/nums/turnsleft/3",
                                             "ui/infoovr/statuses/en/BLINDED", "ui/nums/turnsleft/1"};
         },
         {kAct, kLin, kSts}, {false, false, false, true}},
        enemyCase("an enemy, statuses applied high id first", StatusTypes::TRANSFIXED, StatusTypes::PROTECT),
        enemyCase("an enemy, statuses applied low id first", StatusTypes::PROTECT, StatusTypes::TRANSFIXED),
        {"a protectee with no status",
         [this] {
             // A protectee has neither an action nor a lineage page, which leaves a single page
             // and the indicator "0_0".
             open(ev::EntityEvt::PROTECTEEINFO_VIEW_SHOW, protectee(1, 2, 3));
             pass(600);
             return static_cast<UIActEntInfoOverlay*>(protOv);
         },
         [] { return std::vector<std::string>{"ui/infoovr/statuses/en/NONE"}; }, {kSts}, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIActEntInfoOverlay* o = c.open();
        ASSERT_TRUE(o->visible());
        EXPECT_EQ(framesIn(*o->contents), c.bodies());
        std::vector<std::string> tags;
        // The header strip also holds the picture of the entity's name, which the next test
        // checks; it is left out here to compare the tags alone.
        for (const auto& f : framesIn(*o->contentHeaders))
            if (f.find("/unitacts/") == std::string::npos) tags.push_back(f);
        EXPECT_EQ(tags, c.headerTags);
        EXPECT_EQ(o->headerSkips, c.skips);
        // totalPages holds the index of the last page, not the number of pages. Four pages give 3,
        // and the indicator on opening is "0_3".
        const int last = static_cast<int>(c.skips.size()) - 1;
        EXPECT_EQ(o->totalPages, last);
        EXPECT_EQ(indicator(*o), "ui/infoovr/pgs/0_" + std::to_string(last));
        EXPECT_EQ(o->bgBtm->y(), UIActEntInfoOverlay::btm_home_y);
        EXPECT_EQ(o->bgTop->y(), UIActEntInfoOverlay::top_home_y);
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
        pass(400);
        EXPECT_FALSE(o->visible());
        EXPECT_EQ(o->contents->numChildren(), 0);
    }
}

// Page k starts at x = 320 * k within the contents. The status body on page 2 is therefore at 640
// + 13 = 653 and its turns-left number at 640 + 261 = 901.
TEST_F(InfoFrameTest, BodiesSitOnTheirPagesAndTheLineagePlateIsCentred) {
    Unit* u = speck();
    u->registerStatusEffect(StatusTypes::HOT, 4, {});
    openSpeck(u);
    auto& c = *unitOv->contents;
    ASSERT_EQ(c.numChildren(), 4);
    EXPECT_EQ(c.getChildAt(0)->x(), 13);
    EXPECT_EQ(c.getChildAt(0)->y(), 9);
    // The plate is centred by its own width around the middle of page 1, at 320 + 160 = 480; a
    // plate 200 wide would start at 380.
    EXPECT_DOUBLE_EQ(c.getChildAt(1)->x(), 320 + 160 - c.getChildAt(1)->width() / 2);
    EXPECT_EQ(c.getChildAt(2)->x(), 640 + 13);
    EXPECT_EQ(c.getChildAt(3)->x(), 640 + 261);
    EXPECT_EQ(c.getChildAt(3)->y(), 9);
    auto* name = unitOv->contentHeaders->getChildAt(1);
    EXPECT_EQ(frameOf(name), "ui/infoovr/headers/en/unitacts/" + u->abbr);
    EXPECT_DOUBLE_EQ(name->x(), 160);
    std::string name2 = u->get_displayName();
    // The title shows the name in capitals. The cast to unsigned char is needed because
    // std::toupper is undefined for negative values, which a plain char can have.
    for (char& ch : name2) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(unitOv->title->text(), name2);
    EXPECT_EQ(unitOv->title->format().color, static_cast<std::uint32_t>(u->get_kindCol()));
}

// The name's rim: eight copies under the name, one unit to each side and
// corner, with its text, in white or black; for the colour of every kind a
// name can have (specks, enemies, protectees) the rim stands at 4.5 : 1 or
// more from it.
TEST_F(InfoFrameTest, TheNameHasARimThatReadsAgainstEveryKindsColour) {
    Enemy* e = enemy(EnemiesData::BANDIT, 1);
    open(ev::EntityEvt::ENEMYINFO_VIEW_SHOW, e);
    pass(700);
    auto& top = *enemyOv->bgTop;
    // An assertion that stops the test, since front() below must not be called on an empty rim.
    ASSERT_EQ(enemyOv->titleRim.size(), 8u);
    const int rimAt = top.getChildIndex(enemyOv->titleRim.front().get());
    // Children are drawn in index order. With the eight copies in a row from rimAt, the name
    // directly after them is drawn over them all; a rim starting at index 3 puts the name at 11.
    EXPECT_EQ(top.getChildIndex(enemyOv->title.get()), rimAt + 8) << "the rim lies under the name";
    // A set drops duplicates, so eight copies can match the eight expected offsets only if no two
    // share a place.
    std::set<std::pair<int, int>> offsets;
    for (const auto& copy : enemyOv->titleRim) {
        EXPECT_EQ(copy->text(), "BANDIT");
        EXPECT_EQ(copy->format().color, 0xFFFFFFu) << "white under a dark blue name";
        offsets.insert({int(copy->x() - enemyOv->title->x()), int(copy->y() - enemyOv->title->y())});
    }
    EXPECT_EQ(offsets, (std::set<std::pair<int, int>>{
                           {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}));

    std::vector<int> colours;
    for (int kind : UnitsData::unitsDataShim().ids()) colours.push_back(UnitsData::unitsDataShim().grabInt(kind, "kindCol", 0));
    for (int kind : EnemiesData::EnemiesDataShim().ids())
        colours.push_back(EnemiesData::EnemiesDataShim().grabInt(kind, "kindCol", 0));
    for (int kind : gridvale::data::ProtecteesData::all) colours.push_back(gridvale::data::ProtecteesData::kindCol(kind));
    // Guards the loop below, which would pass without checking anything if the tables were empty.
    ASSERT_GT(colours.size(), 80u);
    for (int c : colours) {
        const int rim = UIActEntInfoOverlay::titleRimColour(c);
        EXPECT_TRUE(rim == 0xFFFFFF || rim == 0x000000);
        // With the usual luminance ratio, a colour's contrast to white times its contrast to black
        // is 21. The better of the two is thus at least the root of 21, about 4.58, and choosing
        // the right one meets 4.5 for any colour.
        EXPECT_GE(UIActEntInfoOverlay::contrastRatio(c, rim), 4.5) << std::hex << "0x" << c;
    }
    EXPECT_EQ(UIActEntInfoOverlay::titleRimColour(0xE1DA00), 0x000000) << "black under a yellow name";
    // Black on white is the largest ratio there is, (1 + 0.05) / (0 + 0.05) = 21, which fixes the
    // scale the limit of 4.5 is measured on.
    EXPECT_NEAR(UIActEntInfoOverlay::contrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
}

// Six statuses after the action and lineage pages make eight pages, more than the indicator can
// tell apart: both of its numbers stop at 5, so pages 5, 6 and 7 all show "5_5". The header strip
// stops at -640, the first status page, while the contents move on by 320 a page. The eighth tap
// wraps from page 7 to page 0 and brings both strips back to 0.
TEST_F(InfoFrameTest, AFullPagingCycleOfEightPages) {
    Unit* u = speck();
    const int statuses[] = {StatusTypes::PROTECT, StatusTypes::POISONED, StatusTypes::BLINDED, StatusTypes::HOT,
                            StatusTypes::TAR, StatusTypes::FURY};
    for (int s : statuses) u->registerStatusEffect(s, 2, {});
    openSpeck(u);
    ASSERT_EQ(unitOv->totalPages, 7);
    const char* expected[] = {"1_5", "2_5", "3_5", "4_5", "5_5", "5_5", "5_5", "0_5"};
    const double headerX[] = {-320, -640, -640, -640, -640, -640, -640, 0};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        tapAt(100, 450);
        // The strips slide, so their positions are read only after the movement has ended.
        pass(600);
        EXPECT_EQ(indicator(*unitOv), std::string("ui/infoovr/pgs/") + expected[k]);
        EXPECT_EQ(unitOv->contents->x(), k == 7 ? 0 : -320 * (k + 1));
        EXPECT_EQ(unitOv->contentHeaders->x(), headerX[k]);
    }
}

TEST_F(InfoFrameTest, OnlyATouchBeginningAndEndingBelowTheLineTurnsThePage) {
    struct Case {
        // Heights on the stage. A touch at 401 counts and one at 400 does not, so the line itself
        // is outside the paging area, and both ends of the touch have to be below it.
        double began, ended;
        bool turns;
    } cases[] = {{450, 450, true}, {401, 470, true}, {400, 450, false}, {350, 450, false}, {450, 350, false}};
    openSpeck(speck());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.began) + " -> " + std::to_string(c.ended));
        // The page carries over from case to case, so each case compares with the page it started
        // from.
        const int before = unitOv->viewingPage;
        touch(ev::UICmdEvt::INPUT_TOUCH_BEGUN, 30, c.began);
        // The touch ends 220 units to the side of where it began; sideways movement does not stop
        // the page from turning.
        touch(ev::UICmdEvt::INPUT_TOUCH_ENDED, 250, c.ended);
        EXPECT_EQ(unitOv->viewingPage != before, c.turns);
        // No touch-end listener is left behind: a lone end turns nothing.
        const int now = unitOv->viewingPage;
        touch(ev::UICmdEvt::INPUT_TOUCH_ENDED, 30, 450);
        EXPECT_EQ(unitOv->viewingPage, now);
    }
}

// The same tap is tried twice. With an empty list of windows nothing is allowed and the page
// stays; with a window over y 420 to 480 the tap at 450 is inside and turns it. The count of one
// at the end also shows that the vetoed tap announced nothing.
TEST_F(InfoFrameTest, TheTutorialVetoesPagingOutsideItsWindowsAndHearsEveryTurn) {
    openSpeck(speck());
    watch({ev::UICmdEvt::TUT_ACTINFO_MOVED});
    LiveData::tutorial_mode = true;
    LiveData::tutorial_fullinteraction_enabled = false;
    LiveData::tutorial_allowed_touchareas = std::vector<platform::Rectangle>{};
    tapAt(100, 450);
    EXPECT_EQ(unitOv->viewingPage, 0);
    LiveData::tutorial_allowed_touchareas = std::vector<platform::Rectangle>{platform::Rectangle(0, 420, 320, 60)};
    tapAt(100, 450);
    EXPECT_EQ(unitOv->viewingPage, 1);
    EXPECT_EQ(count(ev::UICmdEvt::TUT_ACTINFO_MOVED), 1);
    LiveData::tutorial_mode = false;
    // Removes the list altogether; an empty list would go on vetoing touches in tutorial mode.
    LiveData::tutorial_allowed_touchareas.reset();
}

// Uses open() directly, because openSpeck() would let the whole slide pass. The refusal starts
// with the opening itself and ends between 390 and 410 ms, so a tap during the slide cannot close
// an overlay that is still arriving.
TEST_F(InfoFrameTest, TheCoverRefusesTapsWhileTheBoxesSlideIn) {
    open(ev::EntityEvt::UNITINFO_VIEW_SHOW, speck());
    EXPECT_TRUE(LiveData::covergameplay_tempDeny);
    pass(390);
    EXPECT_TRUE(LiveData::covergameplay_tempDeny);
    pass(20);
    EXPECT_FALSE(LiveData::covergameplay_tempDeny);
}

// One situation and the buttons it should produce. The defaults describe an ordinary level and a
// speck with one move left. homeDx is the distance from the speck's own pixel x, while hideX is a
// position on the stage.
struct ButtonCase {
    const char* what;
    int column;
    int level = 1;
    bool tutorial = false, endless = false, petrified = false, lineAct = false;
    int movesLeft = 1;
    // expected
    std::string skin;
    int homeDx;
    int hideX;
    // actOffered tells whether the action button came down into view, apart from whether it is
    // enabled: a petrified speck has it in view but disabled, and one without moves does not get
    // it at all.
    bool actVisible, actEnabled, actOffered, moveVisible, moveEnabled, notice;
};

// Columns 0 to 2 put the move button to the right of the speck and columns 3 to 5 to the left, so
// it stays on the board. It hides on the same side, at 470 or -150, which is 150 beyond either
// edge of the 320 wide stage. Running out of moves takes away the action but not the move button,
// and it is the one state that sends the notice.
TEST_F(InfoFrameTest, SpeckButtonsByColumnAndLevel) {
    const ButtonCase cases[] = {
        {"column 0", 0, 1, false, false, false, false, 1, "move_l", 78, 470, true, true, true, true, true, false},
        {"column 2", 2, 1, false, false, false, false, 2, "move_l", 78, 470, true, true, true, true, true, false},
        {"column 3", 3, 1, false, false, false, false, 1, "move_r", -78, -150, true, true, true, true, true, false},
        {"column 5", 5, 1, false, false, false, false, 1, "move_r", -78, -150, true, true, true, true, true, false},
        {"no moves left", 1, 1, false, false, false, false, 0, "move_l", 78, 470, true, false, false, true, true, true},
        {"petrified", 1, 1, false, false, true, false, 1, "move_l", 78, 470, true, false, true, true, false, false},
        {"tutorial", 4, 1, true, false, false, false, 1, "move_r", -78, -150, true, true, true, false, true, false},
        {"endless", 1, 77, false, true, false, false, 1, "move_l", 78, 470, false, true, true, true, true, false},
        {"shadow level", 1, 301, false, false, false, false, 1, "expmove_l", 78, 470, false, true, true, true, true,
         false},
        {"shadow level, no moves", 3, 301, false, false, false, false, 0, "expmove_r", -78, -150, false, false, false,
         true, true, true},
        {"shadow level, line act", 1, 301, false, false, false, true, 1, "expmove_l", 78, 470, false, true, true,
         true, false, false},
    };
    watch({ev::UICmdEvt::POPNFO_NOACTIONSLEFT});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        LiveData::current_level = c.level;
        LiveData::tutorial_mode = c.tutorial;
        LiveData::tutorial_fullinteraction_enabled = true;
        LiveData::endless_mode = c.endless;
        // Any value other than -99 stands here for a line act in progress, during which the move
        // is disabled but the action is not.
        LiveData::issue_actiontiles = c.lineAct ? 1 : -99;
        Unit* u = make(UnitsData::WZD, c.column, 3);
        u->movesLeft = c.movesLeft;
        u->isPetrified = c.petrified;
        openSpeck(u);
        auto& act = *unitOv->btnAct;
        auto& mv = *unitOv->btnMove;
        EXPECT_EQ(skinOf(mv), "ui/btns/" + c.skin + "_off");
        EXPECT_EQ(unitOv->mvbtn_home_x, u->get_currPixelX() + c.homeDx);
        EXPECT_EQ(mv.x(), unitOv->mvbtn_home_x);
        EXPECT_EQ(mv.y(), u->get_currPixelY() - 24);
        EXPECT_EQ(unitOv->mvbtn_hide_x, c.hideX);
        EXPECT_EQ(act.visible(), c.actVisible);
        EXPECT_EQ(act.enabled(), c.actEnabled);
        // 45 is the button's place in the top box; -40 is above the upper edge of the stage.
        EXPECT_EQ(act.y(), c.actOffered ? 45 : -40);
        EXPECT_EQ(mv.visible(), c.moveVisible);
        EXPECT_EQ(mv.enabled(), c.moveEnabled);
        EXPECT_EQ(count(ev::UICmdEvt::POPNFO_NOACTIONSLEFT), c.notice ? 1 : 0);
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
        pass(400);
        EXPECT_EQ(mv.x(), c.hideX);
        // Later cases use the same tiles again, so the speck has to be gone before the next one is
        // made.
        u->Destroy();
    }
    LiveData::tutorial_mode = false;
    LiveData::endless_mode = false;
    LiveData::issue_actiontiles = -99;
}

// As for the speck's move button, the side follows the column, but the distance is 80 and the
// button is level with the protectee's own y. The tutorial hides the button without disabling it,
// and the action button is not shown for a protectee.
TEST_F(InfoFrameTest, ProtecteeScareButtonByColumnAndLevel) {
    struct Case {
        int column, level;
        bool tutorial;
        std::string skin;
        int dx, hideX;
    } cases[] = {{2, 1, false, "scare_l", 80, 470},
                 {3, 1, false, "scare_r", -80, -150},
                 {0, 301, false, "expscare_l", 80, 470},
                 {5, 1, true, "scare_r", -80, -150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin + " column " + std::to_string(c.column));
        LiveData::current_level = c.level;
        LiveData::tutorial_mode = c.tutorial;
        LiveData::tutorial_fullinteraction_enabled = true;
        Protectee* p = protectee(1, c.column, 3);
        open(ev::EntityEvt::PROTECTEEINFO_VIEW_SHOW, p);
        pass(700);
        auto& mv = *protOv->btnMove;
        EXPECT_EQ(skinOf(mv), "ui/btns/" + c.skin + "_off");
        EXPECT_EQ(mv.x(), p->get_currPixelX() + c.dx);
        EXPECT_EQ(mv.y(), p->get_currPixelY());
        EXPECT_EQ(protOv->mvbtn_hide_x, c.hideX);
        EXPECT_EQ(mv.visible(), !c.tutorial);
        EXPECT_TRUE(mv.enabled());
        EXPECT_FALSE(protOv->btnAct->visible());
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
        pass(400);
        p->Destroy();
    }
    LiveData::tutorial_mode = false;
}

// The price depends on how often the command was used before. In a normal level a move with no
// earlier use is granted at 10 atoms, and after one use 19 are not enough. In a shadow level line
// acts are the currency: after two uses one is refused and two are accepted, and 100 atoms do not
// help a scare without any.
TEST_F(InfoFrameTest, AMoveOrScareCostsItsPriceAndIsRefusedBeyondIt) {
    struct Case {
        const char* what;
        bool speckEntity;
        int level, atoms, lineActs, uses;
        bool requested;
        std::string msgFrame;
        int bounces;
    } cases[] = {
        {"move at exactly its price", true, 1, 10, 0, 0, true, "", 0},
        {"move one atom short", true, 1, 19, 0, 1, false, "ui/infoovr/msgs/en/noacts", 0},
        {"scare at its price", false, 1, 40, 0, 2, true, "", 0},
        {"shadow move, two uses, one line act", true, 301, 0, 1, 2, false, "ui/infoovr/msgs/en/nobarrages", 1},
        {"shadow move, two uses, two line acts", true, 301, 0, 2, 2, true, "", 0},
        {"shadow scare, no line act", false, 301, 100, 0, 0, false, "ui/infoovr/msgs/en/nobarrages", 1},
    };
    watch({ev::GameFlowEvt::REQ_USE_UNITMOVE, ev::GameFlowEvt::REQ_USE_VIPSCARE, ev::UICmdEvt::REQ_BOUNCE_LINE_ACTS_NUM});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        LiveData::current_level = c.level;
        LiveData::set_turnatoms(c.atoms);
        LiveData::set_currLineActsNum(c.lineActs);
        // Moves and scares count their uses separately; setting both lets one column of the table
        // serve either kind.
        LiveData::move_usesindex = LiveData::scare_usesindex = c.uses;
        core::Object* entity = nullptr;
        UIActEntInfoOverlay* o = nullptr;
        if (c.speckEntity) {
            Unit* u = make(UnitsData::WZD, 1, 3);
            openSpeck(u);
            entity = u;
            o = unitOv;
        } else {
            Protectee* p = protectee(1, 1, 3);
            open(ev::EntityEvt::PROTECTEEINFO_VIEW_SHOW, p);
            pass(700);
            entity = p;
            o = protOv;
        }
        o->onTouchMove();
        const char* req = c.speckEntity ? ev::GameFlowEvt::REQ_USE_UNITMOVE : ev::GameFlowEvt::REQ_USE_VIPSCARE;
        // Stops the test on a wrong count, because sent.back() below needs the request to be
        // there.
        ASSERT_EQ(count(req), c.requested ? 1 : 0);
        if (c.requested) {
            EXPECT_EQ(sent.back().args.at(0).asObject(), entity);
        }
        // frameOf gives "" for a null image, so an empty msgFrame means that no message was put
        // up.
        EXPECT_EQ(frameOf(o->mMsg.get()), c.msgFrame);
        EXPECT_EQ(count(ev::UICmdEvt::REQ_BOUNCE_LINE_ACTS_NUM), c.bounces);
        // There is no turn engine in this fixture, so a changed balance could only come from the
        // overlay.
        EXPECT_EQ(LiveData::get_turnatoms(), c.atoms) << "the overlay charges nothing itself";
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
        // Outlasts the refusal message, whose removal is checked next, so the following case
        // starts without one.
        pass(2000);
        EXPECT_EQ(o->mMsg, nullptr);
    }
    LiveData::move_usesindex = LiveData::scare_usesindex = 0;
    LiveData::set_currLineActsNum(0);
}

TEST_F(InfoFrameTest, CommandsWaitForTheirButtonsToArrive) {
    watch({ev::GameFlowEvt::REQ_USE_UNITMOVE, ev::GameFlowEvt::FORCE_UNITACTIONING});
    // Enough atoms for either command, so that only the missing buttons can be the reason for
    // silence at 690 ms.
    LiveData::set_turnatoms(100);
    open(ev::EntityEvt::UNITINFO_VIEW_SHOW, speck());
    pass(690);
    unitOv->onTouchMove();
    unitOv->onTouchAction();
    EXPECT_TRUE(sent.empty());
    pass(120);
    unitOv->onTouchMove();
    EXPECT_EQ(count(ev::GameFlowEvt::REQ_USE_UNITMOVE), 1);
}

TEST_F(InfoFrameTest, TheActionNeedsABankedTurn) {
    watch({ev::GameFlowEvt::FORCE_UNITACTIONING});
    // One atom below the 20 that an action costs. The refusal leaves the overlay open with its
    // message, so the player can still page or move.
    LiveData::set_turnatoms(19);
    openSpeck(speck());
    unitOv->onTouchAction();
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_UNITACTIONING), 0);
    EXPECT_EQ(frameOf(unitOv->mMsg.get()), "ui/infoovr/msgs/en/noacts");
    EXPECT_TRUE(unitOv->bgBtm->visible());
}

// SetUp leaves the bank at zero, so each touch of the action button is refused. The second refusal
// comes while the first message is showing and must start that same image over, from transparent
// and double size, and not add another.
TEST_F(InfoFrameTest, ASecondRefusalRestartsTheOneMessage) {
    openSpeck(speck());
    unitOv->onTouchAction();
    pass(300);
    auto* first = unitOv->mMsg.get();
    ASSERT_NE(first, nullptr);
    unitOv->onTouchAction();
    EXPECT_EQ(unitOv->mMsg.get(), first);
    EXPECT_EQ(first->alpha(), 0);
    EXPECT_EQ(first->scaleX(), 2);
    int images = 0;
    // Counts the overlay's direct children of the message's class; a second message put beside the
    // first would make it two.
    for (int i = 0; i < unitOv->numChildren(); ++i)
        images += dynamic_cast<kv::ol::vor::kelvar::display::KvImage*>(unitOv->getChildAt(i)) != nullptr;
    EXPECT_EQ(images, 1);
    // 250 ms in, then the full 1200 ms hold after the second refusal.
    pass(250 + 1190);
    // This is 1440 ms after the second refusal, 10 ms before the hold ends at 250 + 1200 = 1450.
    // It is also 1740 ms after the first, when a message that had not been restarted would be
    // gone.
    ASSERT_NE(unitOv->mMsg, nullptr);
    EXPECT_DOUBLE_EQ(unitOv->mMsg->alpha(), 1);
    EXPECT_DOUBLE_EQ(unitOv->mMsg->scaleX(), 1);
    // Passes the end of the hold and the fade after it, to 1620 ms. The remembered frame name has
    // to be cleared along with the image.
    pass(20 + 160);
    EXPECT_EQ(unitOv->mMsg, nullptr);
    EXPECT_EQ(unitOv->mMsgLastTex, "");
}

TEST_F(InfoFrameTest, AMissingBodyFrameLeavesThatPageEmpty) {
    Unit* u = speck();
    // Has to be set before the opening, since the name of the action body is built from it then.
    u->abbr = "NO_SUCH_KIND";
    u->registerStatusEffect(StatusTypes::FURY, 2, {});
    openSpeck(u);
    ASSERT_TRUE(unitOv->visible());
    bool told = false;
    // Both parts must occur in the same line, so the message counts only when it names the missing
    // body.
    for (const auto& line : logged) told |= line.find("Texture is illegally null") != std::string::npos &&
                                           line.find("ui/infoovr/actions/en/NO_SUCH_KIND") != std::string::npos;
    EXPECT_TRUE(told);
    // The page keeps its place even though nothing is on it: action, lineage and status still give
    // a last index of 2. Only the child is left out, which moves the lineage plate up to child 0.
    EXPECT_EQ(unitOv->totalPages, 2);
    EXPECT_EQ(frameOf(unitOv->contents->getChildAt(0)), "ui/infoovr/lineages/" + LineageTypes::abbr(u->lineage));
    tapAt(10, 450);
    // The second tap follows with no time in between and still counts, since the page number
    // changes at the touch and not after the slide.
    tapAt(10, 450);
    EXPECT_EQ(unitOv->viewingPage, 2);
    // Had the failed body broken off the opening, the cover would still be refusing taps and the
    // overlay could not be closed; the lines below close it in the normal way.
    EXPECT_FALSE(LiveData::covergameplay_tempDeny);
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);  // a tap on the cover
    pass(400);
    EXPECT_FALSE(unitOv->visible());
    EXPECT_FALSE(LiveData::cover_ovrgame_shown);
}

}  // namespace
