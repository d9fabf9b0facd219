// The stock menu: when it refuses to open, what opening sends and does,
// the items by kind of level, the refusals (owned count first, then the
// level's limit) with short, missing and negative stored counts, the back
// key on each page and during slides, what a confirmed item sends and when,
// the tutorial's events, a level change while the menu is open, and
// requests that name no item.

#include <gtest/gtest.h>

#include <set>

#include "StockFixture.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/StockItems.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/stock/UIStockBtnGo.h"
#include "gridvale/uui/stock/UIStockFntNum.h"
#include "gridvale/uui/stock/UIStockMenu.h"
#include "gridvale/uui/stock/UIStockMenuConfirmer.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Starling.h"

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::stock::UIStockMenu;

namespace {

// Drives the stock menu by dispatched requests and reads back its public parts, the events it
// sends, the sounds and the log lines. A request opens the menu, a second one names an item, which
// is either refused or brings in the confirm page, and the visit ends by resume, back key,
// confirmation or a level change. Closing is announced at once, but the item and the return of
// placement follow about 220 ms later, so the order of waits and checks matters. The tests write
// the stored counts before opening, and a write made later is followed by a refresh request.
class UIStockMenuTest : public stocktest::StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        menu = onStage(std::make_shared<UIStockMenu>());
        watch({UICmdEvt::STOCK_OPENED, UICmdEvt::STOCK_CLOSED, UICmdEvt::DISALLOW_PLACEMENT,
               UICmdEvt::REALLOW_PLACEMENT, UICmdEvt::BUMPING_CHECK, GameFlowEvt::STOCK_APPLYITEM,
               UICmdEvt::TUT_STOCKITEMCONF, UICmdEvt::TUT_STOCKITEMCONFIRMED});
    }
    // Writes the raw value under the stock key without going through StoredData, which lets the
    // tests store lists that are too short, negative or of the wrong type.
    static void store(const core::Value& counts) {
        gridvale::util::DataStore::Put(gridvale::consts::VUNDERTHEHOOD::dsid_stock, counts);
    }
    void open() {
        Oper::dis(UICmdEvt::REQ_SHOW_STOCKMENU);
        // The buttons come alive between 390 and 460 ms after the request, so 500 ms leaves the
        // item page ready for use.
        wait(500);
    }
    void choose(int id) {
        Oper::dis(UICmdEvt::REQ_SHOW_STOCKITEM, core::makeList({id}));
        wait(450);
    }
    // Gives item id and choice of the first applied item, as in "2,1", "none" if the event came
    // without arguments, and an empty string if it was not sent. A test that applies several items
    // has to clear sent in between.
    std::string applied() const {
        for (const auto& s : sent)
            if (s.type == GameFlowEvt::STOCK_APPLYITEM)
                return s.args ? s.args->at(0).toString() + "," + s.args->at(1).toString() : "none";
        return "";
    }
    double sentAt(const std::string& type) const {
        for (const auto& s : sent)
            if (s.type == type) return s.at;
        // Below any real time, so a missing event fails a comparison with a lower bound.
        return -1;
    }

    // Owned by the stage, which lets it go when the fixture removes its children.
    UIStockMenu* menu = nullptr;
};

TEST_F(UIStockMenuTest, ItOpensOnlyWhileTheLevelRunsWithEveryProtecteeAlive) {
    struct Case {
        const char* what;
        bool over, alive, opens;
    } cases[] = {{"over", true, true, false}, {"a protectee died", false, false, false}, {"running", false, true, true}};
    // The row that opens has to stay last. The rows share one menu and one record of events, and
    // nothing closes or clears them in between.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LiveData::level_over = c.over;
        LiveData::all_protectees_alive = c.alive;
        Oper::dis(UICmdEvt::REQ_SHOW_STOCKMENU);
        // Read without a wait: visibility, the notice and the pause all take effect while the
        // request is dispatched.
        EXPECT_EQ(menu->visible(), c.opens);
        EXPECT_EQ(count(UICmdEvt::STOCK_OPENED), c.opens ? 1 : 0);
        EXPECT_EQ(platform::Starling::gameIsPaused(), c.opens);
    }
}

