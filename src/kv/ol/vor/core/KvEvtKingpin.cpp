// The hub's state and its four parts:
//   the state: queued listener changes, wrappers, timed records, the tween
//     table, the hub's own tweens (HubTween) and groups (TweenGroup);
//   Listeners: queues and their processing, bound-argument wrappers;
//   Timed calls: once, repeating and counted calls and their records;
//   Tweens: target numbers and ids, starting, replacing, groups, reuse;
//   Housekeeping: the sweep of what belongs to finished lives, reset.

#include "kv/ol/vor/core/KvEvtKingpin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "core/Log.h"
#include "core/NameHash.h"
#include "core/Num.h"
#include "core/Spares.h"
#include "platform/events/Event.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/scene/Starling.h"

namespace kv::ol::vor::core {

using ::core::Callback;
using ::core::CallbackHash;
using ::core::List;
using ::core::ListPtr;
using ::core::Value;

namespace {

struct Addition {
    std::string eventType;
    std::string callerName;
    ListPtr args;
    Callback callback;
};

struct Removal {
    std::string eventType;
    std::string callerName;
    Callback callback;
};

// A bound-argument wrapper, filed under its caller key by type and callback.
struct Wrapper {
    std::string eventType;
    Callback callback;
    Callback wrapper;
};

struct TweenGroup;

// What a running tween is filed under: its target's life state (the target
// across its pooled lives, as its number is) and the property. One key per
// text "<target number>_<property>" that the ids read.
struct TweenKey {
    const ::core::LifeState* life = nullptr;
    std::string property;
};
struct TweenKeyView {
    const ::core::LifeState* life;
    std::string_view property;
};
struct TweenKeyHash {
    using is_transparent = void;
    std::size_t operator()(const TweenKeyView& k) const {
        return std::hash<const void*>()(k.life) ^ (::core::nameHash(k.property) * 0x9E3779B97F4A7C15ull);
    }
    std::size_t operator()(const TweenKey& k) const { return (*this)(TweenKeyView{k.life, k.property}); }
};
struct TweenKeyEqual {
    using is_transparent = void;
    static TweenKeyView view(const TweenKey& k) { return {k.life, k.property}; }
    static TweenKeyView view(const TweenKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        const TweenKeyView x = view(a), y = view(b);
        return x.life == y.life && x.property == y.property;
    }
};

// A tween the hub started. It knows the id it is filed under and whom its
// end concerns: its own completion callback, or the group it belongs to.
// Once over (ended, replaced or cancelled) it waits to be used again; a new
// use starts a new life, so the table's and groups' handles to the earlier
// one read as gone.
class HubTween final : public platform::Tween {
public:
    HubTween(::core::Object* target, double time, const std::string& transition) : Tween(target, time, transition) {}
    void reuse(::core::Object* target, double time, const std::string& transition) {
        renewLife();
        removeEventListeners();
        reset(target, time, transition);
        id = TweenKey();
        member = 0;
    }

    std::weak_ptr<HubTween> self;  // what owns it
    TweenKey id;
    Callback onComplete;  // a single tween's, called with `bound`
    List bound;
    std::shared_ptr<TweenGroup> group;  // a group's member, number `member`
    std::size_t member = 0;

    // Taken off before its end (replaced or cancelled): a group's member
    // counts as over then.
    void takenOff();

protected:
    void finished() override;
};

// A multi-tween: it completes once no member runs any more, each having
// ended or been taken off, provided one of them ended.
struct TweenGroup {
    struct Member {
        ::core::WeakRef<platform::Tween> tween;
        bool over = false;
    };
    std::vector<Member> members;
    bool anyEnded = false;
    bool done = false;
    Callback onComplete;
    List bound;

    void settle(std::size_t member, bool ended);
};

struct TweenEntry {
    ::core::WeakRef<HubTween> tween;
    ::core::WeakRef<::core::Object> target;
};

// What the hub numbers objects by: their life state, held weakly. The life
// state's storage lives with its control block, which the weak pointer
// keeps, so no other life state can take its address while it is listed.
struct ObjectID {
    std::weak_ptr<::core::LifeState> life;
    int id = 0;
};

struct State {
    // Listeners.
    KvEvtKingpin::DispatcherSource source;
    std::shared_ptr<platform::EventDispatcher> evtObj;
    std::unordered_map<std::string, std::vector<Wrapper>> gendCallBacks;
    std::vector<Addition> addQueue;
    std::vector<Removal> removeQueue;
    std::vector<std::string> removeAllForTypeQueue;
    std::vector<std::string> removeAllFromCallerQueue;
    bool queuesDirty = false;
    bool processing = false;
    ::core::WeakRef<platform::EventDispatcher> frameStage;  // where processQueues waits for "enterFrame"

