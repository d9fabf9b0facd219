/*
 * Plays a scripted tutorial as a walk over numbered step records, with `currNodeIndex` marking the
 * step under way. `initTutorial` picks the script and starts the atlas load, whose callback builds
 * the cover, the presenter and the starting board; `beginTutorial` may come before or after that.
 * From then on `preProcNextNode` waits, `processNextNode` applies the step and `onNextEvent`
 * cleans up and goes back to the wait. Steps act on the rest of the game through flags in
 * `LiveData` and commands sent with `Oper::dis`. Teardown raises the run number, which turns
 * callbacks of the old run into no-ops.
 */
#include "gridvale/conductors/TutorialConductor.h"

#include <algorithm>
#include <stdexcept>

#include "GridVale.h"
#include "Oper.h"
#include "Q.h"
#include "core/Announced.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/TutLv1Data.h"
#include "gridvale/data/TutLv2Data.h"
#include "gridvale/data/TutLv3Data.h"
#include "gridvale/data/TutLv4Data.h"
#include "gridvale/data/TutLv5Data.h"
#include "gridvale/data/TutLv6Data.h"
#include "gridvale/data/TutorialDataTypes.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/objpools/entities/PLEnemy.h"
#include "gridvale/objpools/entities/PLProtectee.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/uui/tutorial/TutorialCover.h"
#include "gridvale/uui/tutorial/TutorialDisplay.h"
#include "kv/ol/vor/core/KvCaller.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/Starling.h"