TEST_F(UIStockMenuTest, OpeningPausesDimsAndSlidesInBeforeTheButtonsWork) {
    store(core::makeList({3, 0, 1, 7}));
    Oper::dis(UICmdEvt::REQ_SHOW_STOCKMENU);
    EXPECT_EQ(types(), (std::vector<std::string>{UICmdEvt::STOCK_OPENED, UICmdEvt::DISALLOW_PLACEMENT}));
    EXPECT_TRUE(platform::Starling::gameIsPaused());
    // The bar waits at the right edge, reaches 0 when the slide ends and leaves to -320 on
    // closing.
    EXPECT_EQ(menu->barTop->x(), 320);
    wait(390);
    EXPECT_FALSE(menu->btnResume->enabled());
    wait(70);
    EXPECT_TRUE(menu->btnResume->enabled());
    EXPECT_EQ(menu->barTop->x(), 0);
    EXPECT_EQ(menu->stock->y(), 90);
    EXPECT_NEAR(menu->bg->alpha(), 0.75, 1e-9);
    const char* shown[] = {"3", "0", "1", "7"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(menu->count[i]->text(), shown[i]);
    // The 4 is the limit that StockFixture sets for all its tests.
    EXPECT_EQ(frameOf(menu->limitLeft.get()), "ui/nums/stocklimits/4");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(menu->item[i]->x(), 84);
        // Rows lie 72 apart, at 46, 118, 190 and 262.
        EXPECT_EQ(menu->item[i]->y(), 46 + 72 * i);
    }
}

TEST_F(UIStockMenuTest, TheItemsByKindOfLevel) {
    struct Case {
        const char* what;
        int level;
        bool puzzle, endless, lineAct;
        double itemAlpha, item3Alpha, countAlpha;
        bool enabled012, enabled3, limitShown;
        std::string item3;
    } cases[] = {
        {"normal", 1, false, false, false, 1, 1, 1, true, true, true, "ui/stock/t_3"},
        {"puzzle", 4, true, false, false, 0.5, 0.5, 0.5, false, false, false, "ui/stock/t_3"},
        {"endless", 77, false, true, false, 1, 0.5, 1, true, false, true, "ui/stock/t_3"},
        {"shadow", 301, false, false, false, 1, 1, 1, true, true, true, "ui/stock/t_3_exp"},
        {"shadow, line act", 301, false, false, true, 0.5, 1, 0.5, false, true, true, "ui/stock/t_3_exp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LiveData::current_level = c.level;
        LiveData::current_stage = 3;
        LiveData::puzzle_mode = c.puzzle;
        LiveData::endless_mode = c.endless;
        // The value 0 brings on the line-act case on level 301; -99 is what the fixture sets for
        // the other tests.
        LiveData::issue_actiontiles = c.lineAct ? 0 : -99;
        open();
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(menu->item[i]->alpha(), c.itemAlpha) << i;
            EXPECT_EQ(menu->goBtn[i]->enabled(), c.enabled012) << i;
        }
        EXPECT_DOUBLE_EQ(menu->item[3]->alpha(), c.item3Alpha);
        // The four counts share one alpha even where item 3 differs from the rest: in endless mode
        // its count stays at 1 beside a picture at 0.5, and in the line act it is the other way
        // round.
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(menu->count[i]->alpha(), c.countAlpha) << i;
        EXPECT_EQ(menu->goBtn[3]->enabled(), c.enabled3);
        EXPECT_EQ(menu->limitLeft->visible(), c.limitShown);
        // The last number in the name is the stage set above, so item 2 shows the same frame in
        // all the rows.
        EXPECT_EQ(frameOf(menu->item[2].get()), "ui/stock/t_2_3");
        EXPECT_EQ(frameOf(menu->item[3].get()), c.item3);
        menu->dismiss();
        wait(300);
    }
    // StockFixture puts back endless_mode and issue_actiontiles but not puzzle_mode, so the test
    // does it itself.
    LiveData::puzzle_mode = false;
}