    // Timed calls.
    std::unordered_map<Callback, std::vector<std::weak_ptr<platform::DelayedCall>>, CallbackHash> timedRecords;
    std::unordered_map<std::string, std::vector<Callback>> timedCallers;

    // Tweens.
    std::unordered_map<TweenKey, TweenEntry, TweenKeyHash, TweenKeyEqual> activeTweens;
    // Tweens that are over, the last one first to be used again once nothing
    // holds it any more (the juggler lets go of a tween after its step).
    std::vector<std::shared_ptr<HubTween>> spareTweens;
    std::unordered_map<const ::core::LifeState*, ObjectID> objectIDs;
    int nextObjectID = 0;

    int registrationsSinceSweep = 0;
};

State& st() {
    static State s;
    return s;
}

constexpr int kSweepEvery = 256;

const Callback& frameListener() {
    static const Callback cb = Callback::fn([] { KvEvtKingpin::processQueues(); });
    return cb;
}

platform::EventDispatcher& dispatcher() {
    auto d = KvEvtKingpin::get_evtObj();
    if (!d) throw std::logic_error("The event hub has no dispatcher yet");
    return *d;
}

void refuseNull(const Callback& callback) {
    if (!callback) throw std::invalid_argument("null listener added");
}

template <class F>
void guarded(const char* what, F&& f) {
    // Applying one queued change must not leave the others unapplied.
    try {
        f();
    } catch (const std::exception& e) {
        ::core::Log::error(std::string("Event hub: ") + what + " failed: " + e.what());
    }
}

List argsOf(const ListPtr& args) { return args ? *args : List(); }

void removeFirst(std::vector<Callback>& list, const Callback& callback) {
    auto it = std::find(list.begin(), list.end(), callback);
    if (it != list.end()) list.erase(it);
}

constexpr std::size_t kMaxSpareTweens = 64;

// A tween's end value as the group hands it over: the number its text
// reads as. Whole numbers print and read back exactly, so only fractions
// make the trip.
double groupValue(const Value& value) {
    if (value.isInt()) return value.asInt();
    if (value.isFloat()) {
        const double x = value.asFloat();
        if (x == 0) return 0.0;  // "0", also for -0
        if (x == std::floor(x) && std::fabs(x) < 1e15) return x;
        if (std::isfinite(x)) {
            // The fifteen digits the text holds, read back, without making
            // the text (a fraction's trailing zeros read as nothing).
            char digits[64];
            const auto written = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::general, 15);
            double back = 0;
            if (written.ec == std::errc() &&
                std::from_chars(digits, written.ptr, back).ec == std::errc())
                return back;
        }
    }
    return ::core::Num::parseFloat(value.toString());
}

}  // namespace

// --- Listeners -------------------------------------------------------------

void KvEvtKingpin::setEvtObjSource(DispatcherSource source) { st().source = std::move(source); }

std::shared_ptr<platform::EventDispatcher> KvEvtKingpin::get_evtObj() {
    State& s = st();
    if (!s.evtObj && s.source) s.evtObj = s.source();
    return s.evtObj;
}

bool KvEvtKingpin::queuesDirty() { return st().queuesDirty; }

void KvEvtKingpin::requestProcessing() {
    State& s = st();
    if (!s.queuesDirty) {
        s.queuesDirty = true;
        processQueues();
    } else if (!s.processing && !s.frameStage) {
        // The frame that was to apply the queues can no longer come.
        processQueues();
    }
}

namespace {
// A change asked for while nothing waits in the queues is applied at once,
// as processing a queue holding it alone would apply it, without queueing it.
template <class F>
bool appliedAtOnce(const char* what, F&& change) {
    State& s = st();
    if (s.queuesDirty || !s.addQueue.empty() || !s.removeQueue.empty() || !s.removeAllForTypeQueue.empty() ||
        !s.removeAllFromCallerQueue.empty())
        return false;
    s.processing = true;
    s.queuesDirty = true;
    guarded(what, change);
    s.processing = false;
    s.queuesDirty = false;
    return true;
}
}  // namespace

