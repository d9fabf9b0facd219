#include "core/Callback.h"

#include <cstring>

#include "core/Thunks.h"

namespace core {

std::uint64_t detail::nextCallbackId() {
    static std::uint64_t next = 0;
    return ++next;
}

bool Callback::Identity::operator==(const Identity& o) const {
    if (unique != 0 || o.unique != 0) return unique == o.unique;
    if (target != o.target || kind != o.kind || method != o.method) return false;
    if (kind != 0) return true;
    return type && o.type && *type == *o.type;
}

void Callback::bindLife(Impl& impl, const Object* owner) {
    if (!owner) return;
    impl.life = owner->lifeState();
    impl.generation = owner->generation();
}

Callback Callback::raw(int arity, Invoker invoker, const Object* owner) {
    Callback c;
    auto impl = std::make_shared<Impl>();
    impl->id.unique = detail::nextCallbackId();
    impl->arity = arity;
    impl->invoke = std::move(invoker);
    bindLife(*impl, owner);
    c.impl_ = std::move(impl);
    return c;
}

Callback Callback::tiedTo(const Callback& other, int arity, Invoker invoker) {
    Callback c = raw(arity, std::move(invoker));
    if (other.impl_) {
        auto impl = std::const_pointer_cast<Impl>(c.impl_);
        impl->life = other.impl_->life;
        impl->generation = other.impl_->generation;
    }
    return c;
}

int Callback::arity() const { return impl_ ? impl_->arity : 0; }

bool Callback::alive() const {
    if (!impl_) return false;
    if (!impl_->life) return true;
    return impl_->life->alive && impl_->life->generation == impl_->generation;
}

Value Callback::call(const List& args) const {
    if (!alive()) return Value();
    // Keep the function itself alive while it runs: it may drop the last
    // other reference to this callback.
    auto keep = impl_;
    if (keep->thunk) return keep->thunk(*keep, args.data(), args.size());
    if (keep->direct) return keep->direct(args.data(), args.size());
    return keep->invoke(args);
}

Value Callback::call(const Value* args, std::size_t count) const {
    if (!alive()) return Value();
    auto keep = impl_;
    if (keep->thunk) return keep->thunk(*keep, args, count);
    if (keep->direct) return keep->direct(args, count);
    return keep->invoke(List(args, args + count));
}

namespace {

// A virtual method's key: the part of the object it is named through, and
// its slot in that part's table.
struct VirtualKey {
    const char* part;
    std::uintptr_t slot;
};

VirtualKey virtualKey(const std::array<unsigned char, 2 * sizeof(void*)>& method) {
    VirtualKey key;
    std::memcpy(&key.part, method.data(), sizeof key.part);
    std::memcpy(&key.slot, method.data() + sizeof(void*), sizeof key.slot);
    return key;
}

// The function the method runs on this object now: the entry of its slot,
// a thunk taken back to the override it stands for.
const void* resolve(const VirtualKey& key) {
    const char* table = nullptr;
    std::memcpy(&table, key.part, sizeof table);
    const void* entry = nullptr;
    std::memcpy(&entry, table + key.slot, sizeof entry);
    return Thunks::target(entry);
}

}  // namespace

bool Callback::sameVirtualMethod(const Impl& a, const Impl& b) {
    if (a.id.kind != 2 || b.id.kind != 2 || !a.id.target || a.id.target != b.id.target) return false;
    const VirtualKey ka = virtualKey(a.id.method), kb = virtualKey(b.id.method);
    // Named through the same part, they share a table: another slot is
    // another method.
    if (ka.part == kb.part) return false;
    // Named through two parts (a class and an interface that is not its
    // first base), the tables differ and so do the slots: compare what they
    // run. Only a live object's tables can be read.
    if (!a.life || a.life != b.life || !a.life->alive) return false;
    return resolve(ka) == resolve(kb);
}

bool Callback::operator==(const Callback& other) const {
    if (impl_ == other.impl_) return true;
    if (!impl_ || !other.impl_) return false;
    return impl_->id == other.impl_->id || sameVirtualMethod(*impl_, *other.impl_);
}

std::size_t Callback::hash() const {
    if (!impl_) return 0;
    const Identity& id = impl_->id;
    if (id.unique != 0) return std::hash<std::uint64_t>()(id.unique);
    // By the object alone: one method named two ways hashes alike.
    return std::hash<const void*>()(id.target);
}

const void* Callback::target() const {
    if (!alive()) return nullptr;
    return impl_->id.target;
}

}  // namespace core