TEST_F(UIStockMenuTest, RefusalsTestTheOwnedCountFirstThenTheLimit) {
    struct Case {
        const char* what;
        core::Value stored;
        int id, limit;
        bool countBounces, limitBounces, confirms;
    } cases[] = {
        {"none owned", core::makeList({0, 2, 2, 2}), 0, 2, true, false, false},
        {"owned, no use left", core::makeList({2, 2, 2, 2}), 1, 0, false, true, false},
        {"neither", core::makeList({2, 2, 0, 2}), 2, 0, true, false, false},
        {"short list", core::makeList({2}), 3, 2, true, false, false},
        {"negative entry", core::makeList({2, -3, 2, 2}), 1, 2, true, false, false},
        {"damaged entry", core::makeList({2, 2, core::Value("x"), 2}), 2, 2, true, false, false},
        {"owned and allowed", core::makeList({1, 1, 1, 1}), 3, 1, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The denial is looked up in the whole record, so a sound left from the previous row would
        // count for this one.
        sounds.clear();
        store(c.stored);
        LiveData::stockitems_limit = c.limit;
        open();
        Oper::dis(UICmdEvt::REQ_SHOW_STOCKITEM, core::makeList({c.id}));
        // Long enough for a bounce to have passed scale 1.5 and short of its end at 600 ms. The
        // further 500 ms below see it back at 1.
        wait(150);
        EXPECT_EQ(menu->count[c.id]->scaleX() > 1.5, c.countBounces);
        // With no item owned and no use left, as in "neither", the count alone bounces, because
        // the limit is not looked at once the first test has refused.
        EXPECT_EQ(menu->limitLeft->scaleX() > 1.5, c.limitBounces);
        const bool denied = std::find(sounds.begin(), sounds.end(), "common_denied") != sounds.end();
        EXPECT_EQ(denied, !c.confirms);
        wait(500);
        EXPECT_DOUBLE_EQ(menu->count[c.id]->scaleX(), 1);
        EXPECT_DOUBLE_EQ(menu->limitLeft->scaleX(), 1);
        EXPECT_EQ(menu->stock->x(), c.confirms ? -480 : 0);
        EXPECT_EQ(menu->lastConfirmId, c.confirms ? c.id : -1);
        // From the confirm page the first back key returns to the items and the second closes the
        // menu. After a refusal the first closes it and the second goes unheard.
        Oper::dis(UICmdEvt::REQ_ANDR_BACK);
        wait(450);
        Oper::dis(UICmdEvt::REQ_ANDR_BACK);
        wait(300);
        EXPECT_FALSE(menu->visible());
    }
    EXPECT_EQ(applied(), "");
}

TEST_F(UIStockMenuTest, TheBackKeyByPage) {
    open();
    // Nothing was stored, yet the assertion below expects the confirm page, so a fresh profile has
    // to own at least one of item 1.
    choose(1);
    ASSERT_EQ(menu->stock->x(), -480);
    // On the confirm page it slides back, and does nothing during the slide.
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    wait(100);
    // Comes 100 ms into the slide. If it were heard here it would find the item page on its way in
    // and close the menu.
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(count(UICmdEvt::STOCK_CLOSED), 0);
    wait(350);
    EXPECT_EQ(menu->stock->x(), 0);
    // On the item page it closes; after that it is not heard.
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    EXPECT_EQ(count(UICmdEvt::STOCK_CLOSED), 1);
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    wait(300);
    EXPECT_EQ(count(UICmdEvt::STOCK_CLOSED), 1);
    EXPECT_FALSE(menu->visible());
    EXPECT_EQ(applied(), "");
    EXPECT_FALSE(platform::Starling::gameIsPaused());
}

TEST_F(UIStockMenuTest, AConfirmedObstacleIsSentWithItsChoiceOnceTheCoverHasFaded) {
    struct Case {
        bool next;
        std::string args;
    } cases[] = {{true, "2,1"}, {false, "2,0"}, {true, "2,1"}};
    // The row without showObs_1 sits between two rows with it, so a choice of 1 left from the
    // first would turn its "2,0" into "2,1".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        sent.clear();
        open();
        choose(2);
        if (c.next) menu->confirm->showObs_1();
        // Taken right before the confirmation, so that the time of the apply event can be measured
        // against it: nothing after 210 ms, sent by 230 ms.
        const double confirmed = platform::Clock::nowMs();
        menu->onConfirmerConfirmed();
        EXPECT_EQ(count(UICmdEvt::STOCK_CLOSED), 1);
        wait(210);
        EXPECT_EQ(applied(), "");
        wait(20);
        EXPECT_EQ(applied(), c.args);
        EXPECT_GE(sentAt(GameFlowEvt::STOCK_APPLYITEM) - confirmed, 220);
        const auto order = types();
        auto at = std::find(order.begin(), order.end(), GameFlowEvt::STOCK_APPLYITEM);
        ASSERT_LE(std::distance(at, order.end()), 3);
        // The item goes out before placement is allowed again, and the bumping check comes last.
        EXPECT_EQ(*(at + 1), UICmdEvt::REALLOW_PLACEMENT);
        EXPECT_EQ(*(at + 2), UICmdEvt::BUMPING_CHECK);
        EXPECT_FALSE(platform::Starling::gameIsPaused());
    }
}

