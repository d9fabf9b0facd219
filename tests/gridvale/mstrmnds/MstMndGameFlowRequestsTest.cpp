// The player's requests to the game flow controller in a level played
// headless, sent as the HUD, the overlays and the stock menu send them:
// speck actioning and entity touches, the shadow levels' line acts, stock
// items and loot awards, undo and the line-act reset, speck moves and
// protectee scares.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Json.h"
#include "core/Num.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/StockItems.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/objpools/display/PLMidGameLootAward.h"
#include "gridvale/play/EmptiedLevelFixture.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"

namespace playtest {
namespace {

using entitytest::Enemy;
using gridvale::data::StockItems;
using gridvale::data::StoredData;
using gridvale::data::UnitsData;
using gridvale::entities::Protectee;
using gf = ev::GameFlowEvt;
using ui = ev::UICmdEvt;
using ee = ev::EntityEvt;

// Drives the controller through events and reads the outcome from LiveData, the board, the stored
// record and the list of recorded event names. Most tests build a bare level with emptyLevel, set
// the counters they need by hand, send a request and compare. LiveData is shared static state, so
// tests that set a flag directly set it back afterwards.
class Requests : public EmptiedLevelTest {
protected:
    void SetUp() override {
        EmptiedLevelTest::SetUp();
        // The handler keeps the name of the event and drops its arguments, so a test can compare
        // the whole list in order, as the touch tests do. The name is copied into the lambda as a
        // string.
        for (const char* type :
             {gf::FORCE_MANUALUNITACTIONING, gf::LINEACT_RESET, gf::LINEACT_INITED, gf::SCAREAGAIN_INVOKE,
              ui::DISALLOW_UNDO, ui::ALLOW_UNDO, ui::REQ_BOUNCE_LINE_ACTS_NUM, ui::OVRCOVER_UNIT_CHOSEN,
              ui::OVRCOVER_PROTECTEE_CHOSEN, ui::OVRCOVER_ENEMY_CHOSEN, ee::UNITINFO_VIEW_SHOW,
              ee::PROTECTEEINFO_VIEW_SHOW, ee::ENEMYINFO_VIEW_SHOW, ui::COVER_OVRGAME_HIDE})
            record(type, [this, t = std::string(type)](const core::List&) { events.push_back(t); });
        // An undo switches interaction off and on again before send returns, so a check made
        // afterwards could not see it. This handler samples the flag at the moment the event
        // passes.
        record(ui::DISALLOW_UNDO, [this](const core::List&) {
            if (LiveData::total_game_interaction_disabled) interactionOffAtDisallow = true;
        });
    }

    // Dispatches through the game's own dispatcher. The tests rely on the handlers having run by
    // the time this returns; effects with a delay need pass as well.
    static void send(const char* type, std::initializer_list<core::Value> args = {}) {
        Oper::dis(type, core::makeList(args));
    }
    // The handler sets this and does not clear it, so a test resets it right before the step it
    // wants to observe.
    bool interactionOffAtDisallow = false;

    // A whole number or flag (1, 0) of the stored unfinished-level record (-1000: none).
    static int stored(const std::string& key) {
        // Reads the stored text and not LiveData, which shows whether a change was saved and not
        // just made. No record, text that does not parse, a missing key and a value that is
        // neither number nor flag all end in -1000, which no expected count can be mistaken for.
        const auto parsed = core::Json::parse(gridvale::util::DataStore::peek("unfings").asText());
        const core::RecordPtr r = parsed ? parsed->asRecord() : nullptr;
        const core::Value v = r ? r->get(key) : core::Value();
        if (v.isBool()) return v.asBool() ? 1 : 0;
        return v.isNumber() ? core::Num::toInt(v.asFloat()) : -1000;
    }

    static void stock(int kind, int count) {
        // Stock can be changed here by a difference, not set. Taking away far more than a test
        // ever owns brings the count to 0, since it does not go below that, and the second call
        // then gives exactly the wanted count.
        StoredData::alterStockItemCount(kind, -1000);
        StoredData::alterStockItemCount(kind, count);
    }
};

// --- Speck actioning ---------------------------------------------------------------------

struct ActionCase {
    const char* name;
    int level;
    int atoms;
    bool starts;
    // Read after the cover is hidden, and so unused in a row where the request does not start an
    // action.
    int atomsAfter;
};

// A banked turn is 20 atoms: 19 is one short, 20 leaves 0 and 50 leaves 30. Level 301 starts the
// action just the same but keeps its 20.
const ActionCase kActions[] = {
    {"19 atoms: no banked turn", 5, 19, false, 19},
    {"20 atoms: one turn, paid at the end", 5, 20, true, 0},
    {"50 atoms", 5, 50, true, 30},
    {"a shadow level pays nothing", 301, 20, true, 20},
};

TEST_F(Requests, ASpeckActionNeedsABankedTurnRunsOnTheCoverAndIsPaidWhenItEnds) {
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.name);
        emptyLevel(c.level);
        // The pointer is kept so that the end of the pass can tell an untouched hand from a new
        // speck of the same kind.
        Unit* hand = inHand();
        Unit* actor = speck(UnitsData::WZD, 2, 2);
        LiveData::set_turnatoms(c.atoms);
        send(gf::REQ_UNITACTIONING);
        EXPECT_EQ(LiveData::unit_actioning, c.starts);
        EXPECT_EQ(LiveData::flowactivity_count, c.starts ? 1 : 0);
        EXPECT_EQ(LiveData::placement_interaction_enabled, !c.starts) << "a pending action closes placement";
        // A refused request has no cover to go through, so the pass ends once the counters are
        // seen unchanged.
        if (!c.starts) continue;
        send(ui::COVER_OVRGAME_SHOW);
        // Stands in for the player's touch on the cover. The choice alone does nothing yet: the
        // action and its payment come with the event that the cover is hidden.
        LiveData::unitaction_actioner = actor;
        send(ui::COVER_OVRGAME_HIDDEN);
        EXPECT_EQ(LiveData::get_turnatoms(), c.atomsAfter);
        EXPECT_FALSE(LiveData::unit_actioning);
        EXPECT_FALSE(LiveData::unitaction_actioner);
        EXPECT_EQ(LiveData::flowactivity_count, 0);
        // The activity is counted twice, in LiveData and in the controller itself. Both must
        // return to 0, because a LiveData count left above 0 makes later requests be refused.
        EXPECT_EQ(flow->userFlowActivities, 0);
        EXPECT_TRUE(LiveData::placement_interaction_enabled);
        EXPECT_EQ(inHand(), hand) << "a speck action issues no speck";
        // The cover is also used by other flows, so hiding it again with no action pending must
        // neither act nor take another 20 atoms.
        send(ui::COVER_OVRGAME_HIDDEN);
        EXPECT_EQ(LiveData::get_turnatoms(), c.atomsAfter) << "a later cover does not act again";
    }
}

