/*
 * Builds tutorial step records one field at a time and numbers them into a step map. A
 * `TutScriptRow` sets fields on the record it holds, while a `TutHole` gathers its settings and
 * turns them into an uncover record when `holes` asks for it. `map` then stores the record handles
 * of the finished rows. A setter called twice on one row replaces the earlier value, lists
 * included.
 */
#include "gridvale/data/TutScriptRow.h"

namespace gridvale::data {

using core::makeList;
using core::makeRecord;
using core::Value;

TutHole TutHole::tile(int x, int y) {
    TutHole h;
    h.type_ = "tile";
    h.x_ = x;
    h.y_ = y;
    return h;
}

TutHole TutHole::enemy(int column) { return of("enemy", column); }

// With no column given, as in `placer`, the record has neither coordinate; with one, as in
// `enemy`, it has `tileX` but no `tileY`.
TutHole TutHole::of(const char* type, std::optional<int> column) {
    TutHole h;
    h.type_ = type;
    h.x_ = column;
    return h;
}

TutHole TutHole::placer() { return of("place"); }

TutHole TutHole::at(const char* type, int x, int y) {
    TutHole h = of(type, x);
    h.y_ = y;
    return h;
}

TutHole& TutHole::tap() {
    tap_ = true;
    return *this;
}

TutHole& TutHole::allow() {
    allow_ = true;
    return *this;
}

// Coordinates are tested for presence, not for value, so column 0 is still written. For example,
// `tile(0, 3)` with `tap()` gives type "tile", tileX 0, tileY 3 and tapIndicator true, with no
// `allowInteraction` field at all.
Value TutHole::record() const {
    auto r = makeRecord({{"type", type_}});
    if (x_) r->set("tileX", *x_);
    if (y_) r->set("tileY", *y_);
    if (tap_) r->set("tapIndicator", true);
    if (allow_) r->set("allowInteraction", true);
    return r;
}

TutScriptRow::TutScriptRow(int procDelay) : record_(makeRecord({{"procDelay", procDelay}})) {}

TutScriptRow& TutScriptRow::forced() {
    record_->set("forcedNSDelay", true);
    return *this;
}

TutScriptRow& TutScriptRow::cover(int showType) {
    record_->set("coverShowType", showType);
    return *this;
}

TutScriptRow& TutScriptRow::exit(const char* coverEvent) {
    record_->set("exitCoverType", coverEvent);
    return *this;
}

TutScriptRow& TutScriptRow::texts(std::initializer_list<TutText> texts) {
    auto list = makeList();
    for (const TutText& t : texts) {
        auto r = makeRecord({{"id", t.id}, {"y", t.y}});
        if (t.noScale) r->set("noScale", true);
        list->push_back(r);
    }
    record_->set("texts", list);
    return *this;
}

// The `fps` field receives `frameMs` as passed, with no conversion.
TutScriptRow& TutScriptRow::anim(const char* id, int y, int frameMs) {
    record_->set("anims", makeList({makeRecord({{"id", id}, {"y", y}, {"fps", frameMs}})}));
    return *this;
}

TutScriptRow& TutScriptRow::btn(int y) {
    record_->set("btnNext", makeRecord({{"y", y}}));
    return *this;
}

TutScriptRow& TutScriptRow::holes(std::initializer_list<TutHole> holes) {
    auto list = makeList();
    for (const TutHole& h : holes) list->push_back(h.record());
    // `this->` is needed because the parameter hides the method of the same name.
    return this->holes(list);
}

TutScriptRow& TutScriptRow::holes(const core::ListPtr& holes) {
    record_->set("uncovers", holes);
    return *this;
}

TutScriptRow& TutScriptRow::next(const char* event) {
    record_->set("nextEvt", event);
    return *this;
}

TutScriptRow& TutScriptRow::end(const char* event) {
    record_->set("endEvt", event);
    return *this;
}

TutScriptRow& TutScriptRow::cursor(int status) {
    record_->set("cursorStatus", status);
    record_->set("cursorStatusInMs", 100);
    return *this;
}

TutScriptRow& TutScriptRow::future(int status) {
    record_->set("futureCursorStatus", status);
    return *this;
}

TutScriptRow& TutScriptRow::nextUnit(int kind) {
    record_->set("forceNextUnitToBe", kind);
    return *this;
}

TutScriptRow& TutScriptRow::nextUnitAt(int kind, int x, int y) {
    nextUnit(kind);
    record_->set("forceNextUnitPos", makeRecord({{"x", x}, {"y", y}}));
    return *this;
}

TutScriptRow& TutScriptRow::embellish() {
    record_->set("actNumAwardedEmbelish", true);
    return *this;
}

// The field is written for false as well, so `entities(false)` differs from leaving the call out;
// `vipMoves` works the same way.
TutScriptRow& TutScriptRow::entities(bool disabled) {
    record_->set("entityInteractionDisabled", disabled);
    return *this;
}

TutScriptRow& TutScriptRow::board() {
    record_->set("allowWholeBoardInteraction", true);
    return *this;
}

TutScriptRow& TutScriptRow::vipMoves(bool always) {
    record_->set("forceProtecteeToMove", always);
    return *this;
}

TutScriptRow& TutScriptRow::vipHeld() {
    record_->set("forceProtecteeToStatic", true);
    return *this;
}

TutScriptRow& TutScriptRow::vipMoveY(int rows) {
    record_->set("forceProtecteeMoveY", rows);
    return *this;
}

TutScriptRow& TutScriptRow::execute(const Value& action) {
    record_->set("execute", action);
    return *this;
}

// Keys follow the order of the list, so inserting a row shifts the number of each later step. The
// map takes the record handle of a row, not a copy of its fields.
TutScript::StepMap TutScriptRow::map(std::initializer_list<TutScriptRow> rows) {
    TutScript::StepMap out;
    int key = 0;
    for (const TutScriptRow& row : rows) out.emplace(key++, row.record());
    return out;
}

// A plain function pointer cannot carry state, so a lambda passed here must have no captures.
Value TutScriptRow::action(void (*f)()) { return Value(core::Callback::fn(f)); }

}  // namespace gridvale::data