TEST_F(UIStockMenuTest, TheOpenedAndClosedNoticesCarryTheirFlagOnEveryWayOut) {
    // The third way out needs an item 0 that is not refused.
    store(core::makeList({3, 3, 3, 3}));
    for (const char* way : {"resume", "back key", "confirmed item"}) {
        SCOPED_TRACE(way);
        sent.clear();
        open();
        // The way is chosen by its first letter, so the names must keep different initials; one
        // that is neither r nor b falls through to the confirmation.
        if (way[0] == 'r') {
            menu->dismiss();
        } else if (way[0] == 'b') {
            Oper::dis(UICmdEvt::REQ_ANDR_BACK);
        } else {
            choose(0);
            menu->onConfirmerConfirmed();
        }
        wait(300);
        EXPECT_EQ(count(UICmdEvt::STOCK_OPENED), 1);
        EXPECT_EQ(count(UICmdEvt::STOCK_CLOSED), 1);
        for (const auto& s : sent) {
            if (s.type != UICmdEvt::STOCK_OPENED && s.type != UICmdEvt::STOCK_CLOSED) continue;
            // The arguments are checked first, because the next line reads entry 0, which holds
            // true for opened and false for closed.
            ASSERT_TRUE(s.args && s.args->size() == 1) << s.type;
            EXPECT_EQ(s.args->at(0), core::Value(s.type == UICmdEvt::STOCK_OPENED)) << s.type;
        }
    }
}

TEST_F(UIStockMenuTest, TheMusicFallsWhileTheMenuIsOpen) {
    gridvale::audio::BGMPlayer::isPlaying = true;  // as while a level's track plays
    LiveData::music_muted = false;
    open();
    EXPECT_DOUBLE_EQ(gridvale::audio::BGMPlayer::to_universal_m, 0.3);
    menu->dismiss();
    // The level is back as soon as dismiss returns, before the menu has left the screen.
    EXPECT_DOUBLE_EQ(gridvale::audio::BGMPlayer::to_universal_m, 1.0);
    wait(300);
    // These fields are static and outlast the test, so they are put back for those that follow.
    gridvale::audio::BGMPlayer::reset();
    gridvale::audio::BGMPlayer::isPlaying = false;
}