void KvEvtKingpin::always(const std::string& callerName, const std::string& eventType, const Callback& callback,
                          const ListPtr& args) {
    refuseNull(callback);
    if (appliedAtOnce("adding a listener", [&] { _performAdd(callerName, eventType, callback, args); })) {
        noteRegistration();
        return;
    }
    st().addQueue.push_back(Addition{eventType, callerName, args, callback});
    requestProcessing();
}

void KvEvtKingpin::once(const std::string& callerName, const std::string& eventType, const Callback& callback,
                        const ListPtr& args) {
    refuseNull(callback);
    remover(callerName, eventType, callback);
    always(callerName, eventType, callback, args);
}

void KvEvtKingpin::remover(const std::string& callerName, const std::string& eventType, const Callback& callback) {
    if (appliedAtOnce("removing a listener", [&] { _performRemove(callerName, eventType, callback); })) {
        noteRegistration();
        return;
    }
    st().removeQueue.push_back(Removal{eventType, callerName, callback});
    requestProcessing();
}

void KvEvtKingpin::removerQueued(const std::string& callerName, const std::string& eventType,
                                 const Callback& callback) {
    st().removeQueue.push_back(Removal{eventType, callerName, callback});
    scheduleQueueProcessingOrdered();
}

void KvEvtKingpin::arbitrary(const std::string& callerName, const std::string& eventType, const Callback& callback,
                             int /*priority*/, const ListPtr& args) {
    refuseNull(callback);
    // The earlier plain listener or wrapper of this callback goes at once,
    // like the wrapper that replaces it arrives: a removal left waiting for
    // the next frame would take the new wrapper off with it.
    if (st().queuesDirty && !st().processing) {
        _performRemove(callerName, eventType, callback);
    } else {
        remover(callerName, eventType, callback);
    }
    ensureExists(callerName);
    Callback wrapper = generateEventCallback(callback, args);
    auto& table = st().gendCallBacks[callerName];
    platform::EventDispatcher& d = dispatcher();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const Wrapper& w) { return w.eventType == eventType && w.callback == callback; });
    if (it != table.end()) {
        // The wrapper it replaces must not stay registered unreachable.
        d.removeEventListener(eventType, it->wrapper);
        it->wrapper = wrapper;
    } else {
        table.push_back(Wrapper{eventType, callback, wrapper});
    }
    d.addEventListener(eventType, wrapper);
    noteRegistration();
}

void KvEvtKingpin::removeAllForType(const std::string& /*callerName*/, const std::string& eventType) {
    st().removeAllForTypeQueue.push_back(eventType);
    requestProcessing();
}

void KvEvtKingpin::removeAllFromCaller(const std::string& callerName) {
    if (appliedAtOnce("removing a caller", [&] { _performRemoveAllFromCaller(callerName); })) return;
    st().removeAllFromCallerQueue.push_back(callerName);
    requestProcessing();
}

void KvEvtKingpin::removeAllFromCallerImmediately(const std::string& callerName) {
    _performRemoveAllFromCaller(callerName);
}

void KvEvtKingpin::ensureExists(const std::string& callerName) { st().gendCallBacks.try_emplace(callerName); }

Callback KvEvtKingpin::generateEventCallback(const Callback& callback, const ListPtr& args) {
    ListPtr bound = args;
    return Callback::tiedTo(callback, 1, [callback, bound](const List& params) {
        List call;
        if (!params.empty()) {
            if (auto* event = params[0].as<platform::Event>()) {
                if (ListPtr passed = event->passedArgs()) call = *passed;
            }
        }
        if (bound) call.insert(call.end(), bound->begin(), bound->end());
        callback.call(call);
        return Value();
    });
}

