#include "core/Callback.h"

#include <atomic>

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
    return keep->invoke(args);
}

bool Callback::operator==(const Callback& other) const {
    if (impl_ == other.impl_) return true;
    if (!impl_ || !other.impl_) return false;
    return impl_->id == other.impl_->id;
}

std::size_t Callback::hash() const {
    if (!impl_) return 0;
    const Identity& id = impl_->id;
    if (id.unique != 0) return std::hash<std::uint64_t>()(id.unique);
    std::size_t h = std::hash<const void*>()(id.target);
    for (unsigned char b : id.method) h = h * 131 + b;
    return h;
}

const void* Callback::target() const {
    if (!alive()) return nullptr;
    return impl_->id.target;
}

}  // namespace core
