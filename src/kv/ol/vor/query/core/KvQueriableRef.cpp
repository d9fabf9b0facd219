#include "kv/ol/vor/query/core/KvQueriableRef.h"

namespace kv::ol::vor::query::core {

namespace {

// Where the core::Object part of an object of one class lies, reached from
// the queriable part at `base` bytes from the object's start; `found` false
// when the class has none (or more than one).
struct ObjectOffset {
    const std::type_info* type;
    std::ptrdiff_t base;
    std::ptrdiff_t object;
    bool found;
};

// Query collections are used on the main thread only.
std::vector<ObjectOffset>& offsets() {
    static std::vector<ObjectOffset> table;
    return table;
}

}  // namespace

KvQueriableRef::KvQueriableRef(IKvQueriable* queriable) : queriable_(queriable) {
    const std::type_info* type = nullptr;
    void* start = nullptr;
    ::core::Object* object = objectOf(queriable, type, start);
    if (queriable && !object) throw std::invalid_argument("A queriable object must be a core::Object");
    ref_ = object;
    type_ = type;
    start_ = start;
}

::core::Object* KvQueriableRef::objectOf(IKvQueriable* queriable) {
    const std::type_info* type = nullptr;
    void* start = nullptr;
    return objectOf(queriable, type, start);
}

::core::Object* KvQueriableRef::objectOf(IKvQueriable* queriable, const std::type_info*& type, void*& start) {
    type = nullptr;
    start = nullptr;
    if (!queriable) return nullptr;
    const std::type_info* own = &typeid(*queriable);
    char* begin = static_cast<char*>(dynamic_cast<void*>(queriable));
    const std::ptrdiff_t base = reinterpret_cast<char*>(queriable) - begin;
    ::core::Object* object = nullptr;
    bool known = false;
    for (const ObjectOffset& o : offsets()) {
        if (o.type != own || o.base != base) continue;
        object = o.found ? reinterpret_cast<::core::Object*>(begin + o.object) : nullptr;
        known = true;
        break;
    }
    if (!known) {
        object = dynamic_cast<::core::Object*>(queriable);
        offsets().push_back({own, base, object ? reinterpret_cast<char*>(object) - begin : 0, object != nullptr});
    }
    if (object) {
        type = own;
        start = begin;
    }
    return object;
}

}  // namespace kv::ol::vor::query::core
