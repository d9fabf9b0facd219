#pragma once
// Commands and notices between the screens and the rules engine: touches, the speck
// being placed, taps on entities, the placement gate, cursor and grid, merge preview,
// the gameplay cover, undo and line actions, the HUD, overlays, stock menu, tutorial,
// level loading, menus and the hardware keys.
//
// Every payload is an argument list built fresh for each dispatch, or nothing.

#include <string>

#include "kv/ol/vor/core/KvEvt.h"
#include "kv/ol/vor/core/KvEvtClass.h"

namespace gridvale::events {

class UICmdEvt : public kv::ol::vor::core::KvEvt {
public:
    static constexpr bool hardCodedEvtIds = true;

    // Touch input
    // A touch began on the stage. Payload: one element: the touch.
    static constexpr const char* INPUT_TOUCH_BEGUN = "UICmdEvt-0";
    // A touch moved on the stage. Payload: one element: the touch.
    static constexpr const char* INPUT_TOUCH_MOVED = "UICmdEvt-1";
    // A touch ended on the stage. Payload: one element: the touch.
    static constexpr const char* INPUT_TOUCH_ENDED = "UICmdEvt-2";

    // The speck being placed and the board map
    // A speck became the speck being placed (the next speck is in the player's hand). Payload: one element: the
    // speck.
    static constexpr const char* PLACING_UNIT = "UICmdEvt-3";
    // The speck being placed moved to another tile. Payload: one element: the speck.
    static constexpr const char* PLACING_UNIT_MOVED = "UICmdEvt-4";
    // The speck in hand was exchanged for another speck, which is now the speck being placed. Payload: one element:
    // the speck now in hand.
    static constexpr const char* PLACING_UNIT_SWAPPED = "UICmdEvt-6";
    // The speck being placed was shifted by a protectee's move; the placer takes up its new tile. Payload: none.
    static constexpr const char* PLACING_UNIT_REFRESH = "UICmdEvt-nnn";
    // The player placed a speck on the board; the turn's placing flow starts. Payload: one element: the speck.
    static constexpr const char* PLACED_UNIT = "UICmdEvt-5";
    // A speck now occupies its tile: the occupancy map and the grid colours must count it. Payload: one element: the
    // speck.
    static constexpr const char* MAP_PLACED_UNIT = "UICmdEvt-8";
    // A speck left the board for good (it was decommissioned). Payload: one element: the speck.
    static constexpr const char* UNPLACED_UNIT = "UICmdEvt-7";
    // A protectee was put on the board. Payload: one element: the protectee.
    static constexpr const char* PLACED_PROTECTEE = "UICmdEvt-k";
    // A protectee changed its tile. Payload: one element: the protectee.
    static constexpr const char* MOVED_PROTECTEE = "UICmdEvt-l";
    // An enemy was put on the board. Payload: one element: the enemy.
    static constexpr const char* PLACED_ENEMY = "UICmdEvt-m";

    // Taps on board entities and the choice of an action's target
    // The player tapped a speck on the board. Payload: one element: the speck.
    static constexpr const char* PLACED_UNIT_TOUCHED = "UICmdEvt-a";
    // The player tapped a protectee. Payload: one element: the protectee.
    static constexpr const char* PROTECTEE_TOUCHED = "UICmdEvt-b";
    // The player tapped an enemy. Payload: one element: the enemy.
    static constexpr const char* ENEMY_TOUCHED = "UICmdEvt-c";
    // While the dark cover is over the gameplay (LiveData.cover_ovrgame_shown), the tapped speck is chosen as the
    // target of the acting speck. Payload: one element: the speck, or none.
    static constexpr const char* OVRCOVER_UNIT_CHOSEN = "UICmdEvt-h";
    // As OVRCOVER_UNIT_CHOSEN, for a tapped protectee. Payload: one element: the protectee, or none.
    static constexpr const char* OVRCOVER_PROTECTEE_CHOSEN = "UICmdEvt-i";
    // As OVRCOVER_UNIT_CHOSEN, for a tapped enemy. Payload: one element: the enemy, or none.
    static constexpr const char* OVRCOVER_ENEMY_CHOSEN = "UICmdEvt-j";