void KvEvtKingpin::processQueues() {
    State& s = st();
    if (s.processing) return;
    s.processing = true;
    s.queuesDirty = true;
    if (platform::EventDispatcher* stage = s.frameStage.get()) stage->removeEventListener(platform::Event::ENTER_FRAME, frameListener());
    s.frameStage.reset();

    // The queues are taken whole (what the changes queue meanwhile waits for
    // the next processing); both sides keep their room, so queueing a change
    // allocates nothing once the queues have grown.
    static std::vector<std::string> callers, types;
    static std::vector<Removal> removals;
    static std::vector<Addition> additions;
    callers.swap(s.removeAllFromCallerQueue);
    types.swap(s.removeAllForTypeQueue);
    removals.swap(s.removeQueue);
    additions.swap(s.addQueue);
    struct Done {
        ~Done() {
            callers.clear();
            types.clear();
            removals.clear();
            additions.clear();
        }
    } done;

    for (const auto& c : callers) guarded("removing a caller", [&] { _performRemoveAllFromCaller(c); });
    for (const auto& t : types) guarded("removing a type", [&] { _performRemoveAllForType(t); });
    for (const auto& r : removals)
        guarded("removing a listener", [&] { _performRemove(r.callerName, r.eventType, r.callback); });
    for (const auto& a : additions)
        guarded("adding a listener", [&] { _performAdd(a.callerName, a.eventType, a.callback, a.args); });

    s.processing = false;
    s.queuesDirty = false;
    if (additions.size() + removals.size() > 0) noteRegistration();
}

void KvEvtKingpin::scheduleQueueProcessing() {
    State& s = st();
    if (s.queuesDirty) return;
    s.queuesDirty = true;
    processQueues();
}

void KvEvtKingpin::scheduleQueueProcessingOrdered() {
    State& s = st();
    if (s.queuesDirty) {
        if (!s.processing && !s.frameStage) processQueues();
        return;
    }
    s.queuesDirty = true;
    platform::Starling* starling = platform::Starling::current();
    if (!starling) {
        // No frame will come to apply them.
        processQueues();
        return;
    }
    platform::EventDispatcher& stage = starling->stage();
    stage.addEventListener(platform::Event::ENTER_FRAME, frameListener());
    s.frameStage = &stage;
}

void KvEvtKingpin::_performAdd(const std::string&, const std::string& eventType, const Callback& callback,
                               const ListPtr&) {
    dispatcher().addEventListener(eventType, callback);
}

void KvEvtKingpin::_performRemove(const std::string& callerName, const std::string& eventType,
                                  const Callback& callback) {
    platform::EventDispatcher& d = dispatcher();
    d.removeEventListener(eventType, callback);
    auto table = st().gendCallBacks.find(callerName);
    if (table == st().gendCallBacks.end()) return;
    auto& wrappers = table->second;
    auto it = std::find_if(wrappers.begin(), wrappers.end(),
                           [&](const Wrapper& w) { return w.eventType == eventType && w.callback == callback; });
    if (it == wrappers.end()) return;
    d.removeEventListener(eventType, it->wrapper);
    wrappers.erase(it);
}

void KvEvtKingpin::_performRemoveAllForType(const std::string& eventType) {
    // The dispatcher reads an empty type as "every type"; here it is a type
    // like any other, and nothing registers under it.
    if (eventType.empty()) return;
    dispatcher().removeEventListeners(eventType);
}

void KvEvtKingpin::_performRemoveAllFromCaller(const std::string& callerName) {
    State& s = st();
    s.gendCallBacks.erase(callerName);
    auto it = s.timedCallers.find(callerName);
    if (it == s.timedCallers.end()) return;
    const std::vector<Callback> callbacks = it->second;
    for (const Callback& cb : callbacks)
        if (s.timedRecords.count(cb)) _performRemoveTimed(callerName, cb);
    s.timedCallers.erase(callerName);
}

// --- Timed calls -------------------------------------------------------------

void KvEvtKingpin::onceTimed(const std::string&, const Callback& callback, int delay, const ListPtr& args) {
    onceTimedSimple(callback, delay, args);
}

void KvEvtKingpin::onceTimedSimple(const Callback& callback, int delay, const ListPtr& args) {
    if (!callback) return;
    platform::Starling::currentJuggler().delayCall(callback, delay / 1000.0, argsOf(args));
}

void KvEvtKingpin::alwaysTimed(const std::string& callerName, const Callback& callback, int delay,
                               const ListPtr& args) {
    if (!callback) throw std::invalid_argument("null timed callback");
    if (delay < 1) throw std::invalid_argument("A repeating timed call needs a delay of at least 1 ms");
    if (hasTimedRecord(callback)) _performRemoveTimed(callerName, callback);
    auto call = std::make_shared<platform::DelayedCall>(callback, delay / 1000.0, argsOf(args));
    call->setRepeatCount(0);
    call->infinite = true;
    platform::Starling::currentJuggler().add(call);
    addTimed(callerName, call, callback);
}