TEST_F(Requests, ACancelOrACoverGoneWithoutAChoiceEndsThePendingActionUnpaid) {
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "dismissed");
        emptyLevel(5);
        speck(UnitsData::WZD, 2, 2);
        LiveData::set_turnatoms(40);
        send(gf::REQ_UNITACTIONING);
        send(ui::COVER_OVRGAME_SHOW);
        // The two endings take different paths: a cancel ends the action while the cover is still
        // up, whereas hiding the cover ends it because no actioner was chosen.
        if (cancel) send(gf::REQ_CANCEL_UNITACTIONING);
        else send(ui::COVER_OVRGAME_HIDDEN);
        EXPECT_FALSE(LiveData::unit_actioning);
        EXPECT_EQ(LiveData::flowactivity_count, 0);
        EXPECT_EQ(flow->userFlowActivities, 0);
        EXPECT_TRUE(LiveData::placement_interaction_enabled);
        EXPECT_EQ(LiveData::get_turnatoms(), 40);
        // The action is already over here in both passes. If the cancel lowered the counts without
        // looking for a pending action, they would go to -1.
        send(gf::REQ_CANCEL_UNITACTIONING);
        EXPECT_EQ(LiveData::flowactivity_count, 0) << "a cancel without a pending action counts nothing";
        EXPECT_EQ(flow->userFlowActivities, 0);
    }
}

TEST_F(Requests, TheOverlaysForcedActionAndEachSpeckOfALineActionArePaidOutsideShadowLevels) {
    for (int level : {5, 301}) {
        SCOPED_TRACE(level);
        const bool pays = level < 300;
        emptyLevel(level);
        Unit* actor = speck(UnitsData::WZD, 2, 2);
        LiveData::set_turnatoms(60);
        // Sent twice on purpose: the first starts the action, the second finds it pending. A count
        // of 2 would never get back to 0, since the action ends once.
        send(gf::FORCE_UNITACTIONING);
        send(gf::FORCE_UNITACTIONING);
        EXPECT_EQ(LiveData::flowactivity_count, 1) << "a second start while one is pending counts nothing";
        LiveData::unitaction_actioner = actor;
        send(ui::COVER_OVRGAME_HIDDEN);
        // The overlay's action costs one turn of 20, 60 to 40, however often it was asked for.
        EXPECT_EQ(LiveData::get_turnatoms(), pays ? 40 : 60);

        // This way needs no cover: the activity stays open, with the placement hidden, until a
        // speck acts, so the payment hangs on procAction.
        send(gf::FORCE_MANUALUNITACTIONING);
        EXPECT_TRUE(LiveData::forced_fullyhide_currplace);
        actor->procAction(nullptr);
        // The second price of 20 takes 40 to 20. A shadow level still has its 60 after both
        // actions.
        EXPECT_EQ(LiveData::get_turnatoms(), pays ? 20 : 60) << "a line action's speck costs a banked turn";
        EXPECT_FALSE(LiveData::forced_fullyhide_currplace);
        EXPECT_EQ(LiveData::flowactivity_count, 0);
    }
}

TEST_F(Requests, ARequestIsRefusedWhileAnotherFlowRunsOrATurnIsInProgress) {
    emptyLevel(5);
    // Enough for two turns, so neither refusal below can come from a lack of atoms.
    LiveData::set_turnatoms(40);
    // Set by hand to stand for another running flow. It goes back to 0 before the second half, so
    // that the turn in progress is the one reason left to refuse.
    LiveData::flowactivity_count = 1;
    send(gf::REQ_UNITACTIONING);
    EXPECT_FALSE(LiveData::unit_actioning);
    LiveData::flowactivity_count = 0;
    MstMndGameFlow::turnInProgress = true;
    send(gf::REQ_UNITACTIONING);
    EXPECT_FALSE(LiveData::unit_actioning);
    // The flag is static and would outlive this test, so it is set back here.
    MstMndGameFlow::turnInProgress = false;
}

// --- Entity touches ----------------------------------------------------------------------------

struct TouchCase {
    const char* name;
    int level;
    bool cover;
    bool endless;
    const char* speckEvent;  // for a touch on an acting speck; null: nothing
    // Null stands for no event, as with the speck.
    const char* enemyEvent;
};

