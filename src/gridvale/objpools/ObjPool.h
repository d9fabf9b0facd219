#pragma once
// The one design of every object pool: a static-only class per pooled class
// that builds its objects in small batches, hands them out set up for a new
// use and takes them back at the end of their own Destroy. A pool is
// declared by deriving from ObjPool with itself and the pooled class and
// naming its two sizes:
//
//     class PLUnit : public ObjPool<PLUnit, entities::Unit> {
//     public:
//         static constexpr int MAX_VALUE = 3;     // built by the first take
//         static constexpr int GROWTH_VALUE = 2;  // built whenever it runs dry
//     };
//
// The pooled class has a constructor without arguments that makes an inert
// object, a `bool Create(RecordPtr)` that sets it up (false: refused, nothing
// changed), and a Destroy whose last step hands it to the pool's `dispose`.
// Callers of `Create` include the pooled class's header.
//
// Lives. An object's life runs from leaving its pool to going back. The pool
// owns every object it built for the whole run and never frees one. Taking
// is last in, first out. Going back ends the object's life
// (core::Object::renewLife), so no listener, timed call or tween of that life
// reaches the next one. An object goes back once per life: a second release
// is refused (an assertion in debug builds, a log line otherwise). An object
// this pool did not build only ends its life; it never joins the pool.
//
// Display objects are held by shared pointers (a container adopts only an
// object a shared pointer owns); every other kind by a unique pointer.

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "core/Object.h"
#include "core/Value.h"
#include "kv/ol/vor/core/KvClassName.h"
#include "platform/scene/DisplayObject.h"

namespace gridvale::objpools {

template <class Self, class T>
class ObjPool {
public:
    ObjPool() = delete;

    // Takes a free object and runs its Create with the very record given.
    // Answers the object, or nullptr when its Create refused (the object is
    // back in the pool) or when it went back during its own Create.
    static T* Create(const core::RecordPtr& args) {
        T* object = grab();
        if (!object->Create(args)) {
            dispose(object);
            return nullptr;
        }
        return isFree(object) ? nullptr : object;
    }

    // Puts the object back on top of the free stack and ends its life.
    static void dispose(T* object) {
        if (!object) return;
        State& s = state();
        auto it = s.objects.find(object);
        if (it == s.objects.end()) {
            // Not one of ours (made outside any pool): its life ends here.
            if constexpr (std::is_base_of_v<core::Object, T>) object->renewLife();
            return;
        }
        if (it->second) {
            core::Log::error(name() + ": refused an object that was back already");
            assert(!"an object went back to its pool twice");
            return;
        }
        it->second = true;
        if constexpr (std::is_base_of_v<core::Object, T>) object->renewLife();
        if (static_cast<std::size_t>(s.counter) == s.pool.size()) {
            s.pool.push_back(object);
        } else {
            s.pool[static_cast<std::size_t>(s.counter)] = object;
        }
        ++s.counter;
        s.present = true;
    }

    // A free object, not yet set up; the pool is built on the first take and
    // grows by GROWTH_VALUE when no object is free.
    static T* grab() {
        State& s = state();
        if (!s.present) init();
        if (s.counter <= 0) {
            for (int i = 0; i < Self::GROWTH_VALUE; ++i) s.pool.insert(s.pool.begin(), build());
            s.counter = Self::GROWTH_VALUE;
        }
        --s.counter;
        T* object = s.pool[static_cast<std::size_t>(s.counter)];
        s.objects[object] = false;
        return object;
    }

    // Builds MAX_VALUE objects, the last built at the bottom of the stack.
    static void init() {
        State& s = state();
        forgetFree(s);
        s.pool.assign(static_cast<std::size_t>(Self::MAX_VALUE), nullptr);
        for (int i = Self::MAX_VALUE - 1; i >= 0; --i) s.pool[static_cast<std::size_t>(i)] = build();
        s.counter = Self::MAX_VALUE;
        s.present = true;
    }

    // Forgets the pool: the next take builds a new one. The objects stay
    // owned (those in use come back into the new pool).
    static void Destroy() {
        State& s = state();
        forgetFree(s);
        s.pool.clear();
        s.counter = 0;
        s.present = false;
    }

    // Forgets the pool and every object it built, in use or not: none is
    // handed out or listed again, and one coming back only ends its life (the
    // objects stay owned). For a run that starts over, as each test case does.
    static void forgetAll() {
        Destroy();
        state().objects.clear();
    }

    // --- Inspection -----------------------------------------------------------
    static int counter() { return state().counter; }
    static std::size_t size() { return state().pool.size(); }
    // Every object the pool built in the run (it never frees one).
    static std::size_t built() { return state().owned.size(); }
    static bool present() { return state().present; }
    static bool isFree(const T* object) {
        const State& s = state();
        auto it = s.objects.find(object);
        return it != s.objects.end() && it->second;
    }
    // Every object in use, in the order the pool built them: the same in
    // every run, whatever addresses the objects got.
    static std::vector<T*> inUse() {
        const State& s = state();
        std::vector<T*> out;
        for (const auto& holder : s.owned) {
            auto it = s.objects.find(holder.get());
            if (it != s.objects.end() && !it->second) out.push_back(holder.get());
        }
        return out;
    }
    static std::string name() { return kv::ol::vor::core::KvClassName::of<Self>(); }

private:
    struct State {
        using Holder = std::conditional_t<std::is_base_of_v<platform::DisplayObject, T>, std::shared_ptr<T>,
                                          std::unique_ptr<T>>;
        std::vector<Holder> owned;                        // every object ever built
        std::vector<T*> pool;                             // free stack below `counter`
        std::unordered_map<const T*, bool> objects;       // this pool's objects: free or in use
        int counter = 0;
        bool present = false;
    };
    static State& state() {
        static State s;
        return s;
    }
    static T* build() {
        State& s = state();
        if constexpr (std::is_base_of_v<platform::DisplayObject, T>) {
            s.owned.push_back(std::make_shared<T>());
        } else {
            s.owned.push_back(std::make_unique<T>());
        }
        T* object = s.owned.back().get();
        s.objects[object] = true;
        return object;
    }
    // Free objects of a forgotten pool are never handed out again.
    static void forgetFree(State& s) {
        for (auto it = s.objects.begin(); it != s.objects.end();) it = it->second ? s.objects.erase(it) : ++it;
    }
};

}  // namespace gridvale::objpools
