#pragma once
// A collection entry or query result: an object of a query collection, held
// weakly. It reads as nothing once the object has been freed or has gone back
// to its pool, so no collection or result ever reaches a dead object.
//
// `as<T>()` answers what dynamic_cast answers. Collections mostly hold objects
// of exactly the class a caller asks for (the specks are all `Unit`s), so an
// object whose class is exactly T is converted without a search; any other
// goes through dynamic_cast. An entry notes its object's class and start when
// it is made (an object keeps its class for its whole life), so that test
// reads no object at all.
//
// Making an entry finds the `core::Object` part of the queriable object (a
// cast across its bases). The offset between the two parts is the same for
// every object of one class reached through the same base, so it is found by
// dynamic_cast once per class and base position and read from a table after.

#include <cstddef>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueriable.h"

namespace kv::ol::vor::query::core {

class KvQueriableRef {
public:
    using IKvQueriable = ntrfaces::IKvQueriable;

    KvQueriableRef() = default;
    // Throws std::invalid_argument for an object that is not a core::Object.
    explicit KvQueriableRef(IKvQueriable* queriable);

    IKvQueriable* get() const { return ref_.valid() ? queriable_ : nullptr; }
    IKvQueriable* operator->() const { return get(); }
    ::core::Object* object() const { return ref_.get(); }
    template <class T>
    T* as() const {
        if (!ref_.valid()) return nullptr;
        if (type_ == &typeid(T)) return static_cast<T*>(start_);
        return cast<T>(ref_.get());
    }
    // The object when its class is exactly T (not a subclass), else nullptr.
    template <class T>
    T* exactly() const {
        if (!ref_.valid() || !type_) return nullptr;
        return type_ == &typeid(T) || *type_ == typeid(T) ? static_cast<T*>(start_) : nullptr;
    }
    bool alive() const { return ref_.valid(); }
    // Identity with a live object.
    bool is(const IKvQueriable* queriable) const { return alive() && queriable_ == queriable; }
    ::core::Value value() const { return ::core::Value(object()); }
    bool operator==(const KvQueriableRef& other) const { return get() == other.get(); }

    // dynamic_cast<T*>(object), without the search when the object's class
    // is exactly T: the whole object then is the T (dynamic_cast to void*
    // reads its start, whatever path T takes to core::Object).
    template <class T>
    static T* cast(::core::Object* object) {
        if (!object) return nullptr;
        if (typeid(*object) == typeid(T)) return static_cast<T*>(dynamic_cast<void*>(object));
        return dynamic_cast<T*>(object);
    }

    // The core::Object part of a queriable object (nullptr when it has none),
    // as dynamic_cast finds it.
    static ::core::Object* objectOf(IKvQueriable* queriable);

private:
    // objectOf, also giving the object's class and start (both null for no object).
    static ::core::Object* objectOf(IKvQueriable* queriable, const std::type_info*& type, void*& start);

    IKvQueriable* queriable_ = nullptr;
    ::core::WeakRef<::core::Object> ref_;
    // The object's own class and its start, noted when the entry was made.
    const std::type_info* type_ = nullptr;
    void* start_ = nullptr;
};

using KvQueriableList = std::vector<KvQueriableRef>;

}  // namespace kv::ol::vor::query::core