// A speck's box and an enemy's box follow different rules: the puzzle level opens the enemy's but
// not the speck's. With the cover up the same touches turn into choices for the cover.
const TouchCase kTouches[] = {
    {"campaign: the boxes open", 5, false, false, ee::UNITINFO_VIEW_SHOW, ee::ENEMYINFO_VIEW_SHOW},
    {"the cover is up: a touch picks", 5, true, false, ui::OVRCOVER_UNIT_CHOSEN, ui::OVRCOVER_ENEMY_CHOSEN},
    {"shadow level, no action pending: nothing", 301, false, false, nullptr, nullptr},
    {"puzzle level: specks do not open", 4, false, false, nullptr, ee::ENEMYINFO_VIEW_SHOW},
    {"endless mode: nothing", 5, false, true, nullptr, nullptr},
};

TEST_F(Requests, ATouchOnAnEntityOpensItsBoxOrPicksItAsTheModesAllow) {
    for (const TouchCase& c : kTouches) {
        SCOPED_TRACE(c.name);
        emptyLevel(c.level);
        Unit* actor = speck(UnitsData::WZD, 2, 2);
        // The rock is touched in every row but has no entry in the expected list: as an obstacle
        // it must give no event, whether the touch would open a box or pick.
        Unit* rock = speck(UnitsData::ObsStg1_ROCK, 3, 2);
        Enemy* foe = enemy(gridvale::data::EnemiesData::GOBLIN, 1);
        LiveData::cover_ovrgame_shown = c.cover;
        LiveData::endless_mode = c.endless;
        // Drops what building the level recorded, so that the list compared below holds the three
        // touches alone.
        forget();
        send(ui::PLACED_UNIT_TOUCHED, {core::Value(actor)});
        send(ui::PLACED_UNIT_TOUCHED, {core::Value(rock)});
        send(ui::ENEMY_TOUCHED, {core::Value(foe)});
        // Built in the order the touches are sent, speck before enemy, because the lists are
        // compared element by element.
        std::vector<std::string> expected;
        if (c.speckEvent) expected.push_back(c.speckEvent);
        if (c.enemyEvent) expected.push_back(c.enemyEvent);
        EXPECT_EQ(events, expected);
        // Both flags are set back by hand so that the next row, and the next test, starts with
        // neither.
        LiveData::cover_ovrgame_shown = false;
        LiveData::endless_mode = false;
    }
}

TEST_F(Requests, APendingActionLetsOnlyTheCoverPickAndNoTouchPassesWhileInteractionIsOff) {
    emptyLevel(5);
    Unit* actor = speck(UnitsData::WZD, 2, 2);
    Enemy* foe = enemy(gridvale::data::EnemiesData::GOBLIN, 1);
    LiveData::set_turnatoms(20);
    send(gf::REQ_UNITACTIONING);
    forget();
    // In this level the same touch opens the enemy's box when nothing is pending, so the empty
    // list is due to the pending action.
    send(ui::ENEMY_TOUCHED, {core::Value(foe)});
    EXPECT_TRUE(events.empty()) << "no enemy box while an action is pending";
    LiveData::cover_ovrgame_shown = true;
    send(ui::ENEMY_TOUCHED, {core::Value(foe)});
    EXPECT_EQ(events, std::vector<std::string>{ui::OVRCOVER_ENEMY_CHOSEN});
    // From here the cover has its answer. A further pick would replace the actioner between the
    // choice and the action.
    LiveData::unitaction_actioner = actor;
    forget();
    send(ui::PLACED_UNIT_TOUCHED, {core::Value(actor)});
    EXPECT_TRUE(events.empty()) << "the actioner is chosen";
    LiveData::cover_ovrgame_shown = false;
    // Ends the pending action first. Without this the last touch would be ignored for that reason,
    // and the check would say nothing about the interaction flag.
    send(gf::REQ_CANCEL_UNITACTIONING);
    LiveData::total_game_interaction_disabled = true;
    send(ui::PLACED_UNIT_TOUCHED, {core::Value(actor)});
    EXPECT_TRUE(events.empty());
    LiveData::total_game_interaction_disabled = false;
}

// --- Line acts of the shadow levels ----------------------------------------------------------------

TEST_F(Requests, SpendingALineActTurnsTheHandIntoAnActionTileOrBouncesTheCount) {
    emptyLevel(301);
    LiveData::set_currLineActsNum(0);
    forget();
    send(ui::REQ_FORCE_LINEACT);
    // The whole list is compared, so with no line act left the request bounces the number and
    // sends none of the other recorded events, such as the one that forbids undo.
    EXPECT_EQ(events, std::vector<std::string>{ui::REQ_BOUNCE_LINE_ACTS_NUM});

    LiveData::set_currLineActsNum(2);
    // Two line acts are available, so the refusal can come from the running activity alone.
    LiveData::flowactivity_count = 1;
    send(ui::REQ_FORCE_LINEACT);
    EXPECT_EQ(LiveData::get_currLineActsNum(), 2) << "nothing while an activity runs";
    LiveData::flowactivity_count = 0;

    // Read before the request, because the speck in hand is replaced and the action tile has to
    // appear on the same tile.
    const int x = inHand()->get_currTileX(), y = inHand()->get_currTileY();
    const int issued = LiveData::num_lineActsIssued;
    forget();
    send(ui::REQ_FORCE_LINEACT);
    EXPECT_EQ(LiveData::get_currLineActsNum(), 1);
    EXPECT_EQ(LiveData::num_lineActsIssued, issued + 1);
    // Guards the pointer: the checks below read the new speck in hand.
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->kind, UnitsData::LN_ACT);
    EXPECT_EQ(inHand()->get_currTileX(), x);
    EXPECT_EQ(inHand()->get_currTileY(), y);
    // The count of tiles to issue stands at 2 while the first one is already in hand, and the flag
    // marks the sequence as running; an undo in a shadow level looks at this state to choose
    // between a plain undo and a reset.
    EXPECT_EQ(LiveData::issue_actiontiles, 2);
    EXPECT_TRUE(LiveData::forced_issue_actiontiles);
    EXPECT_EQ(count(gf::LINEACT_INITED), 1);
    // At least one and not exactly one, as more than one step of the change may forbid undo.
    EXPECT_GE(count(ui::DISALLOW_UNDO), 1);
    EXPECT_EQ(played("lineactinit"), 1);
}

