#pragma once
// A function value with identity and liveness.
//
// Identity: two callbacks made from the same method of the same object are
// the same callback (listeners are found, refused as duplicates and removed
// by this rule). A virtual method is one callback whichever class names it:
// the class, a base, or an interface that is not the first base (then the
// object's tables are read to see what the two names run, so that needs the
// object alive, and the answer follows its tables as they are at the
// comparison). A callback made from a free function or lambda is the same
// only as its own copies. The hash depends on the object alone.
//
// Liveness: a callback made against an object (a method, or a lambda bound to
// an owner) is dead once the object has been freed or has started a new pooled
// life; calling a dead callback does nothing. Every listener, timed call and
// tween goes through this type, so nothing calls into a freed object.
//
// Arity: the number of parameters the function declares; the dispatcher calls
// listeners with nothing, the event, or the event and its data by it.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/Object.h"
#include "core/Value.h"

namespace core {

namespace detail {

template <class P>
struct ArgCast {
    using D = std::decay_t<P>;
    static D from(const Value& v) {
        if constexpr (std::is_same_v<D, Value>) {
            return v;
        } else if constexpr (std::is_same_v<D, bool>) {
            return v.asBool();
        } else if constexpr (std::is_integral_v<D>) {
            return static_cast<D>(v.asInt());
        } else if constexpr (std::is_floating_point_v<D>) {
            return static_cast<D>(v.asFloat());
        } else if constexpr (std::is_same_v<D, std::string>) {
            return v.isText() ? v.asText() : (v.isNull() ? std::string() : v.toString());
        } else if constexpr (std::is_same_v<D, ListPtr>) {
            return v.asList();
        } else if constexpr (std::is_same_v<D, RecordPtr>) {
            return v.asRecord();
        } else if constexpr (std::is_same_v<D, Callback>) {
            const Callback* c = v.asFunction();
            if (c) return *c;
            return D();
        } else if constexpr (std::is_pointer_v<D> &&
                             std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
            return dynamic_cast<D>(v.asObject());
        } else {
            static_assert(sizeof(D) == 0, "unsupported callback parameter type");
        }
    }
};

template <class R, class Tuple, std::size_t... I, class F>
Value invokeWith(F& f, const Value* args, std::size_t count, std::index_sequence<I...>) {
    static const Value none;
    auto arg = [&](std::size_t i) -> const Value& { return i < count ? args[i] : none; };
    if constexpr (std::is_void_v<R>) {
        f(ArgCast<std::tuple_element_t<I, Tuple>>::from(arg(I))...);
        return Value();
    } else {
        return Value(f(ArgCast<std::tuple_element_t<I, Tuple>>::from(arg(I))...));
    }
}

template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};

std::uint64_t nextCallbackId();

}  // namespace detail

class Callback {
public:
    using Invoker = std::function<Value(const List&)>;
    // What methods and lambdas are called through: the arguments as `count`
    // values from `args`, so a call needs no list of its own.
    using Direct = std::function<Value(const Value* args, std::size_t count)>;

    Callback() = default;

    // A method of an object; identity is (object, method).
    template <class O, class T, class R, class... A>
    static Callback method(O* object, R (T::*m)(A...)) {
        return makeMethod<O, T, R, std::tuple<A...>>(object, static_cast<T*>(object), m);
    }
    template <class O, class T, class R, class... A>
    static Callback method(O* object, R (T::*m)(A...) const) {
        return makeMethod<O, T, R, std::tuple<A...>>(object, static_cast<T*>(object), m);
    }

    // A free function or lambda (not generic). Its identity is its own.
    template <class F>
    static Callback fn(F f) {
        return makeFn(nullptr, std::move(f));
    }

    // A lambda whose life is bound to `owner`: dead once the owner is freed
    // or recycled. Its identity is its own.
    template <class F>
    static Callback bound(const Object* owner, F f) {
        return makeFn(owner, std::move(f));
    }

    // A callback that takes its parameters as a raw argument list, with a
    // declared arity.
    static Callback raw(int arity, Invoker invoker, const Object* owner = nullptr);
    // A callback with its own identity that lives exactly as long as `other`
    // does: dead once the object `other` was made against is freed or
    // recycled. Wrappers that forward to `other` use it.
    static Callback tiedTo(const Callback& other, int arity, Invoker invoker);

    explicit operator bool() const { return impl_ != nullptr; }
    bool isNull() const { return impl_ == nullptr; }
    int arity() const;
    bool alive() const;
    // Calls the function with the list spread as parameters (missing ones
    // are null, extra ones ignored). A null or dead callback does nothing.
    Value call(const List& args = {}) const;
    // The same with the arguments as `count` values from `args`.
    Value call(const Value* args, std::size_t count) const;
    template <class... V>
    Value operator()(V&&... v) const {
        return call(List{Value(std::forward<V>(v))...});
    }

