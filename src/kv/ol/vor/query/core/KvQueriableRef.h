#pragma once
// A collection entry or query result: an object of a query collection, held
// weakly. It reads as nothing once the object has been freed or has gone back
// to its pool, so no collection or result ever reaches a dead object.
//
// `as<T>()` answers what dynamic_cast answers. Collections mostly hold objects
// of exactly the class a caller asks for (the specks are all `Unit`s), so an
// object whose class is exactly T is converted without a search; any other
// goes through dynamic_cast.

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
    explicit KvQueriableRef(IKvQueriable* queriable)
        : queriable_(queriable), ref_(dynamic_cast<::core::Object*>(queriable)) {
        if (queriable && !ref_) throw std::invalid_argument("A queriable object must be a core::Object");
    }

    IKvQueriable* get() const { return ref_.valid() ? queriable_ : nullptr; }
    IKvQueriable* operator->() const { return get(); }
    ::core::Object* object() const { return ref_.get(); }
    template <class T>
    T* as() const {
        return cast<T>(object());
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

private:
    IKvQueriable* queriable_ = nullptr;
    ::core::WeakRef<::core::Object> ref_;
};

using KvQueriableList = std::vector<KvQueriableRef>;

}  // namespace kv::ol::vor::query::core