namespace gridvale::conductors {

using core::Callback;
using core::Record;
using core::Value;
using data::LiveData;
using data::TutorialDataTypes;
using events::GameFlowEvt;
using events::UICmdEvt;
using platform::Rectangle;
using util::GameUtil;

namespace {

// The key under which this class files its listeners and timed calls. Removal passes the same key
// as registration, so both go through this function.
kv::ol::vor::core::KvCaller tutorialConductorCaller() { return kv::ol::vor::core::KvCaller::ofClass<TutorialConductor>(); }

// A field counts when it is there and not null.
const Value* present(const Record& step, const char* name) {
    // The pointer leads into the record itself, so the caller must keep the record alive while
    // using it; `processNextNode` does so by holding `node`.
    const Value* v = step.find(name);
    return v && !v->isNull() ? v : nullptr;
}

// A step's number: an integer, a float truncated toward zero, a Bool as 1 or
// 0, or text read as an integer (0 when it is none).
int intOf(const Value& v) {
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (v.isNumber()) return v.asInt();
    return core::Num::parseInt(v.toString()).value_or(0);
}

// A coordinate read in floating point (missing or not a number: 0, true: 1)
// and truncated toward zero.
int coordOf(const Record& entry, const char* name) {
    const Value v = entry.get(name);
    if (v.isBool()) return v.asBool() ? 1 : 0;
    // Text is not parsed here, unlike in `intOf`: "7" gives 7 there and 0 here. A fraction loses
    // its decimals, so 3.9 becomes 3.
    return v.isNumber() ? core::Num::toInt(v.asFloat()) : 0;
}

// Strict on the type: a number 1 or the text "true" does not count as true.
bool isTrue(const Value* v) { return v && v->isBool() && v->asBool(); }

// Gives 0 for a null pointer, a value that is no list and an empty list alike. A result above 0
// therefore tells the caller that `asList()` may be dereferenced.
std::size_t countOf(const Value* list) {
    return list && list->asList() ? list->asList()->size() : 0;
}

// Stops the step by exception when a required field is absent or null; the message does not name
// the field.
void require(bool ok) {
    if (!ok) throw std::runtime_error(TutorialConductor::throw_msg);
}

// Callers wrap `call` with `inRun` first, which is what lets `Destroy` find it and take it off the
// queue.
void schedule(const Callback& call, int ms) { Oper::evtOnceTimed(tutorialConductorCaller(), call, ms); }

}  // namespace

// --- State ------------------------------------------------------------------

std::vector<std::shared_ptr<data::TutScript>>& TutorialConductor::get_tutorials() {
    // Tutorial number t sits at index t - 1, so the order is part of the contract with
    // `initTutorial`: endless mode's 4 picks `TutLv4Data` at index 3.
    static std::vector<std::shared_ptr<data::TutScript>> tutorials = {
        data::TutLv1Data::script(), data::TutLv2Data::script(), data::TutLv3Data::script(),
        data::TutLv4Data::script(), data::TutLv5Data::script(), data::TutLv6Data::script()};
    return tutorials;
}

int TutorialConductor::get_stockBtnExtraX() { return GridVale::specificVersion == 22 ? 17 : 0; }

int TutorialConductor::get_menuAreaExtraY() {
    const int v = GridVale::specificVersion;
    return v == 21 || v == 22 || v == 23 ? 24 : 0;
}

// Null while no tutorial is chosen (index -1) or the index lies past the list. The callers read
// null as "no steps" and "nothing to spawn".
data::TutScript* TutorialConductor::currentScript() {
    auto& list = get_tutorials();
    if (currTutLvIndex < 0 || currTutLvIndex >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(currTutLvIndex)].get();
}

// The run number is captured by value and compared again at call time. If a callback is made in
// run 3 and `Destroy` raises `run_` to 4, a late call finds 3 != 4 and does nothing. The copy kept
// in `runCalls_` is the one `Destroy` hands to the juggler for removal.
Callback TutorialConductor::inRun(std::function<void()> f) {
    const int run = run_;
    Callback call = Callback::fn([run, f = std::move(f)] {
        if (run == run_) f();
    });
    runCalls_.push_back(call);
    return call;
}

// --- The run ------------------------------------------------------------------

void TutorialConductor::initTutorial() {
    has_inited = false;
    int t = 0;
    // The modes are asked before the level number, endless first, so an endless game on a level
    // that has a tutorial of its own still gets number 4.
    if (LiveData::endless_mode) {
        t = 4;
    } else if (LiveData::assault_mode) {
        t = 5;
    } else if (LiveData::current_level == 301) {
        t = 6;
    } else {
        // Two parallel tables: the position of the level in `lvs_tutorial` is the position of its
        // tutorial number in `lvs_tutorial_trns`. A level added to the first needs an entry at the
        // same place in the second.
        const auto& levels = consts::VUNDERTHEHOOD::lvs_tutorial;
        const auto found = std::find(levels.begin(), levels.end(), LiveData::current_level);
        if (found != levels.end())
            t = consts::VUNDERTHEHOOD::lvs_tutorial_trns[static_cast<std::size_t>(found - levels.begin())];
    }
    if (t == 0) {
        Oper::tr("No tutorial for level " + std::to_string(LiveData::current_level) + ": none started");
        // With -1 `currentScript` returns null, so a script picked by an earlier level cannot be
        // walked by mistake.
        currTutLvIndex = -1;
        return;
    }
    LiveData::tutorial_mode = true;
    LiveData::tutorial_alt_tc = true;
    LiveData::tutorial_allowed_touchareas = std::vector<Rectangle>{};
    LiveData::tutorial_lv = t;
    // One before the first step, since `getNextFlowNode` looks at index + 1 and `processNextNode`
    // raises the index before it reads.
    currNodeIndex = -1;
    currTutLvIndex = t - 1;
    levelBegun_ = false;
    // An `evtAlways` listener stays until it is removed, so a second init without a teardown
    // between would otherwise leave two of them.
    if (beginWatch_) Oper::evtRemove(tutorialConductorCaller(), GameFlowEvt::LEVEL_BEGIN, beginWatch_);
    beginWatch_ = inRun([] { levelBegun_ = true; });
    Oper::evtAlways(tutorialConductorCaller(), GameFlowEvt::LEVEL_BEGIN, beginWatch_);
    // Bound to the run: if the tutorial is skipped while the atlas is still loading, the late
    // callback builds no cover and spawns nothing.
    const Callback ready = inRun(&TutorialConductor::onReadyToInit);
    if (loadAtlas)
        loadAtlas("tut", ready);
    else
        GridVale::loadAtlasTexture("tut", ready);
}

void TutorialConductor::onReadyToInit() {
    Oper::tr("About to create TutorialCover instance...");
    cover = makeCover ? makeCover() : std::make_shared<uui::tutorial::TutorialCover>();
    Oper::tr("TutorialCover instance has been created.");
    cover->init();
    display = makeDisplay ? makeDisplay() : core::makeAnnounced<uui::tutorial::TutorialDisplay>();
    // The board is filled before `preExecution`, so the script's preparation runs with its
    // starting entities already created.
    spawnStartEntities();
    if (auto* script = currentScript()) script->preExecution();
    has_inited = true;
    if (on_init_callback) {
        // Moved to a local and cleared before the call. The call can go straight on into the first
        // step when its delay is 0, and clearing the member during that call would otherwise
        // destroy the function being run.
        auto call = std::move(on_init_callback);
        on_init_callback = nullptr;
        call();
    }
}

void TutorialConductor::beginTutorial() {
    // Called too early, it leaves itself for `onReadyToInit` to call again. Several early calls
    // overwrite the same slot, so the walk still starts once.
    if (!has_inited) {
        on_init_callback = &TutorialConductor::beginTutorial;
        return;
    }
    // Marks a tutorial in progress in the stored data; `tutorialCompleted` and `forceSkip` take
    // the mark back, while `Destroy` alone leaves it.
    data::StoredData::set_wasMidTut(true);
    preProcNextNode();
}

namespace {
// Entries that are not records are passed over, and a null list spawns nothing.
void spawnAll(const core::ListPtr& list, core::Object* (*create)(const core::RecordPtr&)) {
    if (!list) return;
    for (const Value& entry : *list)
        if (entry.asRecord()) create(entry.asRecord());
}
core::Object* createUnit(const core::RecordPtr& r) { return objpools::entities::PLUnit::Create(r); }
core::Object* createEnemy(const core::RecordPtr& r) { return objpools::entities::PLEnemy::Create(r); }
core::Object* createProtectee(const core::RecordPtr& r) { return objpools::entities::PLProtectee::Create(r); }
}  // namespace

void TutorialConductor::spawnStartEntities() {
    spawnAll(getCurrent_toSpawnUnits(), &createUnit);
    spawnAll(getCurrent_toSpawnEnemies(), &createEnemy);
    spawnAll(getCurrent_toSpawnProtectees(), &createProtectee);
}

// An absent script or list becomes an empty list, so the result is not null; the same holds for
// the two getters below.
core::ListPtr TutorialConductor::getCurrent_toSpawnUnits() {
    auto* s = currentScript();
    return s && s->units ? s->units : core::makeList();
}
core::ListPtr TutorialConductor::getCurrent_toSpawnEnemies() {
    auto* s = currentScript();
    return s && s->enemies ? s->enemies : core::makeList();
}
core::ListPtr TutorialConductor::getCurrent_toSpawnProtectees() {
    auto* s = currentScript();
    return s && s->protectees ? s->protectees : core::makeList();
}

// --- Steps ----------------------------------------------------------------------

namespace {
// Null marks the end of the script, so step numbers must run on without gaps from 0: with keys 0,
// 1 and 3 the walk would stop after 1. `find` keeps the lookup from adding an entry to the map.
core::RecordPtr stepAt(data::TutScript* script, int index) {
    if (!script) return nullptr;
    const auto& map = script->get_shim();
    auto found = map->find(index);
    return found == map->end() ? nullptr : found->second;
}
}  // namespace

core::RecordPtr TutorialConductor::getCurrentFlowNode() { return stepAt(currentScript(), currNodeIndex); }

core::RecordPtr TutorialConductor::getNextFlowNode() { return stepAt(currentScript(), currNodeIndex + 1); }

// Only looks ahead; the index moves in `processNextNode`. Running out of steps tears nothing down:
// the cover and the presenter stay until `Destroy`.
void TutorialConductor::preProcNextNode() {
    const core::RecordPtr next = getNextFlowNode();
    if (!next) {
        Oper::tr("Reached the end of this tutorial!");
        return;
    }
    const Value* procDelay = present(*next, "procDelay");
    // Required on each step, even for no wait: a step that starts at once says 0.
    require(procDelay != nullptr);
    int delay = core::Num::parseInt(procDelay->toString()).value_or(0);
    const Value* forced = present(*next, "forcedNSDelay");
    // The cap is lifted by a `forcedNSDelay` of whatever value except a Bool false. A `procDelay`
    // of 3000 waits 1200 ms without it and 3000 ms with it.
    if (!(forced && !(forced->isBool() && !forced->asBool()))) delay = std::min(delay, 1200);
    // A delay of 0 runs the step inside the current call, so `onNextEvent` may return with the
    // next step already applied.
    if (delay == 0)
        processNextNode();
    else
        schedule(inRun(&TutorialConductor::processNextNode), delay);
}

void TutorialConductor::processNextNode() {
    currNodeIndex += 1;
    const core::RecordPtr node = getCurrentFlowNode();
    Oper::tr("running processnextnode");
    if (!node) return;
    const Record& step = *node;
    // A closing step may leave out the cover fields and `cursorStatus`, which other steps must
    // supply, and it opens the whole board further down.
    const bool ending = present(step, "endEvt") != nullptr;
    const Value* uncovers = present(step, "uncovers");
    const Value* texts = present(step, "texts");
    const Value* anims = present(step, "anims");
    // The last non-empty list in the order uncovers, texts, anims sets n, and n places the later
    // slots. With n = 1 the prompt is timed at 60 ms, the holes at 90 and the cursor at 120; with
    // n = 0 they come at 30, 60 and 90.
    int n = 0;
    for (const Value* list : {uncovers, texts, anims})
        if (countOf(list) > 0) n = static_cast<int>(countOf(list));

    // 1-2: the required fields and the exit command.
    const Value* exitCover = present(step, "exitCoverType");
    const Value* showType = present(step, "coverShowType");
    // Both checks stand before the first command, so a step that fails them leaves the cover as it
    // was.
    if (!ending) require(exitCover != nullptr);
    if (!ending) require(showType != nullptr);
    // Kept for `onNextEvent`, which dispatches this text as an event type when the step ends.
    exitCoverEvtType = exitCover ? std::optional<std::string>(exitCover->toString()) : std::nullopt;

    // 3: the cover.
    switch (showType ? intOf(*showType) : TutorialDataTypes::COVER_SHOWTYPE_MAINTAIN) {
        case TutorialDataTypes::COVER_SHOWTYPE_DEFAULT: Oper::dis(UICmdEvt::TUTCOVER_SHOW); break;
        case TutorialDataTypes::COVER_SHOWTYPE_DEFAULT_NOALPHAFORCE:
            Oper::dis(UICmdEvt::TUTCOVER_SHOW, core::makeList({TutorialDataTypes::def_alphas_cover_normal, false}));
            break;
        case TutorialDataTypes::COVER_SHOWTYPE_LIGHTER:
            Oper::dis(UICmdEvt::TUTCOVER_SHOW, core::makeList({TutorialDataTypes::def_alphas_cover_light, false}));
            break;
        case TutorialDataTypes::COVER_SHOWTYPE_MAINTAIN_THENFADEOUT: Oper::dis(UICmdEvt::TUTCOVER_HIDE); break;
        // MAINTAIN ends up here and sends nothing, so the cover keeps the look of the last
        // command. A closing step without `coverShowType` is treated the same way.
        default: break;
    }

    // 4: touch windows of the holes (the length is read on every pass).
    if (countOf(uncovers) > 0) {
        const core::ListPtr list = uncovers->asList();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const core::RecordPtr& entry = (*list)[i].asRecord();
            // A hole and a touch window are separate things: the cover receives the whole list of
            // holes, but just the entries with `allowInteraction` true can be touched through.
            if (entry && isTrue(present(*entry, "allowInteraction"))) allowInteraction(*entry);
        }
    }