TEST_F(UIStockMenuTest, ResumeClosesWithoutAnItem) {
    open();
    menu->dismiss();
    EXPECT_EQ(count(UICmdEvt::STOCK_CLOSED), 1);
    // The closed notice has already gone out, but placement stays locked until the cover has
    // faded.
    EXPECT_EQ(count(UICmdEvt::REALLOW_PLACEMENT), 0);
    wait(230);
    EXPECT_EQ(count(UICmdEvt::REALLOW_PLACEMENT), 1);
    EXPECT_EQ(count(UICmdEvt::BUMPING_CHECK), 1);
    EXPECT_EQ(applied(), "");
    EXPECT_EQ(menu->barTop->x(), -320);
}

TEST_F(UIStockMenuTest, TheTutorialHearsTheConfirmPageAndEveryClose) {
    LiveData::tutorial_mode = true;
    LiveData::tut_stock_items = {0, 1, 0, 0};
    store(core::makeList({5, 5, 5, 5}));
    open();
    // In the tutorial the counts come from tut_stock_items and not from the store, which holds 5
    // of each here. That is why item 0 is refused below.
    EXPECT_EQ(menu->count[0]->text(), "0");
    EXPECT_EQ(menu->count[1]->text(), "1");
    choose(0);
    EXPECT_EQ(count(UICmdEvt::TUT_STOCKITEMCONF), 0) << "a refused item opens no confirm page";
    choose(1);
    EXPECT_EQ(count(UICmdEvt::TUT_STOCKITEMCONF), 1);
    menu->dismiss();
    wait(300);
    // Dismissed from the confirm page without a confirmation, and the event still comes: it marks
    // the close, not the choice.
    EXPECT_EQ(count(UICmdEvt::TUT_STOCKITEMCONFIRMED), 1);
    open();
    menu->dismiss();
    wait(300);
    EXPECT_EQ(count(UICmdEvt::TUT_STOCKITEMCONFIRMED), 2);
    // StockFixture restores tut_stock_items but not this flag.
    LiveData::tutorial_mode = false;
}

TEST_F(UIStockMenuTest, ALevelChangeWhileOpenAppliesNothingToTheNextLevel) {
    open();
    choose(3);
    menu->onConfirmerConfirmed();
    // Less than the 220 ms after which a confirmed item is sent, so the level change finds the
    // item still pending and has to cancel it.
    wait(100);
    Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    EXPECT_FALSE(menu->visible());
    EXPECT_FALSE(platform::Starling::gameIsPaused());
    // Well past the moment at which the item would have been sent, so an empty result means it was
    // dropped and not merely late.
    wait(500);
    EXPECT_EQ(applied(), "");
    EXPECT_EQ(count(UICmdEvt::REALLOW_PLACEMENT), 0);
    EXPECT_FALSE(menu->btnResume->enabled());
    // The back key is let go; the next opening works as ever.
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    open();
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(menu->stock->x(), 0);
    EXPECT_FALSE(menu->confirm->visible());
}

TEST_F(UIStockMenuTest, RequestsThatNameNoItemChangeNothing) {
    open();
    logged.clear();
    Oper::dis(UICmdEvt::REQ_SHOW_STOCKITEM);
    Oper::dis(UICmdEvt::REQ_SHOW_STOCKITEM, core::makeList({7}));
    Oper::dis(UICmdEvt::REQ_REFRESHSTOCKITEMCOUNT, core::makeList({-2}));
    Oper::dis(UICmdEvt::REQ_REFRESHSTOCKITEMCOUNT);
    wait(450);
    EXPECT_EQ(menu->stock->x(), 0);
    EXPECT_EQ(menu->lastConfirmId, -1);
    EXPECT_TRUE(sounds.empty() || std::find(sounds.begin(), sounds.end(), "common_denied") == sounds.end());
    int told = 0;
    for (const auto& line : logged) told += line.find("for no stock item") != std::string::npos;
    // Four requests go out and three messages are expected, so one of the four passes without this
    // line in the log.
    EXPECT_EQ(told, 3);
}