    // The placement gate, the tile cursor and the coloured grid
    // Placing specks is not allowed until further notice. Payload: none.
    static constexpr const char* DISALLOW_PLACEMENT = "UICmdEvt-u";
    // Request to allow placing again. Payload: none.
    static constexpr const char* REALLOW_PLACEMENT = "UICmdEvt-v";
    // Placing is allowed again. Payload: none.
    static constexpr const char* REALLOWED_PLACEMENT = "UICmdEvt-w";
    // The tutorial hides the tile cursor. Payload: none.
    static constexpr const char* CURSOR_HARDHIDE = "UICmdEvt-uu";
    // The tutorial shows the tile cursor again. Payload: none.
    static constexpr const char* CURSOR_HARDUNHIDE = "UICmdEvt-vv";
    // Show the tile cursor on the given speck. Payload: one element: the speck.
    static constexpr const char* CURSOR_FORCESHOW = "UICmdEvt-ww";
    // The speck being placed is to be drawn half hidden. Payload: one element: 0 (Int).
    static constexpr const char* CURRPLACING_SEMIHIDE = "UICmdEvt-x";
    // The speck being placed is to be drawn fully. Payload: one element: 1 (Int).
    static constexpr const char* CURRPLACING_SHOW = "UICmdEvt-z";
    // The speck being placed is to be hidden. Payload: one element: 2 (Int).
    static constexpr const char* CURRPLACING_FULLYHIDE = "UICmdEvt-y";
    // Force or release the coloured grid's colouring for the speck being placed. Payload: one element: a Bool.
    static constexpr const char* COLGRID_FORCE = "UICmdEvt-xx";
    // Place the speck in hand where it is (a debugging aid). Payload: none.
    static constexpr const char* DEBUG_FORCEPLACEUNIT = "UICmdEvt-t";

    // The merge preview and the line cast
    // The merge that the speck in hand would cause, for the merge-result display. Payload: one element: the list the
    // turn engine builds of the specks that the placement would merge, or nothing (the element null) to clear the
    // display.
    static constexpr const char* DEFINE_MERGE_RESULT = "UICmdEvt-9";
    // Stop the merge preview: specks stop their bump animation and the merge-result display hides. Payload: none.
    static constexpr const char* BUMPING_CEASE = "UICmdEvt-n";
    // Re-check the merge preview for the speck in hand. Payload: none.
    static constexpr const char* BUMPING_CHECK = "UICmdEvt-o";
    // A line cast was determined: what to draw is in LiveData: linecast_last_pos_x and
    // linecast_last_pos_y, the tile the cast starts from, and linecast_last_left, linecast_last_up,
    // linecast_last_right and linecast_last_down, the length of each line in tiles. Payload: none.
    static constexpr const char* LINE_CASTED = "UICmdEvt-n-b";
    // Remove the drawn line cast. Payload: none.
    static constexpr const char* LINE_CAST_CLEAR = "UICmdEvt-n-c";

    // The dark cover over the gameplay (choosing a speck's action and target)
    // Show the dark cover over the gameplay. Payload: none.
    static constexpr const char* COVER_OVRGAME_SHOW = "UICmdEvt-d";
    // The cover has finished showing. Payload: none.
    static constexpr const char* COVER_OVRGAME_SHOWN = "UICmdEvt-e";
    // Hide the dark cover. Payload: none.
    static constexpr const char* COVER_OVRGAME_HIDE = "UICmdEvt-f";
    // The cover has finished hiding. Payload: none.
    static constexpr const char* COVER_OVRGAME_HIDDEN = "UICmdEvt-g";
    // Notice of the level set-up, sent right after the game-flow event LEVEL_SETSTAGEMAP. Payload: none.
    static constexpr const char* TTA_MODIFIED = "UICmdEvt-p";
    // Notice that speck actioning has begun. Payload: none.
    static constexpr const char* TTA_UNITACTIONTIME = "UICmdEvt-q";
    // Notice that the actioning speck has been selected and normal time resumes. Payload: none.
    static constexpr const char* TTA_UNITNORMALTIME = "UICmdEvt-r";

