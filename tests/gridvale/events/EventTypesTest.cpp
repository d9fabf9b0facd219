/*
 * Pins the wire names of the game's events and checks that they travel through the Oper hub
 * unchanged. A table pairs class constants with their literal strings; its rows are dispatched,
 * heard by a temporary listener, and then matched in the other direction against the constants
 * that GameEventClasses reports. The remaining hub tests look at payloads and at how UICmdInput
 * turns keys and touch phases into UICmdEvt types. The last test reads the LayerWiring table
 * without dispatching, comparing it with literal strings, so a renamed constant shows up there as
 * well.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/events/UICmdInput.h"
#include "kv/ol/vor/core/HubFixture.h"
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"
#include "platform/input/Key.h"
#include "platform/input/TouchPhase.h"

using core::Callback;
using core::List;
using core::Value;
using namespace gridvale::events;
using kv::ol::vor::kelvar::events::KvDisplayObjEvent;

namespace {

// One row ties a constant to the literal it must equal. The two strings are kept apart on purpose:
// if the expected text were taken from the constant, a changed constant would go unnoticed. The
// name serves the failure trace and takes no part in the comparison.
struct TypeCase {
    const char* constant;
    // The part before the first hyphen has to be the short name of the event class, because the
    // test below cuts the text there to count rows per class and to check the event's toString.
    const char* text;
    const char* name;
};

// Every type string of the game's event classes, as the constants must read.
const TypeCase kTypes[] = {
    {GameFlowEvt::LEVEL_CLEARPREVIOUS, "GameFlowEvt-0", "LEVEL_CLEARPREVIOUS"},
    {GameFlowEvt::LEVEL_ABOUTTOBEGIN, "GameFlowEvt-1", "LEVEL_ABOUTTOBEGIN"},
    {GameFlowEvt::LEVEL_BEGIN, "GameFlowEvt-2", "LEVEL_BEGIN"},
    {GameFlowEvt::LEVEL_SETSTAGEMAP, "GameFlowEvt-3", "LEVEL_SETSTAGEMAP"},
    {GameFlowEvt::GAME_PAUSED, "GameFlowEvt-4", "GAME_PAUSED"},
    {GameFlowEvt::GAME_UNPAUSED, "GameFlowEvt-5", "GAME_UNPAUSED"},
    {GameFlowEvt::PLACING_FLOW_ENDED, "GameFlowEvt-6", "PLACING_FLOW_ENDED"},
    {GameFlowEvt::ACTIVITY_FLOW_BEGINNING, "GameFlowEvt-7", "ACTIVITY_FLOW_BEGINNING"},
    {GameFlowEvt::ACTIVITY_FLOW_ENDED, "GameFlowEvt-8", "ACTIVITY_FLOW_ENDED"},
    {GameFlowEvt::GLOBAL_TURN_PROC, "GameFlowEvt-9", "GLOBAL_TURN_PROC"},
    {GameFlowEvt::ENEMY_FLOW_ENDED, "GameFlowEvt-nmeflowend", "ENEMY_FLOW_ENDED"},
    {GameFlowEvt::REQ_UNITACTIONING, "GameFlowEvt-b", "REQ_UNITACTIONING"},
    {GameFlowEvt::REQ_CANCEL_UNITACTIONING, "GameFlowEvt-c", "REQ_CANCEL_UNITACTIONING"},
    {GameFlowEvt::UNITACTIONING_BEGIN, "GameFlowEvt-d", "UNITACTIONING_BEGIN"},
    {GameFlowEvt::UNITACTIONING_ENDED, "GameFlowEvt-e", "UNITACTIONING_ENDED"},
    {GameFlowEvt::FORCE_UNITACTIONING, "GameFlowEvt-f", "FORCE_UNITACTIONING"},
    {GameFlowEvt::ACTIONING_INITED, "GameFlowEvt-i", "ACTIONING_INITED"},
    {GameFlowEvt::FORCE_MANUALUNITACTIONING, "GameFlowEvt-manuact", "FORCE_MANUALUNITACTIONING"},
    {GameFlowEvt::LINEACT_INITED, "GameFlowEvt-lainited", "LINEACT_INITED"},
    {GameFlowEvt::LINEACT_RESET, "GameFlowEvt-lareset", "LINEACT_RESET"},
    {GameFlowEvt::LINEACT_COMPLETED, "GameFlowEvt-lacompleted", "LINEACT_COMPLETED"},
    {GameFlowEvt::LINEACT_FLOW_ENDED, "GameFlowEvt-lafended", "LINEACT_FLOW_ENDED"},
    {GameFlowEvt::LINEACT_COUNTDOWN_CHANGED, "GameFlowEvt-lacntchng", "LINEACT_COUNTDOWN_CHANGED"},
    {GameFlowEvt::TURNATOMS_MODIFIED, "GameFlowEvt-a", "TURNATOMS_MODIFIED"},
    {GameFlowEvt::HIGHSCORE_UPDATED, "GameFlowEvt-v", "HIGHSCORE_UPDATED"},
    {GameFlowEvt::HIGHSCORE_STOCKITEMAWARD, "GameFlowEvt-w", "HIGHSCORE_STOCKITEMAWARD"},
    {GameFlowEvt::STOCK_APPLYITEM, "GameFlowEvt-t", "STOCK_APPLYITEM"},
    {GameFlowEvt::REQ_USE_UNITMOVE, "GameFlowEvt-req-use-mv", "REQ_USE_UNITMOVE"},
    {GameFlowEvt::REQ_USE_VIPSCARE, "GameFlowEvt-req-use-scare", "REQ_USE_VIPSCARE"},
    {GameFlowEvt::SCAREAGAIN_INVOKE, "GameFlowEvt-sa-invoke", "SCAREAGAIN_INVOKE"},
    {GameFlowEvt::REQ_FREE_VIPSCARE, "GameFlowEvt-req-free-scare", "REQ_FREE_VIPSCARE"},
    {GameFlowEvt::SCAREAGAIN_DISMISS, "GameFlowEvt-sa-dismiss", "SCAREAGAIN_DISMISS"},
    {GameFlowEvt::SHOW_TARGETS_INFO, "GameFlowEvt-show-targsinfo", "SHOW_TARGETS_INFO"},
    {GameFlowEvt::SHOW_EXP_TARGETS_INFO, "GameFlowEvt-show-exp-targsinfo", "SHOW_EXP_TARGETS_INFO"},
    {GameFlowEvt::REQ_PRELV_TUTORIAL_INVOKE, "GameFlowEvt-u", "REQ_PRELV_TUTORIAL_INVOKE"},
    {GameFlowEvt::REQ_HIGHSCORE_ENDLESS, "GameFlowEvt-req-hse", "REQ_HIGHSCORE_ENDLESS"},
    {GameFlowEvt::REQ_HIGHSCORE_ASSAULT, "GameFlowEvt-req-hsa", "REQ_HIGHSCORE_ASSAULT"},
    {GameFlowEvt::REQ_HIGHSCORE_ENDLESS_SUBMIT, "GameFlowEvt-req-hse-sub", "REQ_HIGHSCORE_ENDLESS_SUBMIT"},
    {GameFlowEvt::NEW_WAVE_IN, "GameFlowEvt-k", "NEW_WAVE_IN"},
    {GameFlowEvt::REQ_SPAWN_AM_WAVE, "GameFlowEvt-req-spawnamwv", "REQ_SPAWN_AM_WAVE"},
    {GameFlowEvt::AM_MIDFIGHT_UPDATE, "GameFlowEvt-x", "AM_MIDFIGHT_UPDATE"},
    {GameFlowEvt::AM_WAVE_DEFEATED, "GameFlowEvt-y", "AM_WAVE_DEFEATED"},
    {GameFlowEvt::LEVELWIN_TRIGGERED, "GameFlowEvt-g", "LEVELWIN_TRIGGERED"},
    {GameFlowEvt::GAME_OVER_TRIGGERED, "GameFlowEvt-h", "GAME_OVER_TRIGGERED"},
    {GameFlowEvt::TUT_PROT_STRUCK, "GameFlowEvt-j", "TUT_PROT_STRUCK"},
    {GameFlowEvt::EXPTUT_FORCEPALLETSHOW, "GameFlowEvt-exptutforceps", "EXPTUT_FORCEPALLETSHOW"},
    {EntityEvt::ENTITY_CREATED, "EntityEvt-c", "ENTITY_CREATED"},
    {EntityEvt::ENTITY_DESTROYING, "EntityEvt-d", "ENTITY_DESTROYING"},
    {EntityEvt::VISENT_MOVED, "EntityEvt-mv", "VISENT_MOVED"},
    {EntityEvt::LOWGRNDOCCUPIER_CREATED, "EntityEvt-lgoc", "LOWGRNDOCCUPIER_CREATED"},
    {EntityEvt::LOWGRNDOCCUPIER_DESTROYING, "EntityEvt-lgod", "LOWGRNDOCCUPIER_DESTROYING"},
    {EntityEvt::SKYOCCUPIER_CREATED, "EntityEvt-soc", "SKYOCCUPIER_CREATED"},
    {EntityEvt::SKYOCCUPIER_DESTROYING, "EntityEvt-sod", "SKYOCCUPIER_DESTROYING"},
    {EntityEvt::UNIT_ACTIVE, "EntityEvt-ua", "UNIT_ACTIVE"},
    {EntityEvt::ENEMY_ACTIVE, "EntityEvt-ea", "ENEMY_ACTIVE"},
    {EntityEvt::PROTECTEE_ACTIVE, "EntityEvt-pa", "PROTECTEE_ACTIVE"},
    {EntityEvt::ENEMY_CREATED, "EntityEvt-ecre", "ENEMY_CREATED"},
    {EntityEvt::ENEMY_KILLED, "EntityEvt-ekill", "ENEMY_KILLED"},
    {EntityEvt::ENEMY_REMOVED, "EntityEvt-ermv", "ENEMY_REMOVED"},
    {EntityEvt::UNITINFO_VIEW_SHOW, "EntityEvt-uivs", "UNITINFO_VIEW_SHOW"},
    {EntityEvt::ENEMYINFO_VIEW_SHOW, "EntityEvt-eivs", "ENEMYINFO_VIEW_SHOW"},
    {EntityEvt::PROTECTEEINFO_VIEW_SHOW, "EntityEvt-pivs", "PROTECTEEINFO_VIEW_SHOW"},
    {EntityEvt::HP_CHANGED, "EntityEvt-hp", "HP_CHANGED"},
    {FleetingObjEvt::OVRUNITOBJ_CREATED, "FleetingObjEvt-ouoc", "OVRUNITOBJ_CREATED"},
    {FleetingObjEvt::OVRUNITOBJ_DESTROYING, "FleetingObjEvt-ouod", "OVRUNITOBJ_DESTROYING"},
    {FleetingObjEvt::OVRGAMEOBJ_CREATED, "FleetingObjEvt-ogoc", "OVRGAMEOBJ_CREATED"},
    {FleetingObjEvt::OVRGAMEOBJ_DESTROYING, "FleetingObjEvt-ogod", "OVRGAMEOBJ_DESTROYING"},
    {FleetingObjEvt::DEBUG_DISPOBJ_CREATED, "FleetingObjEvt-ddc", "DEBUG_DISPOBJ_CREATED"},
    {FleetingObjEvt::DEBUG_DISPOBJ_DESTROYING, "FleetingObjEvt-ddd", "DEBUG_DISPOBJ_DESTROYING"},
    {FleetingObjEvt::OVRCOVER_ENTITY_CREATED, "FleetingObjEvt-ocec", "OVRCOVER_ENTITY_CREATED"},
    {FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING, "FleetingObjEvt-oced", "OVRCOVER_ENTITY_DESTROYING"},
    {FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, "FleetingObjEvt-oagec", "OVRALLGAME_ENTITY_CREATED"},
    {FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING, "FleetingObjEvt-oaged", "OVRALLGAME_ENTITY_DESTROYING"},
    {FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, "FleetingObjEvt-oeec", "OVREVERYTHING_ENTITY_CREATED"},
    {FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING, "FleetingObjEvt-oeed", "OVREVERYTHING_ENTITY_DESTROYING"},
    {DisplayUpdateEvt::REQ_ZSORT_LOWGRND, "DisplayUpdateEvt-rslg", "REQ_ZSORT_LOWGRND"},
    {DisplayUpdateEvt::REQ_ZSORT_SKY, "DisplayUpdateEvt-rssky", "REQ_ZSORT_SKY"},
    {DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST, "DisplayUpdateEvt-lgft", "REQ_LOWGRND_FORCETOPMOST"},
    {KvDisplayObjEvent::KVIMAGE_CREATED, "KvDisplayObjEvent-kvimgCre", "KVIMAGE_CREATED"},
    {KvDisplayObjEvent::KVIMAGE_DESTROYING, "KvDisplayObjEvent-kvimgDstrin", "KVIMAGE_DESTROYING"},
    {KvDisplayObjEvent::KVIMAGE_DESTROYED, "KvDisplayObjEvent-kvimgDstrd", "KVIMAGE_DESTROYED"},
    {KvDisplayObjEvent::REQUEST_KVDISPLAYBASE_SORT, "KvDisplayObjEvent-reqkvdbsrt", "REQUEST_KVDISPLAYBASE_SORT"},
    {KvDisplayObjEvent::KVANIMSPR_FRAME_UPDATED, "KvDisplayObjEvent-kvanfrup", "KVANIMSPR_FRAME_UPDATED"},
    {UICmdEvt::INPUT_TOUCH_BEGUN, "UICmdEvt-0", "INPUT_TOUCH_BEGUN"},
    {UICmdEvt::INPUT_TOUCH_MOVED, "UICmdEvt-1", "INPUT_TOUCH_MOVED"},
    {UICmdEvt::INPUT_TOUCH_ENDED, "UICmdEvt-2", "INPUT_TOUCH_ENDED"},
    {UICmdEvt::PLACING_UNIT, "UICmdEvt-3", "PLACING_UNIT"},
    {UICmdEvt::PLACING_UNIT_MOVED, "UICmdEvt-4", "PLACING_UNIT_MOVED"},
    {UICmdEvt::PLACING_UNIT_SWAPPED, "UICmdEvt-6", "PLACING_UNIT_SWAPPED"},
    {UICmdEvt::PLACING_UNIT_REFRESH, "UICmdEvt-nnn", "PLACING_UNIT_REFRESH"},
    {UICmdEvt::PLACED_UNIT, "UICmdEvt-5", "PLACED_UNIT"},
    {UICmdEvt::MAP_PLACED_UNIT, "UICmdEvt-8", "MAP_PLACED_UNIT"},
    {UICmdEvt::UNPLACED_UNIT, "UICmdEvt-7", "UNPLACED_UNIT"},
    {UICmdEvt::PLACED_PROTECTEE, "UICmdEvt-k", "PLACED_PROTECTEE"},
    {UICmdEvt::MOVED_PROTECTEE, "UICmdEvt-l", "MOVED_PROTECTEE"},
    {UICmdEvt::PLACED_ENEMY, "UICmdEvt-m", "PLACED_ENEMY"},
    {UICmdEvt::PLACED_UNIT_TOUCHED, "UICmdEvt-a", "PLACED_UNIT_TOUCHED"},
    {UICmdEvt::PROTECTEE_TOUCHED, "UICmdEvt-b", "PROTECTEE_TOUCHED"},
    {UICmdEvt::ENEMY_TOUCHED, "UICmdEvt-c", "ENEMY_TOUCHED"},
    {UICmdEvt::OVRCOVER_UNIT_CHOSEN, "UICmdEvt-h", "OVRCOVER_UNIT_CHOSEN"},
    {UICmdEvt::OVRCOVER_PROTECTEE_CHOSEN, "UICmdEvt-i", "OVRCOVER_PROTECTEE_CHOSEN"},
    {UICmdEvt::OVRCOVER_ENEMY_CHOSEN, "UICmdEvt-j", "OVRCOVER_ENEMY_CHOSEN"},
    {UICmdEvt::DISALLOW_PLACEMENT, "UICmdEvt-u", "DISALLOW_PLACEMENT"},
    {UICmdEvt::REALLOW_PLACEMENT, "UICmdEvt-v", "REALLOW_PLACEMENT"},
    {UICmdEvt::REALLOWED_PLACEMENT, "UICmdEvt-w", "REALLOWED_PLACEMENT"},
    {UICmdEvt::CURSOR_HARDHIDE, "UICmdEvt-uu", "CURSOR_HARDHIDE"},
    {UICmdEvt::CURSOR_HARDUNHIDE, "UICmdEvt-vv", "CURSOR_HARDUNHIDE"},
    {UICmdEvt::CURSOR_FORCESHOW, "UICmdEvt-ww", "CURSOR_FORCESHOW"},
    {UICmdEvt::CURRPLACING_SEMIHIDE, "UICmdEvt-x", "CURRPLACING_SEMIHIDE"},
    {UICmdEvt::CURRPLACING_SHOW, "UICmdEvt-z", "CURRPLACING_SHOW"},
    {UICmdEvt::CURRPLACING_FULLYHIDE, "UICmdEvt-y", "CURRPLACING_FULLYHIDE"},
    {UICmdEvt::COLGRID_FORCE, "UICmdEvt-xx", "COLGRID_FORCE"},
    {UICmdEvt::DEBUG_FORCEPLACEUNIT, "UICmdEvt-t", "DEBUG_FORCEPLACEUNIT"},
    {UICmdEvt::DEFINE_MERGE_RESULT, "UICmdEvt-9", "DEFINE_MERGE_RESULT"},
    {UICmdEvt::BUMPING_CEASE, "UICmdEvt-n", "BUMPING_CEASE"},
    {UICmdEvt::BUMPING_CHECK, "UICmdEvt-o", "BUMPING_CHECK"},
    {UICmdEvt::LINE_CASTED, "UICmdEvt-n-b", "LINE_CASTED"},
    {UICmdEvt::LINE_CAST_CLEAR, "UICmdEvt-n-c", "LINE_CAST_CLEAR"},
    {UICmdEvt::COVER_OVRGAME_SHOW, "UICmdEvt-d", "COVER_OVRGAME_SHOW"},
    {UICmdEvt::COVER_OVRGAME_SHOWN, "UICmdEvt-e", "COVER_OVRGAME_SHOWN"},
    {UICmdEvt::COVER_OVRGAME_HIDE, "UICmdEvt-f", "COVER_OVRGAME_HIDE"},
    {UICmdEvt::COVER_OVRGAME_HIDDEN, "UICmdEvt-g", "COVER_OVRGAME_HIDDEN"},
    {UICmdEvt::TTA_MODIFIED, "UICmdEvt-p", "TTA_MODIFIED"},
    {UICmdEvt::TTA_UNITACTIONTIME, "UICmdEvt-q", "TTA_UNITACTIONTIME"},
    {UICmdEvt::TTA_UNITNORMALTIME, "UICmdEvt-r", "TTA_UNITNORMALTIME"},
    {UICmdEvt::REQ_UNDO, "UICmdEvt-ooo", "REQ_UNDO"},
    {UICmdEvt::ALLOW_UNDO, "UICmdEvt-ppp", "ALLOW_UNDO"},
    {UICmdEvt::DISALLOW_UNDO, "UICmdEvt-qqq", "DISALLOW_UNDO"},
    {UICmdEvt::REQ_FORCE_LINEACT, "UICmdEvt-n-e", "REQ_FORCE_LINEACT"},
    {UICmdEvt::ACTIONTILEDEQ_INIT, "UICmdEvt-n-d", "ACTIONTILEDEQ_INIT"},
    {UICmdEvt::CURR_LINE_ACTS_NUM_CHANGED, "UICmdEvt-n-j", "CURR_LINE_ACTS_NUM_CHANGED"},
    {UICmdEvt::REQ_BOUNCE_LINE_ACTS_NUM, "UICmdEvt-n-l", "REQ_BOUNCE_LINE_ACTS_NUM"},
    {UICmdEvt::CURR_MOVES_AND_SCARES_NUM_CHANGED, "UICmdEvt-n-k", "CURR_MOVES_AND_SCARES_NUM_CHANGED"},
    {UICmdEvt::ALERT_TURNATOMSFULL, "UICmdEvt-tt", "ALERT_TURNATOMSFULL"},
    {UICmdEvt::REQ_PUZZLEMODE_RESET, "UICmdEvt-eee", "REQ_PUZZLEMODE_RESET"},
    {UICmdEvt::GAMEBASE_MOVE, "UICmdEvt-gbm", "GAMEBASE_MOVE"},
    {UICmdEvt::UNITINFO_HIDING, "UICmdEvt-uih", "UNITINFO_HIDING"},
    {UICmdEvt::POPNFO_NOACTIONSLEFT, "UICmdEvt-popnal", "POPNFO_NOACTIONSLEFT"},
    {UICmdEvt::CONFIRM_INDICATOR_SHOWN, "UICmdEvt-yy", "CONFIRM_INDICATOR_SHOWN"},
    {UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW, "UICmdEvt-ggg", "GAMEDISPLAY_MEMBERS_SHOW"},
    {UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE, "UICmdEvt-fff", "GAMEDISPLAY_MEMBERS_HIDE"},
    {UICmdEvt::FAKE_WAVE_INFO, "UICmdEvt-xxx", "FAKE_WAVE_INFO"},
    {UICmdEvt::REQ_SHOW_MAINMENU, "UICmdEvt-smm", "REQ_SHOW_MAINMENU"},
    {UICmdEvt::REQ_SHOW_STOCKMENU, "UICmdEvt-pp", "REQ_SHOW_STOCKMENU"},
    {UICmdEvt::REQ_SHOW_STOCKITEM, "UICmdEvt-qq", "REQ_SHOW_STOCKITEM"},
    {UICmdEvt::REQ_REFRESHSTOCKITEMCOUNT, "UICmdEvt-ddd", "REQ_REFRESHSTOCKITEMCOUNT"},
    {UICmdEvt::STOCK_OPENED, "UICmdEvt-vvv", "STOCK_OPENED"},
    {UICmdEvt::STOCK_CLOSED, "UICmdEvt-www", "STOCK_CLOSED"},
    {UICmdEvt::TUT_STOCKITEMCONF, "UICmdEvt-hhh", "TUT_STOCKITEMCONF"},
    {UICmdEvt::TUT_STOCKITEMCONFIRMED, "UICmdEvt-iii", "TUT_STOCKITEMCONFIRMED"},
    {UICmdEvt::TUT_BTN_ADVANCE, "UICmdEvt-oo", "TUT_BTN_ADVANCE"},
    {UICmdEvt::TUT_ACTINFO_MOVED, "UICmdEvt-kkk", "TUT_ACTINFO_MOVED"},
    {UICmdEvt::TUT_WAVESIND_FORCESHOW, "UICmdEvt-jjj", "TUT_WAVESIND_FORCESHOW"},
    {UICmdEvt::TUTCOVER_SHOW, "UICmdEvt-gg", "TUTCOVER_SHOW"},
    {UICmdEvt::TUTCOVER_HIDE, "UICmdEvt-hh", "TUTCOVER_HIDE"},
    {UICmdEvt::TUTCOVER_HIDEANDREMOVE, "UICmdEvt-ii", "TUTCOVER_HIDEANDREMOVE"},
    {UICmdEvt::TUTCOVER_UNCOVERERS, "UICmdEvt-jj", "TUTCOVER_UNCOVERERS"},
    {UICmdEvt::TUTCOVER_RESET_TOBLACK_IMMEDIATE, "UICmdEvt-ll", "TUTCOVER_RESET_TOBLACK_IMMEDIATE"},
    {UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE, "UICmdEvt-mm", "TUTCOVER_RESET_TOBLACK_FADE"},
    {UICmdEvt::TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE, "UICmdEvt-nn", "TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE"},
    {UICmdEvt::TUTCOVER_MAINTAINCURRSTATE, "UICmdEvt-kk", "TUTCOVER_MAINTAINCURRSTATE"},
    {UICmdEvt::TUT_OVERLAY_SHOW, "UICmdEvt-aa", "TUT_OVERLAY_SHOW"},
    {UICmdEvt::TUT_CLOSEALLSPOTS, "UICmdEvt-bb", "TUT_CLOSEALLSPOTS"},
    {UICmdEvt::TUT_OPENSPOT_GRID, "UICmdEvt-cc", "TUT_OPENSPOT_GRID"},
    {UICmdEvt::TUT_OPENSPOT_ENEMY, "UICmdEvt-dd", "TUT_OPENSPOT_ENEMY"},
    {UICmdEvt::TUT_OPENSPOT_HOLD, "UICmdEvt-ee", "TUT_OPENSPOT_HOLD"},
    {UICmdEvt::TUT_FLOW_ADVANCE, "UICmdEvt-ff", "TUT_FLOW_ADVANCE"},
    {UICmdEvt::SET_LVLOAD_FRACT, "UICmdEvt-s", "SET_LVLOAD_FRACT"},
    {UICmdEvt::REQ_LVINTRODISPLAY_BEGIN, "UICmdEvt-n-g", "REQ_LVINTRODISPLAY_BEGIN"},
    {UICmdEvt::REQ_EXPLVSELMODE, "UICmdEvt-n-f", "REQ_EXPLVSELMODE"},
    {UICmdEvt::COLOURBLIND_RESET, "UICmdEvt-lll", "COLOURBLIND_RESET"},
    {UICmdEvt::COLOURBLIND_SAVE, "UICmdEvt-mmm", "COLOURBLIND_SAVE"},
    {UICmdEvt::REQ_ANDR_TOGGLEAR, "UICmdEvt-sss", "REQ_ANDR_TOGGLEAR"},
    {UICmdEvt::REQ_ANDR_BACK, "UICmdEvt-ttt", "REQ_ANDR_BACK"},
    {UICmdEvt::REQ_ANDR_MENU, "UICmdEvt-uuu", "REQ_ANDR_MENU"},
    {UICmdEvt::DEBUG_WIN_LEVEL, "UICmdEvt-zzz", "DEBUG_WIN_LEVEL"},
    {UICmdEvt::DEBUG_FAIL_LEVEL, "UICmdEvt-yyy", "DEBUG_FAIL_LEVEL"},
    {UICmdEvt::DEBUG_MAPDATA, "UICmdEvt-rrr", "DEBUG_MAPDATA"},
};

// Adds nothing to HubTest and exists to give the hub tests below a suite name of their own.
class EventTypes : public hubtest::HubTest {};

// Works in two passes. The first takes the rows one at a time, checks the text, and sends a real
// event of that type to a listener that exists for that row alone. The second starts from the
// registered classes and uses the sets filled by the first pass, so the order of the two loops
// matters.
TEST_F(EventTypes, EveryTypeStringIsExactUniqueAndDispatchable) {
    // One set serves the whole table, so a text repeated further down is caught however far apart
    // the two rows are.
    std::set<std::string> seen;
    // Counts rows by class prefix. The totals are compared with the number of registered constants
    // once the table has been walked.
    std::map<std::string, std::size_t> perClass;
    for (const auto& c : kTypes) {
        SCOPED_TRACE(c.name);
        // Compares the characters. EXPECT_EQ on two const char pointers would compare addresses,
        // which says nothing about the text.
        EXPECT_STREQ(c.constant, c.text);
        // The second member of insert's result is false when the text was already in the set,
        // which is how a duplicate is noticed without a separate lookup.
        EXPECT_TRUE(seen.insert(c.text).second) << "duplicate " << c.text;
        const std::string type = c.text;
        // Cuts at the first hyphen, which matters for texts holding several: "UICmdEvt-n-b" counts
        // for "UICmdEvt", and "GameFlowEvt-req-use-mv" counts for "GameFlowEvt".
        ++perClass[type.substr(0, type.find('-'))];

        // Declared inside the loop so that a row starts with empty results. If the listener is not
        // called, heardType stays empty and the comparison fails, instead of passing on what the
        // previous row left behind.
        std::string heardType, heardClass;
        Value heardData;
        // A raw callback of two parameters receives its arguments as one list, with the event at
        // index 0 and the payload at index 1. It captures the loop's locals by reference, so it
        // must not stay registered beyond this iteration.
        Callback listener = Callback::raw(2, [&](const List& a) {
            // The event pointer is used only during the call. What the checks need is copied into
            // strings and a Value, so nothing afterwards depends on how long the event lives.
            auto* e = a.at(0).as<kv::ol::vor::core::KvEvt>();
            heardType = e->type();
            heardClass = e->toString();
            heardData = a.at(1);
            return Value();
        });
        // Registered with a null owner, so there is no object through which the listener could be
        // removed later. The removal below passes the same null owner, type and callback.
        Oper::evtAlways(nullptr, type, listener);
        // The payload mixes a number and a text. Its length of two is what the last check of the
        // row looks for, so a payload lost or wrapped in another list on the way would show.
        Oper::dis(type, core::makeList({1, "x"}));
        // Removed before the checks, because a failing ASSERT leaves the test function at once and
        // would otherwise leave a listener in the hub that refers to dead locals.
        Oper::evtRemove(nullptr, type, listener);
        EXPECT_EQ(heardType, type);
        // The event's toString must give the bare class name, for example "EntityEvt" for
        // "EntityEvt-mv". The hub is handed just a type string here, so the class has to be worked
        // out from that string.
        EXPECT_EQ(heardClass, type.substr(0, type.find('-')));
        // An ASSERT rather than an EXPECT, since the next line dereferences the list and there may
        // be none.
        ASSERT_TRUE(heardData.isList());
        EXPECT_EQ(heardData.asList()->size(), 2u);
    }
    // The table covers each class's constants, no more and no fewer.
    for (const auto* cls : GameEventClasses::all()) {
        // Indexing the map creates a zero for a class without rows, so a registered class missing
        // from the table fails as 0 against its number of constants instead of being skipped.
        EXPECT_EQ(perClass[cls->shortName()], cls->constants.size()) << cls->fullName;
        // Equal counts are not enough: a row for an unregistered constant could make up for a
        // missing one. Looking up the registered types closes that gap, and together with the
        // uniqueness check it makes the two sets equal for the class.
        for (const auto& k : cls->constants) EXPECT_TRUE(seen.count(k.type)) << k.name;
        EXPECT_TRUE(cls->hardCodedEvtIds);
    }
}

// Covers the two shapes a payload can have, a list or null, for events built directly and for one
// sent through the hub. The final check concerns types that are built at run time.
TEST_F(EventTypes, APayloadIsAListOrNothing) {
    // Both events have the same type, so the difference in their data comes from the constructor's
    // second argument alone.
    GameFlowEvt withList(GameFlowEvt::LEVEL_BEGIN, core::makeList({1}));
    GameFlowEvt without(GameFlowEvt::LEVEL_BEGIN);
    EXPECT_TRUE(withList.data().isList());
    EXPECT_TRUE(without.data().isNull());
    EXPECT_FALSE(withList.bubbles());
    // A bare number is not accepted as a payload. It gives a null list and is not wrapped into a
    // list of one element.
    EXPECT_EQ(kv::ol::vor::core::KvEvt::dataFrom(Value(5)), nullptr);
    // A button holds the dispatch function with [type]: its event has no payload.
    Value heard = "unset";
    // The variable starts as "unset", so finding null afterwards proves two things at once: the
    // listener ran, and the payload it was given was null.
    Oper::evtAlways(nullptr, UICmdEvt::REQ_UNDO, Callback::raw(2, [&](const List& a) {
        heard = a.at(1);
        return Value();
    }));
    // The dispatch function is called with the type as its one argument. The listener can still
    // read index 1, where the omitted payload appears as null, so listeners of two parameters need
    // no separate length check for this case.
    Oper::disFn().call({UICmdEvt::REQ_UNDO});
    EXPECT_TRUE(heard.isNull());
    // The suffix is joined directly to the text of KVANIMSPR_FRAME_UPDATED, with no separator:
    // "KvDisplayObjEvent-kvanfrup" and "abc12" give "KvDisplayObjEvent-kvanfrupabc12". Such types
    // are made on demand and therefore have no row in the table.
    EXPECT_EQ(KvDisplayObjEvent::frameChangeType("abc12"), "KvDisplayObjEvent-kvanfrupabc12");
}

// Calls the two entry points of UICmdInput directly and records which commands reach the hub. The
// same listeners serve the key half and the touch half, so a key that set off a touch command, or
// the reverse, would also be noticed.
TEST_F(EventTypes, HardwareKeysAndTouchPhasesBecomeUICommands) {
    using platform::Key;
    // A null command marks a key that must be left alone: onKeyDown has to return false for it and
    // none of the watched commands may be heard.
    struct KeyCase {
        Key key;
        const char* command;
    };
    const KeyCase keys[] = {
        {Key::BACK, UICmdEvt::REQ_ANDR_BACK}, {Key::MENU, UICmdEvt::REQ_ANDR_MENU},
        {Key::UNKNOWN, nullptr},              {Key::ENTER, nullptr},
        {Key::SPACE, nullptr},
    };
    // The numbers of these two keys are fixed, so renumbering or reordering the enum fails here
    // even though the mapping below, which uses the names, would still pass.
    EXPECT_EQ(static_cast<int>(Key::BACK), 16777238);
    EXPECT_EQ(static_cast<int>(Key::MENU), 16777234);
    // Collects command types in order of arrival. It is cleared before each case, so a result
    // belongs to one input alone.
    std::vector<std::string> heard;
    // Covers all five commands that the key and touch cases below can expect. A command outside
    // this list would go unheard.
    for (const char* t : {UICmdEvt::REQ_ANDR_BACK, UICmdEvt::REQ_ANDR_MENU, UICmdEvt::INPUT_TOUCH_BEGUN,
                          UICmdEvt::INPUT_TOUCH_MOVED, UICmdEvt::INPUT_TOUCH_ENDED}) {
        // A copy made for the lambda, which captures it by value. The listener runs long after
        // this iteration has ended, so a reference to the loop's string would dangle, while the
        // vector outlives the calls and can be captured by reference.
        std::string type = t;
        Oper::evtAlways(nullptr, type, Callback::fn([&heard, type] { heard.push_back(type); }));
    }
    for (const auto& k : keys) {
        heard.clear();
        const int code = static_cast<int>(k.key);
        // The return value must agree with the dispatch: true for BACK and MENU, which send a
        // command, and false for the three keys that send none.
        EXPECT_EQ(UICmdInput::onKeyDown(k.key), k.command != nullptr) << code;
        // Comparing the whole vector also rules out a second event. BACK must give exactly one
        // entry, "UICmdEvt-ttt", and ENTER must give an empty vector.
        EXPECT_EQ(heard, k.command ? std::vector<std::string>{k.command} : std::vector<std::string>{}) << code;
    }

    // Stands in for a touch object. The cases below need it to be non-null, because the last check
    // shows that a null touch sends nothing at all.
    hubtest::Probe touch;
    using platform::TouchPhase;
    // As with the keys, a null command means that the phase must pass in silence.
    struct TouchCase {
        TouchPhase phase;
        const char* command;
    };
    // HOVER and STATIONARY are listed with no command so that adding a dispatch for them would be
    // noticed.
    const TouchCase phases[] = {{TouchPhase::BEGAN, UICmdEvt::INPUT_TOUCH_BEGUN},
                                {TouchPhase::MOVED, UICmdEvt::INPUT_TOUCH_MOVED},
                                {TouchPhase::ENDED, UICmdEvt::INPUT_TOUCH_ENDED},
                                {TouchPhase::HOVER, nullptr},
                                {TouchPhase::STATIONARY, nullptr}};
    for (const auto& p : phases) {
        heard.clear();
        // The result is not looked at here; the recorded commands decide whether the phase was
        // translated.
        UICmdInput::onTouch(p.phase, Value(&touch));
        EXPECT_EQ(heard, p.command ? std::vector<std::string>{p.command} : std::vector<std::string>{})
            << platform::touchPhaseName(p.phase);
    }
    heard.clear();
    // BEGAN is used because it does send a command when a touch is given, as the loop has shown.
    // The missing touch is therefore the one reason for the false result and the silence.
    EXPECT_FALSE(UICmdInput::onTouch(TouchPhase::BEGAN, Value()));  // no touch on the stage
    EXPECT_TRUE(heard.empty());
}

}  // namespace

#include "gridvale/events/LayerWiring.h"

namespace {

// Compares the layer table field by field with literal strings. It reads static wiring and sends
// no events, so it is a plain TEST without the hub fixture.
TEST(LayerWiring, EachLayerAdoptsFromItsOwnPairOfTypes) {
    using K = LayerWiring::Kind;
    // The created and destroying types are required for a layer, while sort and top are null where
    // the layer has no such request.
    struct Case {
        const char* name;
        K kind;
        const char *created, *destroying, *sort, *top;
    };
    // The rows are matched by index, so their order is part of what is tested. The lowgrnd layer
    // has both a sort and a topmost request, sky has a sort request alone, and the other five have
    // neither. A new layer needs a row at the same position here.
    const Case cases[] = {
        {"lowgrnd", K::SortedEntityLayer, "EntityEvt-lgoc", "EntityEvt-lgod", "DisplayUpdateEvt-rslg",
         "DisplayUpdateEvt-lgft"},
        {"ovrunits", K::DisplayObjectLayer, "FleetingObjEvt-ouoc", "FleetingObjEvt-ouod", nullptr, nullptr},
        {"ovrgame", K::DisplayObjectLayer, "FleetingObjEvt-ogoc", "FleetingObjEvt-ogod", nullptr, nullptr},
        {"sky", K::SortedEntityLayer, "EntityEvt-soc", "EntityEvt-sod", "DisplayUpdateEvt-rssky", nullptr},
        {"ovrallgame", K::DisplayObjectLayer, "FleetingObjEvt-oagec", "FleetingObjEvt-oaged", nullptr, nullptr},
        {"ovrcover", K::EntityLayer, "FleetingObjEvt-ocec", "FleetingObjEvt-oced", nullptr, nullptr},
        {"ovrevry", K::DisplayObjectLayer, "FleetingObjEvt-oeec", "FleetingObjEvt-oeed", nullptr, nullptr},
    };
    // Must stop the test on a mismatch, since the loop uses one index for both tables and would
    // read past the end of the shorter one.
    ASSERT_EQ(LayerWiring::layers().size(), std::size(cases));
    // Compares optional strings: two nulls are equal, one null differs from any text, and two
    // texts are compared by content. The null tests come first because building a std::string from
    // a null pointer is undefined.
    auto same = [](const char* a, const char* b) { return (!a && !b) || (a && b && std::string(a) == b); };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Held by reference, not copied, because the lookup check below compares addresses.
        const auto& l = LayerWiring::layers()[i];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(l.name, c.name);
        // The lookup has to return a pointer to the very element in layers(), not to an equal
        // copy. This also means that layers() must hand out the same storage on repeated calls.
        EXPECT_EQ(LayerWiring::find(c.name), &l);
        EXPECT_EQ(l.kind, c.kind);
        EXPECT_STREQ(l.createdType, c.created);
        EXPECT_STREQ(l.destroyingType, c.destroying);
        EXPECT_TRUE(same(l.sortRequestType, c.sort));
        EXPECT_TRUE(same(l.forceTopmostType, c.top));
    }
    // No layer adopts the default entity types.
    for (const auto& l : LayerWiring::layers()) EXPECT_STRNE(l.createdType, EntityEvt::ENTITY_CREATED);
}

}  // namespace