void KvEvtKingpin::arbitraryTimed(const std::string& callerName, const Callback& callback, int delay, int repeats,
                                  const ListPtr& args) {
    scheduleSteps(callerName, callback, delay, repeats, args, false);
}

void KvEvtKingpin::arbitraryTimedWithItr(const std::string& callerName, const Callback& callback, int delay,
                                         int repeats, const ListPtr& args) {
    scheduleSteps(callerName, callback, delay, repeats, args, true);
}

void KvEvtKingpin::scheduleSteps(const std::string& callerName, const Callback& callback, int delay, int repeats,
                                 const ListPtr& args, bool withItr) {
    if (!callback) throw std::invalid_argument("null timed callback");
    if (hasTimedRecord(callback)) _performRemoveTimed(callerName, callback);
    if (repeats < 1) return;  // nothing to run

    struct Steps {
        std::weak_ptr<platform::DelayedCall> call;
        int made = 0;
    };
    auto steps = std::make_shared<Steps>();
    List bound = argsOf(args);
    Callback step = Callback::tiedTo(callback, withItr ? 1 : 0,
                                     [callerName, callback, bound, repeats, withItr, steps](const List&) {
        auto call = steps->call.lock();
        // Only a step that is still on record runs.
        auto rec = st().timedRecords.find(callback);
        if (!call || rec == st().timedRecords.end()) return Value();
        bool recorded = std::any_of(rec->second.begin(), rec->second.end(),
                                    [&](const auto& w) { return w.lock() == call; });
        if (!recorded) return Value();
        const int iteration = ++steps->made;
        if (iteration >= repeats) retireTimed(callerName, callback, call.get());
        List params;
        if (withItr) params.push_back(Value(iteration));
        params.insert(params.end(), bound.begin(), bound.end());
        callback.call(params);
        return Value();
    });
    auto call = std::make_shared<platform::DelayedCall>(step, delay / 1000.0);
    call->setRepeatCount(repeats);
    call->replyItr = withItr;
    steps->call = call;
    platform::Starling::currentJuggler().add(call);
    addTimed(callerName, call, callback);
}

void KvEvtKingpin::addTimed(const std::string& callerName, const std::shared_ptr<platform::DelayedCall>& call,
                            const Callback& callback) {
    State& s = st();
    s.timedRecords[callback].push_back(call);
    s.timedCallers[callerName].push_back(callback);
    noteRegistration();
}

void KvEvtKingpin::removeTimed(const std::string& callerName, const Callback& callback) {
    if (hasTimedRecord(callback)) _performRemoveTimed(callerName, callback);
}

bool KvEvtKingpin::hasTimedRecord(const Callback& callback) { return st().timedRecords.count(callback) > 0; }

void KvEvtKingpin::_performRemoveTimed(const std::string& callerName, const Callback& callback) {
    State& s = st();
    auto rec = s.timedRecords.find(callback);
    if (rec != s.timedRecords.end()) {
        auto calls = std::move(rec->second);
        s.timedRecords.erase(rec);
        for (const auto& weak : calls)
            if (auto call = weak.lock()) call->removeFromJuggler();
    }
    auto callers = s.timedCallers.find(callerName);
    if (callers != s.timedCallers.end()) {
        removeFirst(callers->second, callback);
        if (callers->second.empty()) s.timedCallers.erase(callers);
    }
}

void KvEvtKingpin::retireTimed(const std::string& callerName, const Callback& callback,
                               const platform::DelayedCall* call) {
    State& s = st();
    auto rec = s.timedRecords.find(callback);
    if (rec == s.timedRecords.end()) return;
    auto& calls = rec->second;
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [&](const auto& w) {
                                   auto c = w.lock();
                                   return !c || c.get() == call;
                               }),
                calls.end());
    if (!calls.empty()) return;
    s.timedRecords.erase(rec);
    auto callers = s.timedCallers.find(callerName);
    if (callers != s.timedCallers.end()) {
        removeFirst(callers->second, callback);
        if (callers->second.empty()) s.timedCallers.erase(callers);
    }
}

// --- Tweens ------------------------------------------------------------------

int KvEvtKingpin::getObjectUID(const ::core::Object* object) {
    if (!object) return -1;
    State& s = st();
    const std::shared_ptr<::core::LifeState>& life = object->lifeState();
    auto [it, fresh] = s.objectIDs.try_emplace(life.get());
    if (fresh) it->second = ObjectID{life, s.nextObjectID++};
    return it->second.id;
}

