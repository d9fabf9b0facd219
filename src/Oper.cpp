/*
 * Static facade through which the game sends events, registers event classes, listens, times
 * calls, tweens and traces. The state sits in one instance, made on first use by getInstance,
 * which also tells KvEvtKingpin where to find the dispatcher. dis copies or takes the payload,
 * send finds the class by the short name before the delimiter, and the event goes to the
 * dispatcher and then back to a small pool. A send needs its class filed by registerEvtCls and a
 * dispatcher given to initKvEvtObj first. Listening, timing and tween calls are handed to the hub,
 * mostly under the caller's hub key.
 */
#include "Oper.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>
#include <string_view>

#include "core/Failsafe.h"
#include "core/Log.h"
#include "core/Num.h"
#include "core/Random.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/core/KvUniqueIds.h"

using kv::ol::vor::core::KvEvtKingpin;

namespace {

// A function-local static is built on first call, so static initialisers in other source files can
// reach it whatever order they run in.
std::unique_ptr<Oper>& instanceSlot() {
    static std::unique_ptr<Oper> instance;
    return instance;
}

const std::string kDashes(79, '-');

constexpr std::string_view kGamePackage = "gridvale.events.";

// The registered classes by short name: what `dis` looks up. The game
// registers a handful, so a flat table (a comparison reads the lengths
// first) finds one sooner than a hash of the name would.
struct ShortName {
    std::string name;
    // Not owned: it is the address of the object given to registerEvtCls, which must live as long
    // as the table.
    const kv::ol::vor::core::KvEvtClass* cls;
};
std::vector<ShortName>& byShortName() {
    static std::vector<ShortName> index;
    return index;
}

const kv::ol::vor::core::KvEvtClass* classOfShortName(std::string_view name) {
    for (const ShortName& entry : byShortName())
        if (entry.name == name) return entry.cls;
    return nullptr;
}

}  // namespace

Oper::Oper() {
    // The slot is still empty while getInstance builds the instance, so that construction passes;
    // one attempted afterwards throws.
    if (instanceSlot()) throw std::runtime_error("Oper is Singleton");
}

Oper& Oper::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<Oper>();
        // The hub gets a function, not the dispatcher itself, so a dispatcher set or replaced
        // later through initKvEvtObj is found at the next lookup. The slot is filled first, so a
        // lookup made right away returns this instance instead of building another.
        KvEvtKingpin::setEvtObjSource([] { return get_kvEvtObj(); });
    }
    return *slot;
}

void Oper::init(std::shared_ptr<Stage> stage) {
    Oper& o = getInstance();
    // A null stage still brings the instance into being but leaves the previous stage and inited
    // as they were.
    if (!stage) return;
    o.stage_ = std::move(stage);
    inited = true;
}

void Oper::initKvEvtObj(std::shared_ptr<platform::EventDispatcher> dispatcher) {
    // Replaces the previous dispatcher. Passing null leaves none, and send then throws.
    getInstance().mKvEvtObj_ = std::move(dispatcher);
}

void Oper::initKvEvtKingpin() { getInstance().mKvEvtKingpin_ = true; }

std::shared_ptr<platform::EventDispatcher> Oper::get_kvEvtObj() { return getInstance().mKvEvtObj_; }

bool Oper::get_kvEvtKingpin() { return getInstance().mKvEvtKingpin_; }

std::map<std::string, const kv::ol::vor::core::KvEvtClass*>& Oper::eventsRegsiter() {
    // Lives outside the instance, as does the short-name table, so registrations survive Destroy
    // and need not be repeated.
    static std::map<std::string, const kv::ol::vor::core::KvEvtClass*> registry;
    return registry;
}

void Oper::registerEvtCls(const kv::ol::vor::core::KvEvtClass& cls) {
    const std::string key = cls.fullName + delim;
    auto& registry = eventsRegsiter();
    // The first object filed under a full name stays; registering the same name again changes
    // neither table nor the ids.
    if (registry.count(key)) return;
    registry[key] = &cls;
    // One short name, one class: the game's own package wins over another
    // class of the same short name, otherwise the first filed keeps it.
    const std::string shortName = cls.shortName();
    auto& index = byShortName();
    auto it = std::find_if(index.begin(), index.end(), [&](const ShortName& e) { return e.name == shortName; });
    if (it == index.end()) {
        index.push_back(ShortName{shortName, &cls});
    } else if (std::string_view(cls.fullName).starts_with(kGamePackage)) {
        // If other.Foo was filed first, gridvale.events.Foo takes over the name Foo. In the
        // opposite order this branch is not entered, and the game's class stays.
        it->cls = &cls;
    }
    if (cls.hardCodedEvtIds) return;
    for (const auto& [name, field] : cls.generated) {
        // A field that already holds text keeps it, so an id assigned beforehand is not
        // overwritten.
        if (!field || !field->empty()) continue;
        std::string lower = name;
        // The cast to unsigned char is required: std::tolower is undefined for negative values,
        // which a plain char can hold.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        *field = cls.fullName + delim + lower;
    }
}