    bool operator==(const Callback& other) const;
    bool operator!=(const Callback& other) const { return !(*this == other); }
    std::size_t hash() const;
    // The object the callback was made against, or nullptr (dead or free).
    const void* target() const;

private:
    struct Identity {
        const void* target = nullptr;
        const std::type_info* type = nullptr;
        int kind = 0;  // 1: a plain method, 2: a virtual slot, 0: compared with its type
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        std::uint64_t unique = 0;
        bool operator==(const Identity& o) const;
    };
    struct Impl;
    // A method is called through a plain function that finds the object and
    // the method in the callback itself: no function object of its own.
    using Thunk = Value (*)(const Impl& impl, const Value* args, std::size_t count);
    template <class T, class M>
    struct BoundMethod {
        T* object;
        M method;
    };
    struct Impl {
        Identity id;
        int arity = 0;
        Thunk thunk = nullptr;  // methods
        alignas(std::max_align_t) unsigned char bound[4 * sizeof(void*)] = {};  // a method's BoundMethod
        Direct direct;   // lambdas
        Invoker invoke;  // raw callbacks
        std::shared_ptr<LifeState> life;
        std::uint32_t generation = 0;
    };

    template <class T, class M, class R, class Args>
    static Value callMethod(const Impl& impl, const Value* args, std::size_t count) {
        BoundMethod<T, M> b;
        std::memcpy(&b, impl.bound, sizeof b);
        auto f = [&b](auto&&... a) -> R { return (b.object->*b.method)(std::forward<decltype(a)>(a)...); };
        return detail::invokeWith<R, Args>(f, args, count, std::make_index_sequence<std::tuple_size_v<Args>>{});
    }

    // The object a method callback lives with: its core::Object part when it
    // has one, reached the same way from any base (also from inside a base's
    // constructor), so that every way of naming the object gives one target.
    template <class O, class T>
    static const Object* ownerOf(O* object, T* asT) {
        if constexpr (std::is_base_of_v<Object, O>) {
            return static_cast<const Object*>(object);
        } else if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(asT);
        } else if constexpr (std::is_polymorphic_v<O>) {
            return dynamic_cast<const Object*>(object);
        } else {
            return nullptr;
        }
    }

    template <class T, class M>
    static void setMethodIdentity(Identity& id, T* object, const M& m) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__aarch64__) || defined(__i386__) || defined(__arm__))
        // A member function pointer is a code address or, for a virtual
        // method, a slot in the vtable of the subobject it adjusts `this` to.
        // A virtual method is one callback whichever class names it (a base
        // or the override), so its identity is that subobject and slot, not
        // the pointer's type.
        struct Parts {
            std::uintptr_t ptr;
            std::ptrdiff_t adj;
        };
        if constexpr (sizeof(M) == sizeof(Parts)) {
            Parts parts;
            std::memcpy(&parts, &m, sizeof parts);
#if defined(__aarch64__) || defined(__arm__)
            const bool isVirtual = (parts.adj & 1) != 0;
            const std::ptrdiff_t thisAdj = parts.adj >> 1;
            const std::uintptr_t slot = parts.ptr;
#else
            const bool isVirtual = (parts.ptr & 1) != 0;
            const std::ptrdiff_t thisAdj = parts.adj;
            const std::uintptr_t slot = parts.ptr - 1;
#endif
            Parts key{};
            if (isVirtual) {
                key.ptr = reinterpret_cast<std::uintptr_t>(reinterpret_cast<const char*>(object) + thisAdj);
                key.adj = static_cast<std::ptrdiff_t>(slot);
            } else {
                key.ptr = parts.ptr;
            }
            id.kind = isVirtual ? 2 : 1;
            std::memcpy(id.method.data(), &key, sizeof key);
            return;
        }
#endif
        id.type = &typeid(M);
        static_assert(sizeof(M) <= sizeof(id.method));
        std::memcpy(id.method.data(), &m, sizeof(M));
    }

    template <class O, class T, class R, class Args, class M>
    static Callback makeMethod(O* original, T* object, M m) {
        Callback c;
        if (!object) return c;
        auto impl = std::make_shared<Impl>();
        const Object* owner = ownerOf(original, object);
        if (owner) {
            impl->id.target = owner;
        } else if constexpr (std::is_polymorphic_v<T>) {
            impl->id.target = dynamic_cast<const void*>(object);
        } else {
            impl->id.target = static_cast<const void*>(object);
        }
        setMethodIdentity(impl->id, object, m);
        impl->arity = static_cast<int>(std::tuple_size_v<Args>);
        const BoundMethod<T, M> b{object, m};
        static_assert(sizeof b <= sizeof impl->bound && std::is_trivially_copyable_v<BoundMethod<T, M>>);
        std::memcpy(impl->bound, &b, sizeof b);
        impl->thunk = &callMethod<T, M, R, Args>;
        bindLife(*impl, owner);
        c.impl_ = std::move(impl);
        return c;
    }

    template <class F>
    static Callback makeFn(const Object* owner, F f) {
        using Tr = detail::FnTraits<F>;
        using Args = typename Tr::Args;
        using R = typename Tr::Ret;
        Callback c;
        auto impl = std::make_shared<Impl>();
        impl->id.unique = detail::nextCallbackId();
        impl->arity = static_cast<int>(std::tuple_size_v<Args>);
        impl->direct = [f = std::move(f)](const Value* args, std::size_t count) mutable {
            return detail::invokeWith<R, Args>(f, args, count, std::make_index_sequence<std::tuple_size_v<Args>>{});
        };
        if (owner) bindLife(*impl, owner);
        c.impl_ = std::move(impl);
        return c;
    }

    static void bindLife(Impl& impl, const Object* owner);
    static bool sameVirtualMethod(const Impl& a, const Impl& b);

    std::shared_ptr<const Impl> impl_;
};

struct CallbackHash {
    std::size_t operator()(const Callback& c) const { return c.hash(); }
};

}  // namespace core