std::string KvEvtKingpin::generateTweenTargetId(const ::core::Object* target, const std::string& property) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, getObjectUID(target)).ptr;
    std::string id;
    id.reserve(static_cast<std::size_t>(end - digits) + 1 + property.size());
    id.append(digits, end);
    id += '_';
    id += property;
    return id;
}

namespace {

using TweenTable = decltype(State::activeTweens);

TweenKeyView keyOf(const ::core::Object* target, const std::string& property) {
    return {target->lifeState().get(), property};
}

// Entries taken off the table keep their room for the next tween filed, so
// filing one allocates nothing once a few have come and gone.
constexpr std::size_t kSpareEntries = 64;
std::vector<TweenTable::node_type>& spareEntries() {
    static std::vector<TweenTable::node_type> spares;
    return spares;
}

// Takes the entry off the table; answers the entry after it.
TweenTable::iterator dropEntry(TweenTable::iterator it) {
    TweenTable& table = st().activeTweens;
    auto next = std::next(it);
    TweenTable::node_type node = table.extract(it);
    node.mapped() = TweenEntry();  // lets go of the tween and the target
    auto& spares = spareEntries();
    if (spares.size() < kSpareEntries) spares.push_back(std::move(node));
    return next;
}

void fileEntry(const TweenKeyView& id, TweenEntry entry) {
    TweenTable& table = st().activeTweens;
    auto& spares = spareEntries();
    if (spares.empty()) {
        table.insert_or_assign(TweenKey{id.life, std::string(id.property)}, std::move(entry));
        return;
    }
    TweenTable::node_type node = std::move(spares.back());
    spares.pop_back();
    node.key().life = id.life;
    node.key().property.assign(id.property);
    node.mapped() = std::move(entry);
    auto placed = table.insert(std::move(node));
    if (!placed.inserted) {
        placed.position->second = std::move(placed.node.mapped());
        placed.node.mapped() = TweenEntry();
        if (spares.size() < kSpareEntries) spares.push_back(std::move(placed.node));
    }
}

// The entry of the tween running under `id`, or the end of the table; an
// entry whose tween ended or whose target's life is over goes on the way.
TweenTable::iterator liveEntry(const TweenKeyView& id) {
    State& s = st();
    auto it = s.activeTweens.find(id);
    if (it == s.activeTweens.end()) return it;
    HubTween* tween = it->second.tween.get();
    if (!tween || !tween->juggler() || !it->second.target) {
        // Ended, or its target's life is over: nothing runs under this id.
        // Held until the entry is gone: the juggler may have held it alone.
        const std::shared_ptr<HubTween> held = tween ? tween->self.lock() : nullptr;
        if (held) held->removeFromJuggler();
        dropEntry(it);
        return s.activeTweens.end();
    }
    return it;
}

// Takes the tween under `id` off; answers it, to be told once the caller is
// ready (nothing when none ran).
std::shared_ptr<HubTween> takeOffEntry(const TweenKeyView& id) {
    State& s = st();
    auto it = liveEntry(id);
    if (it == s.activeTweens.end()) return nullptr;
    // Held first: the juggler may have held it alone.
    std::shared_ptr<HubTween> tween = it->second.tween->self.lock();
    tween->removeFromJuggler();
    dropEntry(it);
    // A single tween's completion will never be called; only a group is
    // told.
    tween->onComplete = Callback();
    tween->bound.clear();
    return tween;
}

// Keeps a tween that is over for a later use. What it was to call goes at
// once: a spare keeps nothing alive.
void spare(std::shared_ptr<HubTween> tween) {
    tween->onComplete = Callback();
    tween->bound.clear();
    tween->group.reset();
    auto& spares = st().spareTweens;
    if (spares.size() < kMaxSpareTweens) spares.push_back(std::move(tween));
}

// A tween that is over and that nothing holds any more, or none.
std::shared_ptr<HubTween> spareTween() {
    auto& spares = st().spareTweens;
    if (spares.empty() || spares.back().use_count() != 1 || spares.back()->juggler()) return nullptr;
    std::shared_ptr<HubTween> tween = std::move(spares.back());
    spares.pop_back();
    return tween;
}

}  // namespace

void HubTween::takenOff() {
    if (std::shared_ptr<TweenGroup> g = group) g->settle(member, false);
    spare(self.lock());
}

