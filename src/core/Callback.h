#pragma once
// A function value with identity and liveness.
//
// Identity: two callbacks made from the same method of the same object are
// the same callback (listeners are found, refused as duplicates and removed
// by this rule). A callback made from a free function or lambda is the same
// only as its own copies.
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
Value invokeWith(F& f, const List& args, std::index_sequence<I...>) {
    static const Value none;
    auto arg = [&](std::size_t i) -> const Value& { return i < args.size() ? args[i] : none; };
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

    Callback() = default;

    // A method of an object; identity is (object, method).
    template <class O, class T, class R, class... A>
    static Callback method(O* object, R (T::*m)(A...)) {
        return makeMethod<T, R, std::tuple<A...>>(static_cast<T*>(object), m);
    }
    template <class O, class T, class R, class... A>
    static Callback method(O* object, R (T::*m)(A...) const) {
        return makeMethod<T, R, std::tuple<A...>>(static_cast<T*>(object), m);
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
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        std::uint64_t unique = 0;
        bool operator==(const Identity& o) const;
    };
    struct Impl {
        Identity id;
        int arity = 0;
        Invoker invoke;
        std::shared_ptr<LifeState> life;
        std::uint32_t generation = 0;
    };

    template <class T, class R, class Args, class M>
    static Callback makeMethod(T* object, M m) {
        Callback c;
        if (!object) return c;
        auto impl = std::make_shared<Impl>();
        if constexpr (std::is_polymorphic_v<T>) {
            impl->id.target = dynamic_cast<const void*>(object);
        } else {
            impl->id.target = static_cast<const void*>(object);
        }
        impl->id.type = &typeid(M);
        static_assert(sizeof(M) <= sizeof(impl->id.method));
        std::memcpy(impl->id.method.data(), &m, sizeof(M));
        impl->arity = static_cast<int>(std::tuple_size_v<Args>);
        impl->invoke = [object, m](const List& args) {
            auto f = [object, m](auto&&... a) -> R { return (object->*m)(std::forward<decltype(a)>(a)...); };
            return detail::invokeWith<R, Args>(f, args, std::make_index_sequence<std::tuple_size_v<Args>>{});
        };
        bindLife(*impl, object);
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
        impl->invoke = [f = std::move(f)](const List& args) mutable {
            return detail::invokeWith<R, Args>(f, args, std::make_index_sequence<std::tuple_size_v<Args>>{});
        };
        if (owner) bindLife(*impl, owner);
        c.impl_ = std::move(impl);
        return c;
    }

    static void bindLife(Impl& impl, const Object* owner);
    template <class T>
    static void bindLife(Impl& impl, T* object) {
        if constexpr (std::is_base_of_v<Object, T>) bindLife(impl, static_cast<const Object*>(object));
    }

    std::shared_ptr<const Impl> impl_;
};

struct CallbackHash {
    std::size_t operator()(const Callback& c) const { return c.hash(); }
};

}  // namespace core