TEST_F(Requests, TheRecordStoredAfterALineActHoldsTheActionTileInHand) {
    for (bool request : {true, false}) {
        SCOPED_TRACE(request ? "the player spends a line act" : "the action-tile sequence is begun");
        emptyLevel(301);
        LiveData::set_currLineActsNum(2);
        // Both events put an action tile in the hand, but the request costs one of the 2 line acts
        // while the bare start of the sequence costs none. That is why the last expectation is 1
        // in one pass and 2 in the other.
        const char* type = request ? ui::REQ_FORCE_LINEACT : ui::ACTIONTILEDEQ_INIT;
        send(type);
        ASSERT_EQ(inHand()->kind, UnitsData::LN_ACT);
        // The record has to be written after the hand is swapped and the counters are set. Written
        // earlier, it would bring back the old speck with the line act already spent.
        EXPECT_EQ(stored("currPlKind"), UnitsData::LN_ACT);
        EXPECT_EQ(stored("iat"), 2);
        EXPECT_EQ(stored("fiat"), 1);
        EXPECT_EQ(stored("clan"), request ? 1 : 2);
    }
}

// --- Stock items and loot awards -----------------------------------------------------------------

TEST_F(Requests, TheActionPointItemAddsATurn200MsLaterCappedAtAFullBank) {
    emptyLevel(5);
    stock(3, 2);
    // Taken as a starting value and not as a fixed number, since the limit comes from the level.
    const int limit = LiveData::stockitems_limit;
    // 90 plus a turn of 20 would be 110, so the result of 100 shows the cap.
    LiveData::set_turnatoms(90);
    // The arguments are the item's kind and the choice within it; the action point has no choices
    // and is sent with -1.
    send(gf::STOCK_APPLYITEM, {3, -1});
    // The delay is tried from both sides: at 190 ms nothing has been added, and 20 ms later, at
    // 210, the atoms are there.
    pass(190);
    EXPECT_EQ(LiveData::get_turnatoms(), 90);
    pass(20);
    EXPECT_EQ(LiveData::get_turnatoms(), 100);
    EXPECT_EQ(StoredData::getStockItemCount(3), 1);
    EXPECT_EQ(LiveData::stockitems_limit, limit - 1);
    EXPECT_EQ(played("stockitem_issued"), 1);
}

TEST_F(Requests, ASpeckItemReplacesTheHandOnItsTileAndTheRecordHoldsTheNewSpeck) {
    emptyLevel(5);
    stock(0, 1);
    Unit* old = inHand();
    // Taken before the item is applied, since the old speck leaves the hand and its position can
    // no longer be asked for.
    const int x = old->get_currTileX(), y = old->get_currTileY();
    send(gf::STOCK_APPLYITEM, {0, 0});
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->kind, UnitsData::SK_MEGA);
    EXPECT_EQ(inHand()->get_currTileX(), x);
    EXPECT_EQ(inHand()->get_currTileY(), y);
    EXPECT_EQ(flow->lastCreateKind, UnitsData::SK_MEGA);
    EXPECT_EQ(StoredData::getStockItemCount(0), 0);
    // The stored text is searched for the number itself, so this line must be changed along with
    // the number of SK_MEGA.
    const std::string record = gridvale::util::DataStore::find("unfings", "").toString();
    EXPECT_NE(record.find("\"currPlKind\":15"), std::string::npos) << record;
    // The speck in hand sits over a tile without occupying it, so replacing it must leave the list
    // of free tiles in step with the board.
    expectFreeTilesAgree("a new speck in hand takes no tile");
}

TEST_F(Requests, ASpeckItemOverAnOccupiedTileLandsOnTheClosestFreeTile) {
    emptyLevel(5);
    speck(UnitsData::SK_WISE, 1, 1);
    stock(1, 1);
    stock(0, 1);
    // An anti speck comes first because an ordinary speck in hand cannot stand over an occupied
    // tile, which is the situation needed here.
    send(gf::STOCK_APPLYITEM, {1, 0});
    ASSERT_TRUE(inHand() && inHand()->get_isAntispeck());
    inHand()->moveToTile(1, 1);  // the anti speck hovers over the speck
    // The last touch is set to the same occupied tile, so neither the hand's position nor the
    // touch offers a free place.
    LiveData::last_touched_x = 1;
    LiveData::last_touched_y = 1;
    send(gf::STOCK_APPLYITEM, {0, 0});
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->kind, UnitsData::SK_MEGA);
    EXPECT_TRUE(MstMndMapper::unitTileFree(inHand()->get_currTileX(), inHand()->get_currTileY()));
    // The distance is counted in steps along the two axes: from 1, 1 the tile 2, 1 is 1 away and
    // 2, 2 is 2 away.
    EXPECT_LE(std::abs(inHand()->get_currTileX() - 1) + std::abs(inHand()->get_currTileY() - 1), 2);
}

struct ItemUndoCase {
    const char* name;
    int kind, variant;
    // True when the undo of the placement is still possible after the item has been applied.
    bool undoKept;
};

