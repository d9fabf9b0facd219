#pragma once
// The facade over the event hub and the game's small shared services. All
// game code listens, schedules, tweens and dispatches through it.
//
// Caller keys: every shortcut takes the caller (normally `this`); the hub
// files what it records per caller under the caller's hub key: a game object
// itself (so registrations made in a base class's constructor, or before
// the object had its id, are its own), or the text key
// "<full dotted class name>#<id>" of a class or record
// (kv::ol::vor::core::KvCaller).
//
// Dispatch: `dis` finds the event class from the part of the type before the
// first "-", makes the event with a copy of the argument list and delivers it
// synchronously. A listener that throws does not take the game down in a
// release build: the error is logged with the event type, the listeners
// after it still hear the event and the game goes on; tests and debug
// builds rethrow it (`setRethrowListenerErrors`, which switches
// core::Failsafe's containment for all frame work).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Callback.h"
#include "core/Object.h"
#include "core/Value.h"
#include "kv/ol/vor/core/KvCaller.h"
#include "kv/ol/vor/core/KvEvtClass.h"
#include "platform/events/EventDispatcher.h"

class Oper : public platform::EventDispatcher {
public:
    using Caller = kv::ol::vor::core::KvCaller;
    using Callback = core::Callback;
    using ListPtr = core::ListPtr;
    using Output = std::function<void(const std::string&)>;

    // What the facade reads of the application's stage.
    class Stage {
    public:
        virtual ~Stage() = default;
        virtual int stageWidth() const = 0;
        virtual int stageHeight() const = 0;
        virtual std::string quality() const = 0;
        virtual void setQuality(const std::string& quality) = 0;
    };

    // Throws "Oper is Singleton" when the instance exists already.
    Oper();

    // --- Set-up and access ---------------------------------------------------
    static Oper& getInstance();
    static void init(std::shared_ptr<Stage> stage);
    static void initKvEvtObj(std::shared_ptr<platform::EventDispatcher> dispatcher);
    // The hub is a static class; handing it over marks the start-up step.
    static void initKvEvtKingpin();
    static std::shared_ptr<platform::EventDispatcher> get_kvEvtObj();
    static bool get_kvEvtKingpin();
    static void registerEvtCls(const kv::ol::vor::core::KvEvtClass& cls);
    static const kv::ol::vor::core::KvEvtClass* registeredClass(const std::string& key);

    static std::string callerToStr(const Caller& caller) { return caller.key(); }
    // The second piece of the caller's qualified class name split at "::";
    // dotted names hold none, so this is nothing for every game object.
    static std::optional<std::string> callerToTrimmedStr(const Caller& caller);

    // --- Dispatch ------------------------------------------------------------
    static void dis(const std::string& type, const ListPtr& args = nullptr);
    static void dis(const char* type, const ListPtr& args = nullptr);
    // A list handed over as a temporary that nothing else holds is the
    // event's own already: it is taken as it is, not copied.
    static void dis(const std::string& type, ListPtr&& args);
    static void dis(const char* type, ListPtr&& args);
    // `dis` as a function value of (type, args), for buttons and delayed dispatch.
    static const Callback& disFn();
    static void setRethrowListenerErrors(bool rethrow);
    static bool rethrowListenerErrors();