    // 5-7: texts, animations, the prompt.
    if (countOf(texts) > 0) {
        int i = 0;
        for (const Value& t : *texts->asList()) {
            const core::RecordPtr& text = t.asRecord();
            if (!text) continue;
            const Value* noScale = present(*text, "noScale");
            if (display)
                display->addText(intOf(text->get("id")), intOf(text->get("y")), global_delay * i,
                                 noScale && noScale->asBool());
            // Counts shown texts, not list positions, so a skipped entry leaves no gap: the texts
            // start at 0, 30, 60 ms and so on.
            ++i;
        }
    }
    if (countOf(anims) > 0) {
        for (const Value& a : *anims->asList()) {
            const core::RecordPtr& anim = a.asRecord();
            if (anim && display)
                display->addAnim(anim->get("id").toString(), intOf(anim->get("y")), intOf(anim->get("fps")));
        }
    }
    if (const Value* btn = present(step, "btnNext"); btn && display) {
        const core::RecordPtr& record = btn->asRecord();
        display->showBtn(record ? intOf(record->get("y")) : 0, global_delay * (n + 1));
    }

    // 8: the holes, always.
    const Value holes = uncovers ? *uncovers : Value();
    schedule(inRun([holes] {
                 Oper::dis(UICmdEvt::TUTCOVER_UNCOVERERS, holes.asList());
             }),
             global_delay * (n + 2));