// An undo also puts the turn atoms back to what they were at the placement. A speck item does not
// touch them and can be issued again afterwards, but the atoms from an action point would be lost
// with the item already used up.
const ItemUndoCase kItemUndos[] = {
    {"a mega speck comes back next", 0, 0, true},
    {"an anti speck comes back next", 1, 0, true},
    {"an obstacle comes back next", 2, 0, true},
    {"the action point would be taken back with the atoms", 3, -1, false},
};

TEST_F(Requests, TheUndoOfThePlacementOutlivesASpeckItemButNotTheActionPointItem) {
    for (const ItemUndoCase& c : kItemUndos) {
        SCOPED_TRACE(c.name);
        emptyLevel(5);
        stock(c.kind, 1);
        // Leaves room below the cap of 100, so the action point's 20 atoms count in full.
        LiveData::set_turnatoms(40);
        const int placedKind = inHand()->kind;
        // The first free tile now and the last one later, which keeps the two placements of this
        // test apart.
        const auto [x, y] = freeTiles().front();
        tap(x, y);
        ASSERT_TRUE(settle());
        pass(2000);  // the placement's turn number lands
        ASSERT_TRUE(flow->undoAvailable());
        send(gf::STOCK_APPLYITEM, {c.kind, c.variant});
        // Longer than the 200 ms after which the action point adds its atoms, so the amount read
        // below already contains them.
        pass(300);
        ASSERT_EQ(StoredData::getStockItemCount(c.kind), 0);
        // For a speck item this is the item's speck; for the action point it is the speck the turn
        // had issued.
        const int given = inHand()->kind;
        const int atoms = LiveData::get_turnatoms();
        EXPECT_EQ(flow->undoAvailable(), c.undoKept);
        send(ui::REQ_UNDO);
        // Here the undo must do nothing at all: the board keeps the placement and the bank keeps
        // the atoms.
        if (!c.undoKept) {
            EXPECT_FALSE(MstMndMapper::unitTileFree(x, y)) << "the placement stands";
            EXPECT_EQ(LiveData::get_turnatoms(), atoms) << "the item's atoms stay";
            continue;
        }
        EXPECT_TRUE(MstMndMapper::unitTileFree(x, y)) << "the placement is undone";
        ASSERT_TRUE(inHand());
        // The undone speck returns to the hand and pushes the item's speck back by one. The next
        // placement then brings up that speck from the queue, without taking from the stock, which
        // stays at 0.
        EXPECT_EQ(inHand()->kind, placedKind);
        const auto [nx, ny] = freeTiles().back();
        tap(nx, ny);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(inHand());
        EXPECT_EQ(inHand()->kind, given) << "the item's speck is issued after the undone one";
        EXPECT_EQ(StoredData::getStockItemCount(c.kind), 0) << "and the item is not given twice";
    }
}

struct RefusedItem {
    const char* name;
    // owned is applied to every kind and limit to the level's remaining uses, so a row can close
    // off either one.
    int kind, variant, owned, limit;
};

// Rows with a stock of 3 and a limit of 4 have enough of both, so they can be refused for the kind
// or the choice alone. KINDS is the first number past the valid range of 0 to KINDS - 1.
const RefusedItem kRefused[] = {
    {"an item kind that does not exist", 7, 0, 3, 4},
    {"the first kind past the last", StockItems::KINDS, 0, 3, 4},
    {"no item given", -1, -1, 3, 4},
    {"none left", 0, 0, 0, 4},
    {"the level's limit is used up", 3, 0, 3, 0},
    {"an obstacle choice that does not exist", 2, 9, 3, 4},
};

TEST_F(Requests, AnInvalidItemOrChoiceOrAnItemWithNoneLeftDoesNothing) {
    for (const RefusedItem& c : kRefused) {
        SCOPED_TRACE(c.name);
        emptyLevel(5);
        // Each kind gets the same stock, so the loop at the end also notices an item taken from a
        // kind other than the one requested.
        for (int k = 0; k < StockItems::KINDS; ++k) stock(k, c.owned);
        LiveData::stockitems_limit = c.limit;
        LiveData::set_turnatoms(40);
        Unit* hand = inHand();
        send(gf::STOCK_APPLYITEM, {c.kind, c.variant});
        // Waits past the 200 ms delay of the action point; a wrong grant would otherwise come
        // after the check of the atoms.
        pass(300);
        EXPECT_EQ(inHand(), hand);
        EXPECT_EQ(LiveData::get_turnatoms(), 40);
        EXPECT_EQ(LiveData::stockitems_limit, c.limit);
        for (int k = 0; k < StockItems::KINDS; ++k) EXPECT_EQ(StoredData::getStockItemCount(k), c.owned);
        EXPECT_EQ(played("stockitem_issued"), 0);
    }
}

TEST_F(Requests, APuzzleLevelKeepsItsItemLimitAndAShadowLevelAwardsNoActionPoints) {
    emptyLevel(4);
    ASSERT_TRUE(LiveData::puzzle_mode);
    stock(StockItems::ACTION_POINT, 1);
    const int limit = LiveData::stockitems_limit;
    send(gf::STOCK_APPLYITEM, {StockItems::ACTION_POINT, -1});
    // The item is really used up, 1 to 0, so the unchanged limit is not the result of a refusal.
    // In a campaign level the same item lowers the limit by 1.
    EXPECT_EQ(StoredData::getStockItemCount(StockItems::ACTION_POINT), 0);
    EXPECT_EQ(LiveData::stockitems_limit, limit);

    emptyLevel(301);
    for (int k = 0; k < StockItems::KINDS; ++k) stock(k, 0);
    // The award is drawn at random, so 40 different seeds are tried; setting the seed makes each
    // draw the same from run to run.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        core::Random::game().seed(seed);
        flow->issueRandomLootAward(100, 100);
    }
    EXPECT_EQ(StoredData::getStockItemCount(StockItems::ACTION_POINT), 0);
    int awarded = 0;
    // Adds up the kinds below the action point. A total of 40 shows that each call gave one item
    // and that none was dropped in place of an action point.
    for (int k = 0; k < StockItems::ACTION_POINT; ++k) awarded += StoredData::getStockItemCount(k);
    EXPECT_EQ(awarded, 40);
}