    // Undo, line actions and the turn pallet
    // The player asked to undo the last placement. Payload: none.
    static constexpr const char* REQ_UNDO = "UICmdEvt-ooo";
    // An undo snapshot exists: the undo buttons become usable. Payload: none.
    static constexpr const char* ALLOW_UNDO = "UICmdEvt-ppp";
    // The undo buttons become unusable. Payload: none.
    static constexpr const char* DISALLOW_UNDO = "UICmdEvt-qqq";
    // The player asked for a line action now (shadow levels). Payload: none.
    static constexpr const char* REQ_FORCE_LINEACT = "UICmdEvt-n-e";
    // Start an action-tile sequence (a debugging aid). Payload: none.
    static constexpr const char* ACTIONTILEDEQ_INIT = "UICmdEvt-n-d";
    // The count of line actions left changed. Payload: none.
    static constexpr const char* CURR_LINE_ACTS_NUM_CHANGED = "UICmdEvt-n-j";
    // Draw attention to the line-action count: too few are left for what the player asked. Payload: none.
    static constexpr const char* REQ_BOUNCE_LINE_ACTS_NUM = "UICmdEvt-n-l";
    // The count of moves and scares left changed. Payload: none.
    static constexpr const char* CURR_MOVES_AND_SCARES_NUM_CHANGED = "UICmdEvt-n-k";
    // The banked turns are full. Payload: none.
    static constexpr const char* ALERT_TURNATOMSFULL = "UICmdEvt-tt";
    // The player asked to restart the puzzle board. Payload: none.
    static constexpr const char* REQ_PUZZLEMODE_RESET = "UICmdEvt-eee";

    // Information overlays, HUD and the game display
    // Move the game board up or down (to make room for an information overlay, or back home). Payload: one or two
    // elements: the target y of the game board (Int, stage units); a Bool, true for the quick move (absent is
    // false).
    static constexpr const char* GAMEBASE_MOVE = "UICmdEvt-gbm";
    // The speck information overlay is hiding. Payload: none.
    static constexpr const char* UNITINFO_HIDING = "UICmdEvt-uih";
    // The speck shown in the information overlay has no action to offer: show the notice that no actions are left.
    // Payload: one element: the speck; an optional second element, a Bool (absent is false).
    static constexpr const char* POPNFO_NOACTIONSLEFT = "UICmdEvt-popnal";
    // The confirm indicator is shown over the chosen target of a speck's action. Payload: none.
    static constexpr const char* CONFIRM_INDICATOR_SHOWN = "UICmdEvt-yy";
    // The members of the game display are to be shown and to refresh their textures. Payload: none.
    static constexpr const char* GAMEDISPLAY_MEMBERS_SHOW = "UICmdEvt-ggg";
    // The members of the game display are to be hidden. Payload: none.
    static constexpr const char* GAMEDISPLAY_MEMBERS_HIDE = "UICmdEvt-fff";
    // Show a fixed wave count on the wave indicator. Payload: two elements: the wave shown (Int) and the wave total
    // (Int).
    static constexpr const char* FAKE_WAVE_INFO = "UICmdEvt-xxx";
    // The player asked for the in-game menu. Payload: none.
    static constexpr const char* REQ_SHOW_MAINMENU = "UICmdEvt-smm";

    // Stock menu
    // The player asked for the stock menu. Payload: none.
    static constexpr const char* REQ_SHOW_STOCKMENU = "UICmdEvt-pp";
    // The player picked a stock item in the stock menu: show its confirm page. Payload: one element: the stock item
    // id (Int).
    static constexpr const char* REQ_SHOW_STOCKITEM = "UICmdEvt-qq";
    // The counts of stock items held are to be redrawn. Payload: none.
    static constexpr const char* REQ_REFRESHSTOCKITEMCOUNT = "UICmdEvt-ddd";
    // The stock menu opened. Payload: one element: true.
    static constexpr const char* STOCK_OPENED = "UICmdEvt-vvv";
    // The stock menu closed. Payload: one element: false.
    static constexpr const char* STOCK_CLOSED = "UICmdEvt-www";
    // In a tutorial, the stock menu turned to an item's confirm page. Payload: none.
    static constexpr const char* TUT_STOCKITEMCONF = "UICmdEvt-hhh";
    // In a tutorial, the stock menu closed after the player's choice. Payload: none.
    static constexpr const char* TUT_STOCKITEMCONFIRMED = "UICmdEvt-iii";