    // --- Listening, timing and tweens ---------------------------------------
    static void evtAlways(const Caller& caller, const std::string& eventType, const Callback& callback,
                          const ListPtr& args = nullptr);
    static void evtOnce(const Caller& caller, const std::string& eventType, const Callback& callback,
                        const ListPtr& args = nullptr);
    static void evtArb(const Caller& caller, const std::string& eventType, const Callback& callback,
                       int priority = 0, const ListPtr& args = nullptr);
    static void evtRemove(const Caller& caller, const std::string& eventType, const Callback& callback);
    static void evtRemoveQueued(const Caller& caller, const std::string& eventType, const Callback& callback);
    static void removeAllForType(const Caller& caller, const std::string& eventType);
    static void evtRmvAllFromClass(const Caller& caller);
    static void evtRemoveAllFromCallerImmediately(const Caller& caller);
    static void evtOnceTimed(const Caller& caller, const Callback& callback, int ms, const ListPtr& args = nullptr);
    // A repeating call needs a delay of at least 1 ms; an omitted one is refused.
    static void evtAlwaysTimed(const Caller& caller, const Callback& callback, std::optional<int> ms = std::nullopt,
                               const ListPtr& args = nullptr);
    static void evtArbTimed(const Caller& caller, const Callback& callback, int repeats, int ms,
                            bool withItr = false, const ListPtr& args = nullptr);
    static void evtRemoveTimed(const Caller& caller, const Callback& callback);
    static void evtOnceTimedSimple(const Callback& callback, int ms, const ListPtr& args = nullptr);
    static void evtTween(const Caller& caller, core::Object* target, const std::string& property, double value,
                         int ms, const std::optional<std::string>& transition = std::nullopt,
                         const Callback& onComplete = Callback(), const ListPtr& args = nullptr);
    static void evtTweenSetArgs(const Caller& caller, core::Object* target, const std::string& property,
                                double value, int ms, const std::optional<std::string>& transition = std::nullopt,
                                const Callback& onComplete = Callback(), const ListPtr& args = nullptr);
    static void evtTweenMulti(const Caller& caller, core::Object* target, const std::vector<std::string>& properties,
                              const core::List& values, int ms,
                              const std::optional<std::string>& transition = std::nullopt,
                              const Callback& onComplete = Callback(), const ListPtr& args = nullptr);
    static void evtMultiTweenSetArgs(const Caller& caller, core::Object* target,
                                     const std::vector<std::string>& properties, const core::List& values, int ms,
                                     const std::optional<std::string>& transition = std::nullopt,
                                     const Callback& onComplete = Callback(), const ListPtr& args = nullptr);
    static void evtTweenCancel(const Caller& caller, core::Object* target, const std::string& property);
    static void evtTweenPause(const Caller& caller, core::Object* target, const std::string& property);
    static void evtTweenUnpause(const Caller& caller, core::Object* target, const std::string& property);

    // --- Utilities -----------------------------------------------------------
    template <class... V>
    static void tr(V&&... values) {
        if (noTrace) return;
        trList(core::List{core::Value(std::forward<V>(values))...});
    }
    static void trList(const core::List& values);
    template <class... V>
    static void trImportant(V&&... values) {
        if (noTrace) return;
        trImportantList(core::List{core::Value(std::forward<V>(values))...});
    }
    static void trImportantList(const core::List& values);
    static void trObj(const core::RecordPtr& record);
    static void trObjs(const core::RecordPtr& record);
    static void registerOutput(Output output);

    // A random integer from min to max, both included.
    static int randRange(double min, double max);
    // A random integer from 1 to 100.
    static int randPercent();
    // `length` characters of uniqueIdChars; never an id given before in this run.
    static std::string generateUniqueId(int length = 8);

    // The record's field when present and not null, else `fallback`. The
    // name is only searched for, so a literal makes no string.
    static core::Value getVar(const core::RecordPtr& record, std::string_view name,
                              const core::Value& fallback = core::Value());
    static core::Value getVar(const core::Record& record, std::string_view name,
                              const core::Value& fallback = core::Value());
    static void setInVarsIfUnset(const core::RecordPtr& record, const std::string& name, const core::Value& value);

    static std::shared_ptr<Stage> getStage();
    static int getStageWidth();   // 700 without a stage
    static int getStageHeight();  // 480 without a stage
    static void setStageQuality(const std::string& quality);
    static void revertStageQuality();

    // Tears the facade down; the registry of event classes stays.
    static void Destroy();

    static constexpr const char* delim = "-";
    static constexpr const char* uniqueIdChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static inline bool noTrace = true;
    static inline bool inited = false;
    static inline std::optional<std::string> prvStageQuality;
    // The object Q.getObject prefers when a query finds it; nothing sets it.
    static inline core::WeakRef<core::Object> q_pref;
    // The registered event classes, by "<full dotted class name>-".
    static std::map<std::string, const kv::ol::vor::core::KvEvtClass*>& eventsRegsiter();

private:
    static void send(std::string type, ListPtr args);
    static void deliver(kv::ol::vor::core::KvEvt& event);

    std::shared_ptr<Stage> stage_;
    Output output_;
    std::shared_ptr<platform::EventDispatcher> mKvEvtObj_;
    bool mKvEvtKingpin_ = false;
};