void HubTween::finished() {
    State& s = st();
    auto it = s.activeTweens.find(id);
    if (it != s.activeTweens.end() && it->second.tween.get() == this) dropEntry(it);
    if (std::shared_ptr<TweenGroup> g = group) {
        g->settle(member, true);
    } else if (onComplete) {
        // Held apart: the call may start a tween that replaces what this one
        // holds.
        const Callback call = onComplete;
        const List args = bound;
        call.call(args);
    }
    spare(self.lock());
}

void TweenGroup::settle(std::size_t member, bool ended) {
    if (done || member >= members.size() || members[member].over) return;
    members[member].over = true;
    anyEnded = anyEnded || ended;
    for (const Member& m : members) {
        if (m.over) continue;
        platform::Tween* t = m.tween.get();
        if (t && t->juggler()) return;  // another one still runs
    }
    if (!anyEnded) return;
    done = true;
    if (onComplete) onComplete.call(bound);
}

platform::Tween* KvEvtKingpin::liveTween(::core::Object* target, const std::string& property) {
    if (!target) return nullptr;
    auto it = liveEntry(keyOf(target, property));
    return it == st().activeTweens.end() ? nullptr : it->second.tween.get();
}

void KvEvtKingpin::takeOffTween(::core::Object* target, const std::string& property) {
    if (!target) return;
    if (std::shared_ptr<HubTween> tween = takeOffEntry(keyOf(target, property))) tween->takenOff();
}

namespace {

struct Started {
    std::shared_ptr<HubTween> tween;
    std::shared_ptr<HubTween> replaced;  // to be told once the new one stands
};

// Starts the tween of a target's property, as a group's member when `group`
// is set (the group completes, not the member), else as a single tween with
// its own completion.
Started launchTween(::core::Object* target, const std::string& property, double value, int duration,
                    const std::optional<std::string>& transition, const Callback& onComplete, const ListPtr& args,
                    const std::shared_ptr<TweenGroup>& group, std::size_t member) {
    if (!target) return {};
    const TweenKeyView id = keyOf(target, property);
    Started started;
    started.replaced = takeOffEntry(id);
    static const std::string linear = platform::Transitions::LINEAR;
    const std::string& curve = transition ? *transition : linear;
    std::shared_ptr<HubTween> tween = spareTween();
    if (tween) {
        tween->reuse(target, duration / 1000.0, curve);
    } else {
        tween = std::make_shared<HubTween>(target, duration / 1000.0, curve);
        tween->self = tween;
    }
    if (group) {
        tween->group = group;
        tween->member = member;
    } else if (onComplete) {
        tween->onComplete = onComplete;
        if (args) tween->bound = *args;
    }
    tween->animate(property, value);
    platform::Starling::currentJuggler().add(tween);
    TweenEntry entry{tween.get(), ::core::WeakRef<::core::Object>(target)};
    tween->id = TweenKey{id.life, property};
    fileEntry(id, std::move(entry));
    started.tween = std::move(tween);
    return started;
}

}  // namespace

void KvEvtKingpin::tweenStarted(const std::shared_ptr<platform::Tween>& replaced) {
    noteRegistration();
    // The tween it replaced is told now that the new one stands, so that
    // what it runs (a group's completion) may start tweens of its own.
    if (replaced) static_cast<HubTween&>(*replaced).takenOff();
}

void KvEvtKingpin::applyTween(::core::Object* target, const std::string& property, double value, int duration,
                              const std::optional<std::string>& transition, const Callback& onComplete,
                              const ListPtr& args) {
    Started started = launchTween(target, property, value, duration, transition, onComplete, args, nullptr, 0);
    if (started.tween) tweenStarted(started.replaced);
}

void KvEvtKingpin::applyMultiTween(::core::Object* target, const std::vector<std::string>& properties,
                                   const List& values, int duration, const std::optional<std::string>& transition,
                                   const Callback& onComplete, const ListPtr& args) {
    // The group completes once no member runs any more, each having ended
    // or been taken off (replaced, cancelled), provided one of them ended:
    // a group whose every member was taken off never completes, like a
    // single tween.
    // Its block is used again once the group's last member let go of it.
    auto group = std::allocate_shared<TweenGroup>(::core::spares::KeptBlocks<TweenGroup>());
    group->onComplete = onComplete;
    if (args) group->bound = *args;
    group->members.reserve(std::min(properties.size(), values.size()));
    for (std::size_t i = 0; i < properties.size(); ++i) {
        if (i >= values.size()) {
            ::core::Log::warn("applyMultiTween: no value for property " + properties[i]);
            break;
        }
        const double value = groupValue(values[i]);
        const std::size_t member = group->members.size();
        Started started = launchTween(target, properties[i], value, duration, transition, Callback(), nullptr, group,
                                      member);
        if (!started.tween) continue;
        tweenStarted(started.replaced);
        group->members.push_back(TweenGroup::Member{started.tween.get(), false});
    }
}