// The key must carry the trailing delimiter, because that is how registerEvtCls files it. Null
// means not registered.
const kv::ol::vor::core::KvEvtClass* Oper::registeredClass(const std::string& key) {
    auto& registry = eventsRegsiter();
    auto it = registry.find(key);
    return it == registry.end() ? nullptr : it->second;
}

std::optional<std::string> Oper::callerToTrimmedStr(const Caller& caller) {
    const std::string name = caller.className();
    // Returns the part between the first and second "::", or to the end if there is no second:
    // "a::B" and "a::B::C" both give "B". A name without "::" gives nullopt.
    auto pos = name.find("::");
    if (pos == std::string::npos) return std::nullopt;
    std::string rest = name.substr(pos + 2);
    return rest.substr(0, rest.find("::"));
}

// --- Dispatch ------------------------------------------------------------------

namespace {

// Upper limit of waiting events per class, not of events in flight.
constexpr std::size_t kSpareEvents = 8;

// The events of a class that were delivered and wait to be used again.
std::vector<std::unique_ptr<kv::ol::vor::core::KvEvt>>& spareEvents(const kv::ol::vor::core::KvEvtClass* cls) {
    struct Spare {
        const kv::ol::vor::core::KvEvtClass* cls;
        std::vector<std::unique_ptr<kv::ol::vor::core::KvEvt>> events;
    };
    static std::deque<Spare> all;  // stays in place: a send under way holds its class's list
    for (Spare& s : all)
        if (s.cls == cls) return s.events;
    all.push_back(Spare{cls, {}});
    return all.back().events;
}

// Gives the event a list object of its own, so entries the caller later adds or removes do not
// reach listeners. Null stays null.
core::ListPtr copyOf(const core::ListPtr& args) { return args ? std::make_shared<core::List>(*args) : nullptr; }

core::ListPtr takeOrCopy(core::ListPtr&& args) {
    // A count of 1 means the caller's handle was the last one, so the list can be taken without a
    // copy. With a second handle elsewhere the count is 2 and the list is copied, as for the const
    // overloads.
    if (args && args.use_count() == 1) return std::move(args);
    return copyOf(args);
}

}  // namespace

void Oper::dis(const char* type, const ListPtr& args) {
    // Tested before the conversion below, since building a std::string from a null pointer is
    // undefined.
    if (!type) throw std::runtime_error("Oper.dis() called with null event name");
    send(std::string(type), copyOf(args));
}

void Oper::dis(const std::string& type, const ListPtr& args) { send(type, copyOf(args)); }

void Oper::dis(const char* type, ListPtr&& args) {
    if (!type) throw std::runtime_error("Oper.dis() called with null event name");
    send(std::string(type), takeOrCopy(std::move(args)));
}

void Oper::dis(const std::string& type, ListPtr&& args) { send(type, takeOrCopy(std::move(args))); }