// The kinds of stock item are one number: the table of items, the stored
// counts, the menu's rows and the draws of an award all follow it, and the
// first id past it is no item anywhere.
TEST_F(UIStockMenuTest, EveryListOfItemsHoldsTheStockKinds) {
    using gridvale::data::StockItems;
    constexpr int kinds = StockItems::KINDS;
    const auto& table = StockItems::StockItemsShim();
    ASSERT_EQ(static_cast<int>(table.size()), kinds);
    for (int k = 0; k < kinds; ++k) EXPECT_TRUE(table.has(k)) << k;
    EXPECT_EQ(table.grabInt(StockItems::ACTION_POINT, "unitId", 0), -2) << "the last kind is the banked turn";
    EXPECT_EQ(static_cast<int>(gridvale::data::StoredData::getStockItemsCount()->size()), kinds);

    auto counts = core::makeList();
    // The counts run 1, 2, 3 and so on, all different, so a row that read its neighbour's entry
    // would show the wrong number.
    for (int k = 0; k < kinds; ++k) counts->push_back(k + 1);
    store(counts);
    open();
    ASSERT_EQ(static_cast<int>(menu->item.size()), kinds);
    ASSERT_EQ(static_cast<int>(menu->goBtn.size()), kinds);
    ASSERT_EQ(static_cast<int>(menu->count.size()), kinds);
    for (int k = 0; k < kinds; ++k) EXPECT_EQ(menu->count[k]->text(), std::to_string(k + 1)) << k;

    logged.clear();
    choose(kinds);
    EXPECT_EQ(menu->lastConfirmId, -1) << "no row past the last kind";
    // The id is one past the last kind: the change must be turned away and must not lengthen the
    // stored list.
    gridvale::data::StoredData::alterStockItemCount(kinds, 1);
    EXPECT_EQ(static_cast<int>(gridvale::data::StoredData::getStockItemsCount()->size()), kinds);
    int told = 0;
    for (const auto& line : logged) told += line.find("no stock item") != std::string::npos;
    EXPECT_EQ(told, 2) << "the menu and the profile say so";

    std::set<int> drawn, weighted;
    // A check by chance, so the number of draws matters. A kind that came up once in 20 draws
    // would be missed in all 400 with a probability of 0.95 to the power of 400, roughly one in
    // 800 million.
    for (int i = 0; i < 400; ++i) {
        drawn.insert(StockItems::getRandom());
        weighted.insert(StockItems::getWeightedRandom());
    }
    std::set<int> all;
    for (int k = 0; k < kinds; ++k) all.insert(k);
    // Equality works both ways: no kind is left out, and no id outside the range is drawn.
    EXPECT_EQ(drawn, all);
    EXPECT_EQ(weighted, all);
}

TEST_F(UIStockMenuTest, ARefreshReReadsOneCount) {
    store(core::makeList({1, 1, 1, 1}));
    open();
    // Written while the menu is open, so the 9 reaches the row through the refresh request, which
    // names row 2.
    store(core::makeList({1, 1, 9, 1}));
    Oper::dis(UICmdEvt::REQ_REFRESHSTOCKITEMCOUNT, core::makeList({2}));
    EXPECT_EQ(menu->count[2]->text(), "9");
    EXPECT_EQ(menu->count[1]->text(), "1");
}

TEST_F(UIStockMenuTest, TheLimitPictureShowsZeroToTen) {
    struct Case {
        int limit;
        std::string frame;
    } cases[] = {{-3, "ui/nums/stocklimits/0"}, {0, "ui/nums/stocklimits/0"}, {2, "ui/nums/stocklimits/2"},
                 {10, "ui/nums/stocklimits/10"}, {14, "ui/nums/stocklimits/10"}};
    // Limits outside the pictures are drawn as the nearest one, -3 as 0 and 14 as 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        LiveData::stockitems_limit = c.limit;
        open();
        EXPECT_EQ(frameOf(menu->limitLeft.get()), c.frame);
        // Closed and waited out, so that the next limit is shown by a fresh opening.
        menu->dismiss();
        wait(300);
    }
}

}  // namespace