TEST_F(Requests, AScoreStepAwardsOneItemThatFliesToTheStockButton) {
    emptyLevel(77);
    for (int k = 0; k < StockItems::KINDS; ++k) stock(k, 0);
    // Counts the award clips in use. The test compares against the count before the event, so
    // clips already in flight do not matter.
    const auto flying = [] { return gridvale::objpools::display::PLMidGameLootAward::inUse().size(); };
    const std::size_t before = flying();
    send(gf::HIGHSCORE_STOCKITEMAWARD, {true});
    int owned = 0;
    for (int k = 0; k < StockItems::KINDS; ++k) owned += StoredData::getStockItemCount(k);
    // The kind is left to chance, so the sum over the kinds is checked: exactly one item in total.
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(flying(), before + 1);
}

// --- Undo and the line-act reset ---------------------------------------------------------------------

TEST_F(Requests, AnUndoPutsThePlacementBackOnceWithTapsIgnoredMeanwhile) {
    // In a shadow level this flag turns an undo into a reset of the line action. The second pass
    // shows that a campaign level still takes the placement back.
    for (bool forcedTiles : {false, true}) {
        SCOPED_TRACE(forcedTiles ? "a campaign level ignores the action-tile flag" : "plain");
        emptyLevel(5);
        const auto free = freeTiles();
        const auto [x, y] = free[free.size() / 2];
        const int kind = inHand()->kind;
        tap(x, y);
        ASSERT_TRUE(settle());
        ASSERT_FALSE(MstMndMapper::unitTileFree(x, y));
        // Some turns change the board in a way that forbids undo. Skipping leaves the whole test,
        // so a stale first pass also drops the second.
        if (!flow->undoAvailable()) GTEST_SKIP() << "the turn made the undo stale";
        LiveData::forced_issue_actiontiles = forcedTiles;
        // The turn just played may itself have forbidden undo, so the sample is cleared to let the
        // undo's own event set it.
        interactionOffAtDisallow = false;
        send(ui::REQ_UNDO);
        EXPECT_TRUE(interactionOffAtDisallow) << "no tap is taken while the board is rebuilt";
        EXPECT_FALSE(LiveData::total_game_interaction_disabled);
        EXPECT_TRUE(MstMndMapper::unitTileFree(x, y));
        ASSERT_TRUE(inHand());
        EXPECT_EQ(inHand()->kind, kind);
        EXPECT_FALSE(flow->undoAvailable());
        expectFreeTilesAgree("after an undo");
        // The same pointer after a second request shows that the hand was not even rebuilt, which
        // comparing kinds would miss.
        Unit* hand = inHand();
        send(ui::REQ_UNDO);
        EXPECT_EQ(inHand(), hand) << "one undo per placement";
        LiveData::forced_issue_actiontiles = false;
    }
}

TEST_F(Requests, AnUndoIsRefusedOnceSomethingMadeTheSnapshotStale) {
    emptyLevel(5);
    const auto free = freeTiles();
    tap(free[0].first, free[0].second);
    ASSERT_TRUE(settle());
    Unit* hand = inHand();
    // A running flow makes the controller ignore the request. It is cleared again before the event
    // that forbids undo, so the two reasons are tried one at a time.
    LiveData::flowactivity_count = 1;
    send(ui::REQ_UNDO);
    EXPECT_EQ(inHand(), hand) << "no undo while a flow runs";
    LiveData::flowactivity_count = 0;
    send(ui::DISALLOW_UNDO);
    send(ui::REQ_UNDO);
    EXPECT_EQ(inHand(), hand);
    // The hand alone does not prove it: the tile must still be taken, or the placement would have
    // been undone behind an unchanged hand.
    EXPECT_FALSE(MstMndMapper::unitTileFree(free[0].first, free[0].second));
}

struct ResetCase {
    const char* name;
    // Action tiles of the current line action already placed when the undo comes.
    int tilesOnBoard;
    int issueBefore;
    int issueAfter;
};

// The tiles taken off are added back to the number still to issue: 0 + 1 = 1, 1 + 1 = 2 and 0 + 2
// = 2. With no tile on the board the number goes from 1 to 2, the full pair.
const ResetCase kResets[] = {
    {"no action tile on the board", 0, 1, 2},
    {"one tile, the issue at 0", 1, 0, 1},
    {"one tile, the issue at 1", 1, 1, 2},
    {"two tiles", 2, 0, 2},
};

TEST_F(Requests, AShadowUndoDuringTheActionTilesResetsTheLineAction) {
    for (const ResetCase& c : kResets) {
        SCOPED_TRACE(c.name);
        emptyLevel(301);
        // This flag, in a shadow level, is what sends the undo request to the line-act reset.
        LiveData::forced_issue_actiontiles = true;
        LiveData::issue_actiontiles = c.issueBefore;
        // The tiles go to 0, 0 and 2, 0, which are the places checked for being free after the
        // reset.
        for (int i = 0; i < c.tilesOnBoard; ++i) speck(UnitsData::LN_ACT, i * 2, 0);
        Unit* other = speck(UnitsData::LN_ACT, 5, 5);
        other->lineActGroup = LiveData::lineact_group + 1;  // a tile of another group stays
        forget();
        send(ui::REQ_UNDO);
        EXPECT_EQ(LiveData::issue_actiontiles, c.issueAfter);
        EXPECT_TRUE(LiveData::forced_issue_actiontiles);
        // The current line action's tiles are lifted, while the one at 5, 5 stays because its
        // group number differs.
        for (int i = 0; i < c.tilesOnBoard; ++i) EXPECT_TRUE(MstMndMapper::unitTileFree(i * 2, 0));
        EXPECT_FALSE(MstMndMapper::unitTileFree(5, 5));
        EXPECT_EQ(count(gf::LINEACT_RESET), 1);
        EXPECT_EQ(played("lineactinit"), 1);
    }
}