void Oper::send(std::string type, ListPtr args) {
    // Cuts at the first occurrence of the delimiter's first character; what stands before it names
    // the class.
    const auto cut = type.find(delim[0]);
    if (cut == std::string::npos) throw std::runtime_error("Invalid event name: " + type);
    // The class part is a short name: the game's classes and the in-house
    // library's (in their own package) alike.
    const std::string_view prefix = std::string_view(type).substr(0, cut);
    // prefix points into type's own buffer, so it must not be used once type has been moved into
    // the event below.
    const kv::ol::vor::core::KvEvtClass* cls = classOfShortName(prefix);
    if (!cls)
        throw std::runtime_error("Event class not registered: " + std::string(kGamePackage) + std::string(prefix) +
                                 delim);
    // Checked before an event is taken or made, so a failed send leaves the pool untouched.
    if (!getInstance().mKvEvtObj_) throw std::runtime_error("No event dispatcher target available for " + type);
    // An event delivered is used again for the next of its class (a listener
    // may send others meanwhile: a few are kept). Its life ends as it comes
    // back, so a handle a listener kept reads it as gone, as when it was
    // freed; the payload goes at once.
    std::vector<std::unique_ptr<kv::ol::vor::core::KvEvt>>& spare = spareEvents(cls);
    std::unique_ptr<kv::ol::vor::core::KvEvt> event;
    if (spare.empty()) {
        event = cls->make(std::move(type), std::move(args));
    } else {
        // Taken off the list before delivery. A listener that sends the same class again therefore
        // gets a different event, and the one being delivered is not rewritten under the remaining
        // listeners.
        event = std::move(spare.back());
        spare.pop_back();
        event->remake(std::move(type), std::move(args));
    }
    // If this throws, the unique_ptr frees the event and it does not go back to the pool.
    deliver(*event);
    event->renewLife();
    event->setData(core::Value());
    // Nested sends can have more than eight events of a class out at once; those coming back to a
    // full list are freed.
    if (spare.size() < kSpareEvents) spare.push_back(std::move(event));
}

void Oper::deliver(kv::ol::vor::core::KvEvt& event) {
    // Held while it delivers: a listener may hand the facade another one.
    std::shared_ptr<platform::EventDispatcher> target = getInstance().mKvEvtObj_;
    // Each listener's failure is contained where it is called, so the
    // listeners after a failing one still hear the event.
    target->dispatchEvent(event);
}

const core::Callback& Oper::disFn() {
    // One shared Callback that captures nothing, for places that take a callback value rather than
    // a C++ call. It enters through dis, so the same checks and payload rules apply.
    static const Callback fn = Callback::fn([](core::Value type, core::Value args) {
        if (type.isNull()) throw std::runtime_error("Oper.dis() called with null event name");
        dis(type.isText() ? type.asText() : type.toString(), kv::ol::vor::core::KvEvt::dataFrom(args));
    });
    return fn;
}

// The switch belongs to core::Failsafe and has the opposite sense: rethrowing on means containing
// off. It is not part of the instance, so Destroy does not reset it.
void Oper::setRethrowListenerErrors(bool rethrow) { core::Failsafe::setContaining(!rethrow); }
bool Oper::rethrowListenerErrors() { return !core::Failsafe::containing(); }

// --- Listening, timing and tweens ---------------------------------------------

void Oper::evtAlways(const Caller& caller, const std::string& eventType, const Callback& callback,
                     const ListPtr& args) {
    // The result is dropped on purpose: the call makes sure the instance exists and the hub has
    // its dispatcher source before a listener is added. The calls below do it for the same reason.
    getInstance();
    KvEvtKingpin::always(caller.hubKey(), eventType, callback, args);
}

void Oper::evtOnce(const Caller& caller, const std::string& eventType, const Callback& callback,
                   const ListPtr& args) {
    getInstance();
    KvEvtKingpin::once(caller.hubKey(), eventType, callback, args);
}

void Oper::evtArb(const Caller& caller, const std::string& eventType, const Callback& callback, int priority,
                  const ListPtr& args) {
    getInstance();
    KvEvtKingpin::arbitrary(caller.hubKey(), eventType, callback, priority, args);
}

void Oper::evtRemove(const Caller& caller, const std::string& eventType, const Callback& callback) {
    getInstance();
    KvEvtKingpin::remover(caller.hubKey(), eventType, callback);
}

void Oper::evtRemoveQueued(const Caller& caller, const std::string& eventType, const Callback& callback) {
    getInstance();
    KvEvtKingpin::removerQueued(caller.hubKey(), eventType, callback);
}

void Oper::removeAllForType(const Caller& caller, const std::string& eventType) {
    getInstance();
    KvEvtKingpin::removeAllForType(caller.hubKey(), eventType);
}

void Oper::evtRmvAllFromClass(const Caller& caller) {
    getInstance();
    KvEvtKingpin::removeAllFromCaller(caller.hubKey());
}

void Oper::evtRemoveAllFromCallerImmediately(const Caller& caller) {
    getInstance();
    KvEvtKingpin::removeAllFromCallerImmediately(caller.hubKey());
}

void Oper::evtOnceTimed(const Caller& caller, const Callback& callback, int ms, const ListPtr& args) {
    getInstance();
    KvEvtKingpin::onceTimed(caller.hubKey(), callback, ms, args);
}