    // Tutorial
    // The player tapped to go on in the tutorial. Payload: none.
    static constexpr const char* TUT_BTN_ADVANCE = "UICmdEvt-oo";
    // In a tutorial, the information overlay turned its page. Payload: none.
    static constexpr const char* TUT_ACTINFO_MOVED = "UICmdEvt-kkk";
    // The tutorial asks for the wave indicator to be shown. Payload: none.
    static constexpr const char* TUT_WAVESIND_FORCESHOW = "UICmdEvt-jjj";
    // Show the tutorial's dark cover. Payload: none, or two elements: the target alpha (Float) and a Bool, true to
    // start the fade from fully transparent.
    static constexpr const char* TUTCOVER_SHOW = "UICmdEvt-gg";
    // Hide the tutorial's dark cover. Payload: none.
    static constexpr const char* TUTCOVER_HIDE = "UICmdEvt-hh";
    // Hide the tutorial's dark cover and remove it. Payload: none.
    static constexpr const char* TUTCOVER_HIDEANDREMOVE = "UICmdEvt-ii";
    // The holes that the current tutorial step cuts into the cover. Payload: the step's uncoverer records (its
    // uncovers list), one element per hole; none when the step has none.
    static constexpr const char* TUTCOVER_UNCOVERERS = "UICmdEvt-jj";
    // Reset the tutorial cover to plain black at once. Payload: none.
    static constexpr const char* TUTCOVER_RESET_TOBLACK_IMMEDIATE = "UICmdEvt-ll";
    // Reset the tutorial cover to plain black with a fade. Payload: none.
    static constexpr const char* TUTCOVER_RESET_TOBLACK_FADE = "UICmdEvt-mm";
    // Reset the tutorial cover through black to transparent. Payload: none.
    static constexpr const char* TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE = "UICmdEvt-nn";
    // Keep the tutorial cover in its current state. Payload: none.
    static constexpr const char* TUTCOVER_MAINTAINCURRSTATE = "UICmdEvt-kk";
    // Tutorial overlay request. Payload: none.
    static constexpr const char* TUT_OVERLAY_SHOW = "UICmdEvt-aa";
    // Tutorial request to close every opened spot. Payload: none.
    static constexpr const char* TUT_CLOSEALLSPOTS = "UICmdEvt-bb";
    // Tutorial request to open a spot on the grid. Payload: none.
    static constexpr const char* TUT_OPENSPOT_GRID = "UICmdEvt-cc";
    // Tutorial request to open a spot on an enemy. Payload: none.
    static constexpr const char* TUT_OPENSPOT_ENEMY = "UICmdEvt-dd";
    // Tutorial request to open a spot on the holding area. Payload: none.
    static constexpr const char* TUT_OPENSPOT_HOLD = "UICmdEvt-ee";
    // Tutorial request to advance its flow. Payload: none.
    static constexpr const char* TUT_FLOW_ADVANCE = "UICmdEvt-ff";

    // Level loading and the intro card
    // Progress of the level-loading sequence. Payload: one element: the fraction done (Float, 0 to 1).
    static constexpr const char* SET_LVLOAD_FRACT = "UICmdEvt-s";
    // Loading is done: the level intro card is to begin. Payload: none.
    static constexpr const char* REQ_LVINTRODISPLAY_BEGIN = "UICmdEvt-n-g";

    // Menus, settings and hardware keys
    // The player switched the level selection of the second campaign between its ordinary and shadow variants.
    // Payload: one element: a Bool, true when the ordinary variant is now selected.
    static constexpr const char* REQ_EXPLVSELMODE = "UICmdEvt-n-f";
    // Discard the colour-blind choices made on the selection screen. Payload: none.
    static constexpr const char* COLOURBLIND_RESET = "UICmdEvt-lll";
    // Keep the colour-blind choices made on the selection screen. Payload: none.
    static constexpr const char* COLOURBLIND_SAVE = "UICmdEvt-mmm";
    // Switch the stage between its square-ratio and stretched layouts. Payload: none.
    static constexpr const char* REQ_ANDR_TOGGLEAR = "UICmdEvt-sss";
    // The platform's Back key was pressed. Payload: none.
    static constexpr const char* REQ_ANDR_BACK = "UICmdEvt-ttt";
    // The platform's Menu key was pressed. Payload: none.
    static constexpr const char* REQ_ANDR_MENU = "UICmdEvt-uuu";

    // Debugging aids
    // Win the running level at once. Payload: none.
    static constexpr const char* DEBUG_WIN_LEVEL = "UICmdEvt-zzz";
    // Fail the running level at once. Payload: none.
    static constexpr const char* DEBUG_FAIL_LEVEL = "UICmdEvt-yyy";
    // Trace the occupancy map. Payload: none.
    static constexpr const char* DEBUG_MAPDATA = "UICmdEvt-rrr";

    explicit UICmdEvt(std::string type, ::core::ListPtr data = nullptr) : KvEvt(std::move(type), std::move(data)) {}
    std::string toString() const override { return "UICmdEvt"; }

    // The class as the facade registers it: "gridvale.events.UICmdEvt".
    static const kv::ol::vor::core::KvEvtClass& cls();
};

}  // namespace gridvale::events
