#pragma once
// One row of a tutorial script's step table, written the way the tables of
// the tutorials read: `TutScriptRow(250).cover(1).texts({{2, 30}, {3, 130}})
// .btn(230).holes({TutHole::placer()}).next(ADVANCE).exit(BLACK)`. Each call
// adds one field to the step record (an absent field stays absent: several
// fields act by their presence alone), so a row holds exactly the fields its
// table row shows. `TutHole` is one uncover entry (a hole of the cover, its
// tap marker, the touch window it opens). `TutScriptRow::map` numbers a list
// of rows from key 0 into a step map.
//
// Fields nothing reads (the timing notes on texts, holes and prompts, the
// cover's show delay) are left out of the rows.

#include <initializer_list>
#include <optional>
#include <string>

#include "core/Callback.h"
#include "core/Value.h"
#include "gridvale/data/TutScript.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::data {

// The short names the step tables use: the events that end steps, the two
// closing cover commands and the cursor codes.
namespace tutstep {
inline constexpr const char* ADVANCE = events::UICmdEvt::TUT_BTN_ADVANCE;
inline constexpr const char* TURN = events::GameFlowEvt::GLOBAL_TURN_PROC;
inline constexpr const char* OVERLAY = events::UICmdEvt::COVER_OVRGAME_SHOW;
inline constexpr const char* ACTIONBTN = events::GameFlowEvt::FORCE_UNITACTIONING;
inline constexpr const char* CONFIRMSHOWN = events::UICmdEvt::CONFIRM_INDICATOR_SHOWN;
inline constexpr const char* ACTIONSTARTED = events::GameFlowEvt::ACTIONING_INITED;
inline constexpr const char* STOCKMENU = events::UICmdEvt::REQ_SHOW_STOCKMENU;
inline constexpr const char* ITEMCONF = events::UICmdEvt::TUT_STOCKITEMCONF;
inline constexpr const char* ITEMCONFIRMED = events::UICmdEvt::TUT_STOCKITEMCONFIRMED;
inline constexpr const char* INFOMOVED = events::UICmdEvt::TUT_ACTINFO_MOVED;
inline constexpr const char* BLACK = events::UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE;
inline constexpr const char* CLEAR = events::UICmdEvt::TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE;
inline constexpr int SHOW = 0, HIDE = 1, HIDE_NEXT = 3;
}  // namespace tutstep

// One text picture of a step: the picture number, the panel's top and
// whether the picture shows at its own size.
struct TutText {
    int id;
    int y;
    bool noScale = false;
};

class TutHole {
public:
    static TutHole tile(int x, int y);
    static TutHole enemy(int column);
    // A hole of a type that names its thing alone (the speck in hand, the
    // actions area, a HUD button …); `column` for the types that carry one.
    static TutHole of(const char* type, std::optional<int> column = std::nullopt);
    static TutHole placer();
    // A hole over the speck at (x, y): its action dots.
    static TutHole at(const char* type, int x, int y);

    TutHole& tap();    // a pulsing tap marker at the hole
    TutHole& allow();  // the thing under the hole takes touches
    core::Value record() const;

private:
    std::string type_;
    std::optional<int> x_, y_;
    bool tap_ = false, allow_ = false;
};

class TutScriptRow {
public:
    explicit TutScriptRow(int procDelay);

    TutScriptRow& forced();  // the full `procDelay` is waited
    TutScriptRow& cover(int showType);
    TutScriptRow& exit(const char* coverEvent);
    TutScriptRow& texts(std::initializer_list<TutText> texts);
    TutScriptRow& anim(const char* id, int y, int frameMs);
    TutScriptRow& btn(int y);
    TutScriptRow& holes(std::initializer_list<TutHole> holes);
    TutScriptRow& holes(const core::ListPtr& holes);
    TutScriptRow& next(const char* event);
    TutScriptRow& end(const char* event);
    TutScriptRow& cursor(int status);  // with its (unread) time
    TutScriptRow& future(int status);
    TutScriptRow& nextUnit(int kind);
    TutScriptRow& nextUnitAt(int kind, int x, int y);
    TutScriptRow& embellish();
    TutScriptRow& entities(bool disabled);
    TutScriptRow& board();
    TutScriptRow& vipMoves(bool always);
    TutScriptRow& vipHeld();
    TutScriptRow& vipMoveY(int rows);
    TutScriptRow& execute(const core::Value& action);

    const core::RecordPtr& record() const { return record_; }

    // The rows under the keys 0, 1, 2 … in order.
    static TutScript::StepMap map(std::initializer_list<TutScriptRow> rows);
    // A step action: a shared function value of no arguments.
    static core::Value action(void (*f)());

private:
    core::RecordPtr record_;
};

}  // namespace gridvale::data