// --- Speck moves and protectee scares -------------------------------------------------------------------

TEST_F(Requests, MovesCostTurnAtomsByUseOutsideShadowLevelsAndLineActsInThem) {
    // Prices by the number of earlier moves, in atoms for campaign levels and in line acts for
    // shadow levels. With two earlier moves the price is 40 atoms, leaving 60 of 100, or 2 line
    // acts, leaving 6 of 8. From the sixth move on the price stays at the last step.
    const int atoms[] = {10, 20, 40, 60, 80, 100, 100};
    const int lineActs[] = {1, 1, 2, 3, 4, 5, 5};
    for (int level : {5, 301}) {
        for (int uses = 0; uses < 7; ++uses) {
            SCOPED_TRACE("level " + std::to_string(level) + ", earlier moves " + std::to_string(uses));
            emptyLevel(level);
            Unit* moved = speck(UnitsData::WZD, 2, 2);
            LiveData::move_usesindex = uses;
            // 100 atoms and 8 line acts cover the highest prices, 100 and 5, so no pass is refused
            // for lack of means.
            LiveData::set_turnatoms(100);
            LiveData::set_currLineActsNum(8);
            send(gf::REQ_USE_UNITMOVE, {core::Value(moved)});
            // The request alone moves and charges nothing; the move is carried out when the cover
            // is gone.
            send(ui::COVER_OVRGAME_HIDDEN);
            EXPECT_EQ(LiveData::move_usesindex, uses + 1);
            // Both balances are checked in each branch: one falls by the price and the other must
            // not change.
            if (level > 300) {
                EXPECT_EQ(LiveData::get_turnatoms(), 100);
                EXPECT_EQ(LiveData::get_currLineActsNum(), 8 - lineActs[uses]);
            } else {
                EXPECT_EQ(LiveData::get_turnatoms(), 100 - atoms[uses]);
                EXPECT_EQ(LiveData::get_currLineActsNum(), 8) << "no line acts are taken outside shadow levels";
            }
        }
    }
}

TEST_F(Requests, AMoveWaitsForTheCoverThenTheSpeckIsInHandAndTheOldHandComesNext) {
    emptyLevel(5);
    Unit* hand = inHand();
    // Copied out before the move, because the hand is exchanged and its speck is needed again only
    // as a kind to issue.
    const int handKind = hand->kind, hx = hand->get_currTileX(), hy = hand->get_currTileY();
    Unit* moved = speck(UnitsData::RNG, 1, 1);
    LiveData::set_turnatoms(50);
    const int mns = LiveData::get_currMNSNum();
    send(gf::REQ_USE_UNITMOVE, {core::Value(moved)});
    EXPECT_EQ(count(ui::COVER_OVRGAME_HIDE), 1);
    EXPECT_EQ(played("move"), 1);
    EXPECT_EQ(inHand(), hand) << "nothing changes before the cover is hidden";
    // Until the cover is hidden the moved speck still occupies its tile and nothing has been paid,
    // so the board, the hand and the atoms change together.
    EXPECT_FALSE(MstMndMapper::unitTileFree(1, 1));
    EXPECT_EQ(LiveData::get_turnatoms(), 50);
    send(ui::COVER_OVRGAME_HIDDEN);
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->kind, UnitsData::RNG);
    // The moved speck takes over the tile over which the old hand was hovering, not its own former
    // tile, which becomes free.
    EXPECT_EQ(inHand()->get_currTileX(), hx);
    EXPECT_EQ(inHand()->get_currTileY(), hy);
    EXPECT_TRUE(MstMndMapper::unitTileFree(1, 1));
    expectFreeTilesAgree("after a move");
    // The first move costs 10 atoms: 50 to 40.
    EXPECT_EQ(LiveData::get_turnatoms(), 40);
    EXPECT_EQ(LiveData::get_currMNSNum(), mns + 1);
    // The request must be forgotten once carried out, or the next cover to close would move and
    // charge again.
    send(ui::COVER_OVRGAME_HIDDEN);
    EXPECT_EQ(LiveData::get_turnatoms(), 40) << "one request moves once";

    const auto free = freeTiles();
    // Places the moved speck, which makes the game issue the next one. That has to be the speck
    // set aside by the move and not a newly drawn one.
    tap(free[0].first, free[0].second);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->kind, handKind) << "the speck that was in hand is issued next";
}

