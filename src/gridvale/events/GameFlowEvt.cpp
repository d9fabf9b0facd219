/*
 * Describes the game-flow event class to the facade as one object: its registered name, the
 * hard-coded-id flag, a factory for its instances and its event types. The description is built
 * when first asked for and then shared by all callers, among them the class table that registers
 * the game's events.
 */
#include "gridvale/events/GameFlowEvt.h"

namespace gridvale::events {

// Callers may keep the address of the result, as GameEventClasses does, because the object is a
// function-local static and every call returns the same one.
const kv::ol::vor::core::KvEvtClass& GameFlowEvt::cls() {
    // The type entries follow the order of the constants in the header, including those that are
    // declared only. A constant added there does not reach this description by itself; it needs
    // its own entry here. Initialization runs once, on the first call, even if several threads
    // arrive together.
    static const kv::ol::vor::core::KvEvtClass info{
        "gridvale.events.GameFlowEvt",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<GameFlowEvt>(),
        {
            KV_EVT_TYPE(LEVEL_CLEARPREVIOUS),
            KV_EVT_TYPE(LEVEL_ABOUTTOBEGIN),
            KV_EVT_TYPE(LEVEL_BEGIN),
            KV_EVT_TYPE(LEVEL_SETSTAGEMAP),
            KV_EVT_TYPE(GAME_PAUSED),
            KV_EVT_TYPE(GAME_UNPAUSED),
            KV_EVT_TYPE(PLACING_FLOW_ENDED),
            KV_EVT_TYPE(ACTIVITY_FLOW_BEGINNING),
            KV_EVT_TYPE(ACTIVITY_FLOW_ENDED),
            KV_EVT_TYPE(GLOBAL_TURN_PROC),
            KV_EVT_TYPE(ENEMY_FLOW_ENDED),
            KV_EVT_TYPE(REQ_UNITACTIONING),
            KV_EVT_TYPE(REQ_CANCEL_UNITACTIONING),
            KV_EVT_TYPE(UNITACTIONING_BEGIN),
            KV_EVT_TYPE(UNITACTIONING_ENDED),
            KV_EVT_TYPE(FORCE_UNITACTIONING),
            KV_EVT_TYPE(ACTIONING_INITED),
            KV_EVT_TYPE(FORCE_MANUALUNITACTIONING),
            KV_EVT_TYPE(LINEACT_INITED),
            KV_EVT_TYPE(LINEACT_RESET),
            KV_EVT_TYPE(LINEACT_COMPLETED),
            KV_EVT_TYPE(LINEACT_FLOW_ENDED),
            KV_EVT_TYPE(LINEACT_COUNTDOWN_CHANGED),
            KV_EVT_TYPE(TURNATOMS_MODIFIED),
            KV_EVT_TYPE(HIGHSCORE_UPDATED),
            KV_EVT_TYPE(HIGHSCORE_STOCKITEMAWARD),
            KV_EVT_TYPE(STOCK_APPLYITEM),
            KV_EVT_TYPE(REQ_USE_UNITMOVE),
            KV_EVT_TYPE(REQ_USE_VIPSCARE),
            KV_EVT_TYPE(SCAREAGAIN_INVOKE),
            KV_EVT_TYPE(REQ_FREE_VIPSCARE),
            KV_EVT_TYPE(SCAREAGAIN_DISMISS),
            KV_EVT_TYPE(SHOW_TARGETS_INFO),
            KV_EVT_TYPE(SHOW_EXP_TARGETS_INFO),
            KV_EVT_TYPE(REQ_PRELV_TUTORIAL_INVOKE),
            KV_EVT_TYPE(REQ_HIGHSCORE_ENDLESS),
            KV_EVT_TYPE(REQ_HIGHSCORE_ASSAULT),
            KV_EVT_TYPE(REQ_HIGHSCORE_ENDLESS_SUBMIT),
            KV_EVT_TYPE(NEW_WAVE_IN),
            KV_EVT_TYPE(REQ_SPAWN_AM_WAVE),
            KV_EVT_TYPE(AM_MIDFIGHT_UPDATE),
            KV_EVT_TYPE(AM_WAVE_DEFEATED),
            KV_EVT_TYPE(LEVELWIN_TRIGGERED),
            KV_EVT_TYPE(GAME_OVER_TRIGGERED),
            KV_EVT_TYPE(TUT_PROT_STRUCK),
            KV_EVT_TYPE(EXPTUT_FORCEPALLETSHOW),
        },
        {},
    };
    return info;
}

}  // namespace gridvale::events