    // 9: the gameplay cover's touches.
    LiveData::covergameplay_touchallowed = isTrue(present(step, "coverTouchAllowed"));

    // 10: the step's end.
    if (const Value* nextEvt = present(step, "nextEvt")) {
        // One end listener at a time: the earlier one goes first, or its type and callback would
        // be overwritten and could no longer be removed.
        removePendingEnd();
        const int run = run_;
        const int index = currNodeIndex;
        pendingEndType_ = nextEvt->toString();
        pendingEnd_ = Callback::fn([run, index](platform::Event* event) {
            // The index check makes the listener deaf once the walk has moved past its step, even
            // within the same run.
            if (run != run_ || index != currNodeIndex || !LiveData::tutorial_mode) return;
            // Must come before `onNextEvent`. The next step may start inside that call and
            // register its own end, which a later removal would throw away.
            removePendingEnd();
            onNextEvent(event);
        });
        Oper::evtOnce(tutorialConductorCaller(), pendingEndType_, pendingEnd_);
    }

    // 11-12: the cursor, now and at the next issue.
    if (present(step, "cursorStatusInMs")) {
        // Only the presence of `cursorStatusInMs` matters; the time is slot n + 3, one slot after
        // the holes.
        const Value* status = present(step, "cursorStatus");
        if (!ending) require(status != nullptr);
        const int code = status ? intOf(*status) : TutorialDataTypes::CURSOR_SHOW;
        schedule(inRun([code] { setCursorStatus(code); }), global_delay * (n + 3));
    }
    if (const Value* future = present(step, "futureCursorStatus");
        future && intOf(*future) == TutorialDataTypes::CURSOR_HIDENEXTISSUED)
        LiveData::tutorial_hidecursor_atnextissuance = true;