TEST_F(Requests, APaidMoveOrScareIsStoredWithItsCostAndItsUse) {
    for (int level : {5, 301}) {
        for (bool move : {true, false}) {
            SCOPED_TRACE("level " + std::to_string(level) + (move ? ", a move" : ", a scare"));
            emptyLevel(level);
            Unit* moved = speck(UnitsData::RNG, 1, 1);
            Protectee* vip = protectee(gridvale::data::ProtecteesData::all.front(), 4, 4);
            // Both balances are filled, so the same lines can pay in either kind of level.
            LiveData::set_turnatoms(50);
            LiveData::set_currLineActsNum(4);
            // A reference, so that the reads after the request see the new value of whichever
            // counter this pass is about.
            int& uses = move ? LiveData::move_usesindex : LiveData::scare_usesindex;
            const int usesBefore = uses;
            // A move is carried out once the cover is hidden; a scare acts on the request itself.
            if (move) {
                send(gf::REQ_USE_UNITMOVE, {core::Value(moved)});
                send(ui::COVER_OVRGAME_HIDDEN);
                EXPECT_EQ(stored("currPlKind"), UnitsData::RNG);
            } else {
                send(gf::REQ_USE_VIPSCARE, {core::Value(vip)});
            }
            // Compares the saved numbers with the live ones after payment. If the record were
            // written before the cost was taken or the use counted, loading it would give the
            // price back.
            EXPECT_EQ(stored("ap"), LiveData::get_turnatoms());
            EXPECT_EQ(stored("clan"), LiveData::get_currLineActsNum());
            EXPECT_EQ(uses, usesBefore + 1);
            EXPECT_EQ(stored(move ? "ulmv" : "ulsc"), uses);
            EXPECT_EQ(stored("cmnsn"), LiveData::get_currMNSNum());
        }
    }
}

TEST_F(Requests, AMoveOrScareThePlayerCannotAffordIsRefused) {
    for (int level : {5, 301}) {
        SCOPED_TRACE(level);
        emptyLevel(level);
        Unit* moved = speck(UnitsData::WZD, 2, 2);
        Protectee* vip = protectee(gridvale::data::ProtecteesData::all.front(), 4, 4);
        // One atom short of the first price of 10. With 0 line acts the shadow level cannot pay
        // its first price of 1 either.
        LiveData::set_turnatoms(9);
        LiveData::set_currLineActsNum(0);
        const int mns = LiveData::get_currMNSNum();
        forget();
        send(gf::REQ_USE_UNITMOVE, {core::Value(moved)});
        // Sent although the request is refused: a move wrongly left waiting would be carried out
        // here and show up in the checks below.
        send(ui::COVER_OVRGAME_HIDDEN);
        send(gf::REQ_USE_VIPSCARE, {core::Value(vip)});
        EXPECT_EQ(played("move"), 0);
        EXPECT_EQ(played("scare"), 0);
        EXPECT_FALSE(MstMndMapper::unitTileFree(2, 2));
        EXPECT_EQ(LiveData::get_turnatoms(), 9);
        EXPECT_EQ(LiveData::get_currLineActsNum(), 0);
        EXPECT_EQ(LiveData::get_currMNSNum(), mns);
    }
}

TEST_F(Requests, AScareIsPaidCountedAndCanBeRepeatedFreeOnALiveProtecteeOnly) {
    emptyLevel(5);
    Protectee* vip = protectee(gridvale::data::ProtecteesData::all.front(), 2, 2);
    ASSERT_TRUE(vip);
    LiveData::set_turnatoms(100);
    send(gf::REQ_USE_VIPSCARE, {core::Value(vip)});
    EXPECT_EQ(played("scare"), 1);
    // The first scare costs 10 atoms, the same as a first move.
    EXPECT_EQ(LiveData::get_turnatoms(), 90);
    EXPECT_EQ(LiveData::scare_usesindex, 1);
    // The scared protectee is remembered here, because the request for a free repeat names none.
    EXPECT_EQ(LiveData::last_scared_vip.get(), vip);
    EXPECT_EQ(count(ui::COVER_OVRGAME_HIDE), 1);
    EXPECT_EQ(count(gf::SCAREAGAIN_INVOKE), 0) << "the free repeat is offered in shadow levels";
    pass(2000);
    // A repeat neither pays nor counts as a use: the atoms stay at 90 and the number of uses at 1.
    send(gf::REQ_FREE_VIPSCARE);
    EXPECT_EQ(played("scare"), 2) << "the free repeat scares the protectee last scared";
    EXPECT_EQ(LiveData::get_turnatoms(), 90);
    EXPECT_EQ(LiveData::scare_usesindex, 1);
    pass(2000);
    // Marked dead by hand while it is still the one remembered, so the repeat has to look at its
    // state and not just at whether there is one.
    vip->isKilled = true;
    send(gf::REQ_FREE_VIPSCARE);
    EXPECT_EQ(played("scare"), 2) << "a dead protectee is not scared";
    vip->isKilled = false;

    emptyLevel(301);
    Protectee* shadowVip = protectee(gridvale::data::ProtecteesData::all.front(), 2, 2);
    // In a shadow level the first scare costs one line act, 3 to 2, and the offer of a free repeat
    // is sent.
    LiveData::set_currLineActsNum(3);
    send(gf::REQ_USE_VIPSCARE, {core::Value(shadowVip)});
    EXPECT_EQ(count(gf::SCAREAGAIN_INVOKE), 1);
    EXPECT_EQ(LiveData::get_currLineActsNum(), 2);
}

TEST_F(Requests, TheMovesAndScaresNumberNeverPassesFive) {
    emptyLevel(5);
    Protectee* vip = protectee(gridvale::data::ProtecteesData::all.front(), 2, 2);
    for (int i = 0; i < 7; ++i) {
        // Filled up again in each round so that all seven scares can be paid.
        LiveData::set_turnatoms(100);
        send(gf::REQ_USE_VIPSCARE, {core::Value(vip)});
        pass(1500);
    }
    // The number of uses goes on to 7 while the number kept beside it stops at 5, so the two must
    // not be taken for one another.
    EXPECT_EQ(LiveData::scare_usesindex, 7);
    EXPECT_EQ(LiveData::get_currMNSNum(), 5);
}

}  // namespace
}  // namespace playtest