void KvEvtKingpin::cancelTween(::core::Object* target, const std::string& property) { takeOffTween(target, property); }

void KvEvtKingpin::pauseTween(::core::Object* target, const std::string& property) {
    if (platform::Tween* tween = liveTween(target, property)) tween->pause();
}

void KvEvtKingpin::unpauseTween(::core::Object* target, const std::string& property) {
    if (platform::Tween* tween = liveTween(target, property)) tween->unpause();
}

bool KvEvtKingpin::hasTween(::core::Object* target, const std::string& property) {
    return liveTween(target, property) != nullptr;
}

// --- Housekeeping --------------------------------------------------------------

void KvEvtKingpin::noteRegistration() {
    if (++st().registrationsSinceSweep >= kSweepEvery) sweep();
}

void KvEvtKingpin::sweep() {
    // Drops what belongs to objects whose life is over, so that nothing of
    // theirs is kept or reachable and the tables stay small.
    State& s = st();
    s.registrationsSinceSweep = 0;
    for (auto it = s.activeTweens.begin(); it != s.activeTweens.end();) {
        HubTween* tween = it->second.tween.get();
        if (!tween || !tween->juggler() || !it->second.target) {
            const std::shared_ptr<HubTween> held = tween ? tween->self.lock() : nullptr;
            if (held) held->removeFromJuggler();
            it = dropEntry(it);
        } else {
            ++it;
        }
    }
    for (auto it = s.objectIDs.begin(); it != s.objectIDs.end();) {
        auto life = it->second.life.lock();
        it = (!life || !life->alive) ? s.objectIDs.erase(it) : std::next(it);
    }
    for (auto it = s.timedRecords.begin(); it != s.timedRecords.end();) {
        if (!it->first.alive()) {
            for (const auto& weak : it->second)
                if (auto call = weak.lock()) call->removeFromJuggler();
            it = s.timedRecords.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = s.timedCallers.begin(); it != s.timedCallers.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Callback& c) { return !c.alive(); }), list.end());
        it = list.empty() ? s.timedCallers.erase(it) : std::next(it);
    }
    auto d = s.evtObj;
    for (auto& [key, wrappers] : s.gendCallBacks) {
        wrappers.erase(std::remove_if(wrappers.begin(), wrappers.end(),
                                      [&](const Wrapper& w) {
                                          if (w.callback.alive()) return false;
                                          if (d) d->removeEventListener(w.eventType, w.wrapper);
                                          return true;
                                      }),
                       wrappers.end());
    }
}

KvEvtKingpin::Sizes KvEvtKingpin::sizes() {
    const State& s = st();
    Sizes out;
    out.callerTables = s.gendCallBacks.size();
    for (const auto& [key, wrappers] : s.gendCallBacks) out.wrappers += wrappers.size();
    out.timedRecords = s.timedRecords.size();
    out.timedCallers = s.timedCallers.size();
    out.activeTweens = s.activeTweens.size();
    out.spareTweens = s.spareTweens.size();
    out.objectIDs = s.objectIDs.size();
    out.queued = s.addQueue.size() + s.removeQueue.size() + s.removeAllForTypeQueue.size() +
                 s.removeAllFromCallerQueue.size();
    return out;
}

void KvEvtKingpin::reset() {
    State& s = st();
    if (platform::EventDispatcher* stage = s.frameStage.get())
        stage->removeEventListener(platform::Event::ENTER_FRAME, frameListener());
    for (auto& [cb, calls] : s.timedRecords)
        for (const auto& weak : calls)
            if (auto call = weak.lock()) call->removeFromJuggler();
    for (auto& [id, entry] : s.activeTweens)
        if (HubTween* tween = entry.tween.get()) {
            const std::shared_ptr<HubTween> held = tween->self.lock();
            held->removeFromJuggler();
        }
    DispatcherSource source = std::move(s.source);
    s = State();
    s.source = std::move(source);
}

}  // namespace kv::ol::vor::core