    // 13-17: the next speck, the turn animation, entity taps, the board.
    const Value* kind = present(step, "forceNextUnitToBe");
    // The forced speck, its position and the turn animation are written on each step, so a step
    // that leaves the fields out puts them back to their defaults.
    LiveData::forceNextUnitToBe = kind ? intOf(*kind) : 0;
    if (const Value* pos = present(step, "forceNextUnitPos"); pos && pos->asRecord())
        LiveData::next_placement_point = platform::Point(coordOf(*pos->asRecord(), "x"), coordOf(*pos->asRecord(), "y"));
    else
        LiveData::next_placement_point.reset();
    LiveData::tutorial_exaddurated_glbtrnnumanim = present(step, "actNumAwardedEmbelish") != nullptr;
    // Here, and for the protectee's moves below, an absent field leaves the flag as an earlier
    // step set it. A script has to switch such a flag off itself if a later step needs it off.
    if (const Value* v = present(step, "entityInteractionDisabled"))
        LiveData::tutorial_entityinteraction_disabled = intOf(*v) != 0;
    if (ending || present(step, "allowWholeBoardInteraction")) allowWholeBoardInteraction();

    // 18: the protectee's moves.
    if (const Value* v = present(step, "forceProtecteeToMove")) LiveData::tutorial_forceProtecteeToMove = intOf(*v) != 0;
    if (const Value* v = present(step, "forceProtecteeToStatic"))
        LiveData::tutorial_forceProtecteeToStatic = intOf(*v) != 0;
    if (const Value* v = present(step, "forceProtecteeMoveY")) LiveData::tutorial_forceProtecteeMoveY = intOf(*v);

