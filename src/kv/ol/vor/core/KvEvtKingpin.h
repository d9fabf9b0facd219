#pragma once
// The game's event hub. It has no instances: all state is static and lives
// for the whole run. Game code reaches it only through the facade Oper.
//
// Listeners: every listener is held per event type on one shared
// dispatcher. Additions and removals are queued and applied before the
// operation returns, in the fixed order: everything of a caller key,
// everything of a type, single removals, additions. Only `removerQueued`
// puts the processing off to the next frame's "enterFrame"; until then every
// change waits. A listener stays registered until it is removed;
// `removeAllFromCaller` cancels the key's recorded timed calls and forgets its
// bound-argument wrappers, and takes no listener off.
//
// Timed calls and tweens run on the framework's main juggler, which the game
// pause does not stop. Repeating calls are recorded per callback (same method
// of the same object) and per caller key; once-timed calls are not recorded.
// Tweens are keyed "<target number>_<property>": a new tween of a target and
// property replaces the running one without completing it. A tween that is
// over (ended, replaced, cancelled) is used again for a later one once the
// juggler has let go of it; the new use is a new life of the tween, so no
// handle to the earlier one reaches it.
//
// Liveness: nothing here keeps a target alive or reaches it after it has
// been freed or has gone back to its pool; wrappers, step calls and tween
// completions die with the callback or target they serve.
//
// Caller names: the facade hands over each caller's hub key
// (KvCaller::hubKey): a game object's own identity, the text key of any
// other caller.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "core/Object.h"
#include "core/Value.h"
#include "platform/animation/DelayedCall.h"
#include "platform/events/EventDispatcher.h"
#include "platform/animation/Tween.h"

namespace kv::ol::vor::core {

class KvEvtKingpin {
public:
    using Callback = ::core::Callback;
    using ListPtr = ::core::ListPtr;
    using DispatcherSource = std::function<std::shared_ptr<platform::EventDispatcher>()>;

    KvEvtKingpin() = delete;

    // --- Listeners -------------------------------------------------------
    // A null callback is refused at once with std::invalid_argument
    // "null listener added"; nothing is queued.
    static void always(const std::string& callerName, const std::string& eventType, const Callback& callback,
                       const ListPtr& args = nullptr);
    // Registered exactly once, at the end of the type's list.
    static void once(const std::string& callerName, const std::string& eventType, const Callback& callback,
                     const ListPtr& args = nullptr);
    static void remover(const std::string& callerName, const std::string& eventType, const Callback& callback);
    static void removerQueued(const std::string& callerName, const std::string& eventType, const Callback& callback);
    // A listener with bound arguments: `callback` hears the event's arguments
    // followed by `args`, spread. Wrappers are filed by caller key, type and
    // callback; `priority` is not used.
    static void arbitrary(const std::string& callerName, const std::string& eventType, const Callback& callback,
                          int priority = 0, const ListPtr& args = nullptr);
    static void removeAllForType(const std::string& callerName, const std::string& eventType);
    static void removeAllFromCaller(const std::string& callerName);
    static void removeAllFromCallerImmediately(const std::string& callerName);
    static void ensureExists(const std::string& callerName);
    static Callback generateEventCallback(const Callback& callback, const ListPtr& args);

    static void processQueues();
    static void scheduleQueueProcessing();
    static void scheduleQueueProcessingOrdered();
    static bool queuesDirty();

    // The shared dispatcher, fetched from the source on first use and kept.
    static std::shared_ptr<platform::EventDispatcher> get_evtObj();
    static void setEvtObjSource(DispatcherSource source);

    // --- Timed calls (delays in whole milliseconds) ---------------------
    static void onceTimed(const std::string& callerName, const Callback& callback, int delay,
                          const ListPtr& args = nullptr);
    static void onceTimedSimple(const Callback& callback, int delay, const ListPtr& args = nullptr);
    // Refuses a delay under 1 ms with std::invalid_argument.
    static void alwaysTimed(const std::string& callerName, const Callback& callback, int delay,
                            const ListPtr& args = nullptr);
    // `callback` runs every `delay`, `repeats` times; its record goes with
    // the last call.
    static void arbitraryTimed(const std::string& callerName, const Callback& callback, int delay, int repeats,
                               const ListPtr& args = nullptr);
    // The same, with the iteration number (1, 2, ... repeats) as first parameter.
    static void arbitraryTimedWithItr(const std::string& callerName, const Callback& callback, int delay,
                                      int repeats, const ListPtr& args = nullptr);
    static void addTimed(const std::string& callerName, const std::shared_ptr<platform::DelayedCall>& call,
                         const Callback& callback);
    static void removeTimed(const std::string& callerName, const Callback& callback);
    static bool hasTimedRecord(const Callback& callback);

    // --- Tweens (durations in whole milliseconds) -----------------------
    static void applyTween(::core::Object* target, const std::string& property, double value, int duration,
                           const std::optional<std::string>& transition = std::nullopt,
                           const Callback& onComplete = Callback(), const ListPtr& args = nullptr);
    // One tween per property; `onComplete` runs once, when the last member
    // of the group that still runs ends or is taken off (replaced,
    // cancelled), provided one member ended; a group whose members were all
    // taken off never completes.
    static void applyMultiTween(::core::Object* target, const std::vector<std::string>& properties,
                                const ::core::List& values, int duration,
                                const std::optional<std::string>& transition = std::nullopt,
                                const Callback& onComplete = Callback(), const ListPtr& args = nullptr);
    static void cancelTween(::core::Object* target, const std::string& property);
    static void pauseTween(::core::Object* target, const std::string& property);
    static void unpauseTween(::core::Object* target, const std::string& property);
    static bool hasTween(::core::Object* target, const std::string& property);
    // Stable for the run and never reused; kept per object life state, never
    // by address.
    static int getObjectUID(const ::core::Object* object);
    static std::string generateTweenTargetId(const ::core::Object* target, const std::string& property);

    // Forgets everything (end of the program, tests).
    static void reset();

    // How much each table of the hub holds (a long run must not grow them).
    struct Sizes {
        std::size_t callerTables = 0;  // callers with bound-argument wrappers on file
        std::size_t wrappers = 0;
        std::size_t timedRecords = 0;
        std::size_t timedCallers = 0;
        std::size_t activeTweens = 0;
        std::size_t spareTweens = 0;
        std::size_t objectIDs = 0;
        std::size_t queued = 0;  // listener changes not applied yet
    };
    static Sizes sizes();

private:
    static void requestProcessing();
    static void _performAdd(const std::string& callerName, const std::string& eventType, const Callback& callback,
                            const ListPtr& args);
    static void _performRemove(const std::string& callerName, const std::string& eventType,
                               const Callback& callback);
    static void _performRemoveAllForType(const std::string& eventType);
    static void _performRemoveAllFromCaller(const std::string& callerName);
    static void _performRemoveTimed(const std::string& callerName, const Callback& callback);
    static void scheduleSteps(const std::string& callerName, const Callback& callback, int delay, int repeats,
                              const ListPtr& args, bool withItr);
    static void retireTimed(const std::string& callerName, const Callback& callback,
                            const platform::DelayedCall* call);
    // Files a tween just started and tells the one it replaced (if any).
    static void tweenStarted(const std::shared_ptr<platform::Tween>& replaced);
    // Takes the running tween of a target and property off and tells its
    // group (if any).
    static void takeOffTween(::core::Object* target, const std::string& property);
    static platform::Tween* liveTween(::core::Object* target, const std::string& property);
    static void noteRegistration();
    static void sweep();
};

}  // namespace kv::ol::vor::core