void Oper::evtAlwaysTimed(const Caller& caller, const Callback& callback, std::optional<int> ms,
                          const ListPtr& args) {
    getInstance();
    // A missing delay is refused here, before *ms is read; reading an empty optional is undefined.
    if (!ms) throw std::invalid_argument("A repeating timed call needs a delay");
    KvEvtKingpin::alwaysTimed(caller.hubKey(), callback, *ms, args);
}

void Oper::evtArbTimed(const Caller& caller, const Callback& callback, int repeats, int ms, bool withItr,
                       const ListPtr& args) {
    getInstance();
    if (withItr) {
        trImportant("\n==========ITR REPLY=========\n", caller.key(), callback, repeats, ms);
        // The hub takes the delay before the repeat count, the reverse of this method's own order.
        // Both are ints, so a swap would compile: repeats 3 and ms 500 must arrive as 500, 3.
        KvEvtKingpin::arbitraryTimedWithItr(caller.hubKey(), callback, ms, repeats, args);
    } else {
        KvEvtKingpin::arbitraryTimed(caller.hubKey(), callback, ms, repeats, args);
    }
}

void Oper::evtRemoveTimed(const Caller& caller, const Callback& callback) {
    getInstance();
    KvEvtKingpin::removeTimed(caller.hubKey(), callback);
}

void Oper::evtOnceTimedSimple(const Callback& callback, int ms, const ListPtr& args) {
    getInstance();
    KvEvtKingpin::onceTimedSimple(callback, ms, args);
}

void Oper::evtTween(const Caller&, core::Object* target, const std::string& property, double value, int ms,
                    const std::optional<std::string>& transition, const Callback& onComplete, const ListPtr& args) {
    getInstance();
    // The caller is not used: a tween is addressed by its target and property, which is also what
    // cancel, pause and unpause pass. A missing transition is settled as "linear" here.
    KvEvtKingpin::applyTween(target, property, value, ms, transition.value_or("linear"), onComplete, args);
}

void Oper::evtTweenSetArgs(const Caller&, core::Object* target, const std::string& property, double value,
                           int ms, const std::optional<std::string>& transition, const Callback& onComplete,
                           const ListPtr& args) {
    // The hub calls the completion with no arguments when it has none, and
    // reads an omitted curve as "linear".
    getInstance();
    KvEvtKingpin::applyTween(target, property, value, ms, transition, onComplete, args);
}

void Oper::evtTweenMulti(const Caller&, core::Object* target, const std::vector<std::string>& properties,
                         const core::List& values, int ms, const std::optional<std::string>& transition,
                         const Callback& onComplete, const ListPtr& args) {
    getInstance();
    // Same defaulting as evtTween, with several properties handed over in one hub call.
    KvEvtKingpin::applyMultiTween(target, properties, values, ms, transition.value_or("linear"), onComplete, args);
}

void Oper::evtMultiTweenSetArgs(const Caller&, core::Object* target, const std::vector<std::string>& properties,
                                const core::List& values, int ms, const std::optional<std::string>& transition,
                                const Callback& onComplete, const ListPtr& args) {
    getInstance();
    KvEvtKingpin::applyMultiTween(target, properties, values, ms, transition, onComplete, args);
}

void Oper::evtTweenCancel(const Caller&, core::Object* target, const std::string& property) {
    // No getInstance here or in the next two, so stopping or pausing a tween does not itself bring
    // the facade back after Destroy.
    KvEvtKingpin::cancelTween(target, property);
}

void Oper::evtTweenPause(const Caller&, core::Object* target, const std::string& property) {
    KvEvtKingpin::pauseTween(target, property);
}

void Oper::evtTweenUnpause(const Caller&, core::Object* target, const std::string& property) {
    KvEvtKingpin::unpauseTween(target, property);
}

// --- Utilities -------------------------------------------------------------------

void Oper::trList(const core::List& values) {
    // Comes before the conversion to text, so a silenced trace does not pay for it.
    if (noTrace) return;
    const std::string text = core::Value(values).toString();
    Oper& o = getInstance();
    // Without a registered output the text is dropped.
    if (o.output_) o.output_(text);
}

void Oper::trImportantList(const core::List& values) {
    if (noTrace) return;
    // The output receives three separate calls: rule, values, rule.
    trList({core::Value::list({kDashes})});
    trList({core::Value(values)});
    trList({core::Value::list({kDashes})});
}