    // 19: the step's action, last.
    if (const Value* execute = present(step, "execute")) {
        if (const Callback* f = execute->asFunction()) (*f)();
    }
}

// The listener is removed by the type and callback it was registered with, which is why both are
// stored. A further call finds an empty callback and does nothing.
void TutorialConductor::removePendingEnd() {
    if (pendingEnd_) Oper::evtRemove(tutorialConductorCaller(), pendingEndType_, pendingEnd_);
    pendingEnd_ = Callback();
    pendingEndType_.clear();
}

void TutorialConductor::onNextEvent(platform::Event*) {
    if (!LiveData::tutorial_mode) return;
    if (exitCoverEvtType && !exitCoverEvtType->empty()) Oper::dis(*exitCoverEvtType);
    resetInteraction();
    if (display) display->clearAll();
    // Last on purpose: with a delay of 0 the next step is applied in this call, and clearing
    // afterwards would wipe its windows and texts.
    preProcNextNode();
}

// --- Touch windows and the cursor -------------------------------------------------

Rectangle TutorialConductor::interactionArea(const Record& entry) {
    const std::string type = entry.get("type").toString();
    const int tx = coordOf(entry, "tileX"), ty = coordOf(entry, "tileY");
    if (type == "tile") return GameUtil::tileArea(tx, ty);
    // Columns are 56 units apart and the window is 54 wide, so `tileX` 2 gives x = 24 + 112 = 136;
    // `tileY` is not used.
    if (type == "enemy") return {24.0 + 56 * tx, 3, 54, 62};
    if (type == "actbtn") return {86, 34.0 - GridVale::yOffset, 114, 46};
    if (type == "protectee") {
        // The tile is read once, when the step opens its windows; the rectangle does not follow a
        // protectee that moves later.
        auto* p = dynamic_cast<entities::VisualEntity*>(Q::getObject("p"));
        if (!p) return {};
        return GameUtil::tileArea(p->get_currTileX(), p->get_currTileY());
    }
    // The extras depend on the specific version: 22 gives x = 279 and y = 448, while 21 and 23
    // change y alone.
    if (type == "menubtn") return {262.0 + get_stockBtnExtraX(), 424.0 + get_menuAreaExtraY(), 52, 52};
    if (type == "stockitem") return {14, 128, 288, 60};
    if (type == "shopbtn") return {64, 406, 192, 54};
    if (type == "minibtn") return {175, 283, 54, 54};
    return {};
}

void TutorialConductor::allowInteraction(const Record& entry) {
    if (!LiveData::tutorial_allowed_touchareas) LiveData::tutorial_allowed_touchareas = std::vector<Rectangle>{};
    LiveData::tutorial_allowed_touchareas->push_back(interactionArea(entry));
}

void TutorialConductor::allowWholeBoardInteraction() {
    if (!LiveData::tutorial_allowed_touchareas) LiveData::tutorial_allowed_touchareas = std::vector<Rectangle>{};
    using VU = consts::VUNDERTHEHOOD;
    // Two windows, because the storage tile gets a rectangle of its own beside the square of the
    // board.
    LiveData::tutorial_allowed_touchareas->push_back(
        Rectangle(VU::units_initadded_x, VU::units_initadded_y, VU::unitboard_side, VU::unitboard_side));
    LiveData::tutorial_allowed_touchareas->push_back(
        GameUtil::tileArea(VU::unitboard_storage_x, VU::unitboard_storage_y));
}

// Leaves an empty list rather than an unset value, the same state `initTutorial` starts from.
void TutorialConductor::resetInteraction() { LiveData::tutorial_allowed_touchareas = std::vector<Rectangle>{}; }

void TutorialConductor::setCursorStatus(int code) {
    switch (code) {
        case TutorialDataTypes::CURSOR_SHOW: cursor_show(); break;
        case TutorialDataTypes::CURSOR_HIDE: cursor_hide(); break;
        case TutorialDataTypes::CURSOR_SEMIHIDE:
            // Unlike `cursor_hide`, this keeps the column grid forced on, takes back the full-hide
            // flag and sends no bumping command.
            LiveData::forced_fullyhide_currplace = false;
            Oper::dis(UICmdEvt::CURSOR_HARDHIDE);
            Oper::dis(UICmdEvt::COLGRID_FORCE, core::makeList({true}));
            break;
        default: break;
    }
}