void Oper::trObj(const core::RecordPtr& record) {
    if (noTrace) return;
    const std::string frame(47, '-');
    trList({core::Value::list({"--------------- [ Object Trace ] --------------"})});
    // A null record still prints the opening and closing lines, so the trace shows that the call
    // was reached.
    if (record) {
        for (const auto& [name, value] : record->fields())
            trList({core::Value::list({"  Name: [ " + name + " ] - Value: [ " + value.toString() + " ] "})});
    }
    trList({core::Value::list({frame})});
}

void Oper::trObjs(const core::RecordPtr& record) {
    if (noTrace || !record) return;
    for (const auto& [name, value] : record->fields()) {
        trList({core::Value::list({"NAME " + name})});
        if (value.isText() || value.isNumber()) {
            trList({core::Value::list({value})});
        } else {
            // Goes one level down: trObj prints the fields of this nested record with toString and
            // does not descend further.
            trObj(value.asRecord());
        }
    }
}

// Replaces the earlier output. It is kept in the instance, so it has to be registered again after
// Destroy.
void Oper::registerOutput(Output output) { getInstance().output_ = std::move(output); }

int Oper::randRange(double min, double max) {
    const double r = core::Random::game().next();
    // Both ends are included for a draw from 0 up to but not including 1. With min 3 and max 5, a
    // draw of 0.5 gives floor(1.5) = 1 and so 4, while 0.99 gives floor(2.97) = 2 and so 5. One
    // number is taken from the game's sequence even if min equals max, so an extra call shifts the
    // later results.
    const int k = core::Num::floor((max - min + 1) * r);
    return core::Num::toInt(k + min);
}

// A draw of 0 gives 1 and 0.995 gives 99 + 1 = 100, so the range is 1 to 100. It uses the game's
// sequence, like randRange.
int Oper::randPercent() { return core::Num::floor(core::Random::game().next() * 100) + 1; }

// Ids come from a source of their own, never from the game's: whether a
// draw is refused as a repeat depends on every id the run gave before, so a
// level's play would otherwise depend on what came before it (a level
// resumed in a fresh program would not play on as it was stored).
std::string Oper::generateUniqueId(int length) {
    using kv::ol::vor::core::KvUniqueIds;
    return KvUniqueIds::draw(length, [] { return core::Num::floor(KvUniqueIds::source().next() * 62); });
}

core::Value Oper::getVar(const core::RecordPtr& record, std::string_view name, const core::Value& fallback) {
    if (!record) return fallback;
    return getVar(*record, name, fallback);
}

core::Value Oper::getVar(const core::Record& record, std::string_view name, const core::Value& fallback) {
    const core::Value* v = record.find(name);
    // A stored null counts as missing, the same rule that setInVarsIfUnset uses.
    if (!v || v->isNull()) return fallback;
    return *v;
}

void Oper::setInVarsIfUnset(const core::RecordPtr& record, const std::string& name, const core::Value& value) {
    if (!record) return;
    const core::Value* v = record->find(name);
    // Overwrites a stored null but leaves other values, false and 0 included, as they are.
    if (!v || v->isNull()) record->set(name, value);
}

std::shared_ptr<Oper::Stage> Oper::getStage() { return getInstance().stage_; }

int Oper::getStageWidth() {
    auto stage = getStage();
    // The fixed size answers callers that ask before init has supplied a stage.
    return stage ? stage->stageWidth() : 700;
}

int Oper::getStageHeight() {
    auto stage = getStage();
    return stage ? stage->stageHeight() : 480;
}

void Oper::setStageQuality(const std::string& quality) {
    auto stage = getStage();
    if (!stage) return;
    // Saved before the change, and one step deep: going from "high" to "low" and then to "medium"
    // leaves "low" as the value to return to.
    prvStageQuality = stage->quality();
    stage->setQuality(quality);
}

void Oper::revertStageQuality() {
    auto stage = getStage();
    // Does nothing if no quality was saved. The saved value is kept, so a second revert sets the
    // same quality again.
    if (!stage || !prvStageQuality) return;
    stage->setQuality(*prvStageQuality);
}

void Oper::Destroy() {
    inited = false;
    auto& slot = instanceSlot();
    if (slot) {
        // Members are released while the slot is still filled, so a destructor that reaches
        // getInstance finds this instance and does not create a new one. After the final reset the
        // next call builds an empty facade, and sending throws until initKvEvtObj is called again.
        slot->stage_.reset();
        slot->mKvEvtObj_.reset();
        slot->mKvEvtKingpin_ = false;
        slot->output_ = nullptr;
    }
    slot.reset();
}