void TutorialConductor::cursor_show() {
    Oper::dis(UICmdEvt::CURSOR_HARDUNHIDE);
    Oper::dis(UICmdEvt::COLGRID_FORCE, core::makeList({true}));
    Oper::dis(UICmdEvt::BUMPING_CHECK);
}

void TutorialConductor::cursor_hide() {
    // Set before the commands go out, so whatever reads the flag while handling them already finds
    // it true.
    LiveData::forced_fullyhide_currplace = true;
    Oper::dis(UICmdEvt::CURSOR_HARDHIDE);
    Oper::dis(UICmdEvt::COLGRID_FORCE, core::makeList({false}));
    Oper::dis(UICmdEvt::BUMPING_CEASE);
}

// --- Teardown -------------------------------------------------------------------

void TutorialConductor::tutorialCompleted() {
    ++completions;
    data::StoredData::set_wasMidTut(false);
    Destroy();
}

// Works in two parts: the run number, queued calls and listeners go in each case, the rest only if
// a cover was made. A repeated call therefore stops at the cover test and does not dispose of the
// atlas twice.
void TutorialConductor::Destroy() {
    // The run ends whether or not its cover was made: nothing it scheduled
    // or listens to acts from now on.
    ++run_;
    // Its delayed calls would do nothing now: they leave the queue at once.
    auto calls = std::move(runCalls_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // run fills it.
    runCalls_.clear();
    if (auto* stage = platform::Starling::current())
        for (const Callback& call : calls) stage->juggler().removeDelayedCalls(call);
    removePendingEnd();
    if (beginWatch_) Oper::evtRemove(tutorialConductorCaller(), GameFlowEvt::LEVEL_BEGIN, beginWatch_);
    beginWatch_ = Callback();
    if (!cover) return;
    cover->Destroy();
    Oper::tr("CALLING COVER DESTROY IN CONDUCTOR" + std::string(105, '!'));
    cover.reset();
    if (display) display->Destroy();
    display.reset();
    LiveData::forceNextUnitToBe = 0;
    LiveData::next_placement_point.reset();
    LiveData::tutorial_exaddurated_glbtrnnumanim = false;
    LiveData::tutorial_entityinteraction_disabled = false;
    LiveData::tutorial_forceProtecteeToMove = false;
    LiveData::forced_fullyhide_currplace = false;
    LiveData::tutorial_forceProtecteeMoveY = 0;
    LiveData::tutorial_forceProtecteeToStatic = false;
    on_init_callback = nullptr;
    has_inited = false;
    // Comes after the cover and the presenter have been destroyed and released.
    GridVale::disposeAtlasTexture("tut");
}

void TutorialConductor::forceSkip() {
    const bool begun = levelBegun_;
    LiveData::tutorial_mode = false;
    LiveData::covergameplay_touchallowed = true;
    LiveData::tutorial_fullinteraction_enabled = true;
    LiveData::tutorial_menubtnsinteraction_disabled = false;
    LiveData::tutorial_goEasy = false;
    LiveData::tutorial_alt_tc = false;
    // `Destroy` clears this flag too, but only once a cover exists; a skip during the atlas load
    // relies on this line.
    LiveData::forced_fullyhide_currplace = false;
    // A skip before the level began has to start it here. The flags above are already released, so
    // listeners of LEVEL_BEGIN run with tutorial mode off.
    if (!begun) Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    data::StoredData::set_wasMidTut(false);
    Destroy();
}

// --- Seams for tests ----------------------------------------------------------------

void TutorialConductor::reset() {
    // Ends the run first, then clears what `Destroy` leaves behind, such as the indices and the
    // exit command. `has_inited` and `on_init_callback` are repeated because `Destroy` returns
    // early without a cover. The replaceable loader and makers keep their values.
    Destroy();
    cover.reset();
    display.reset();
    exitCoverEvtType.reset();
    on_init_callback = nullptr;
    has_inited = false;
    currNodeIndex = -1;
    currTutLvIndex = -1;
    levelBegun_ = false;
    completions = 0;
}

}  // namespace gridvale::conductors
