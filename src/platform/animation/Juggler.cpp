#include "platform/animation/Juggler.h"

#include <algorithm>

#include "core/Failsafe.h"

#include "platform/animation/DelayedCall.h"
#include "platform/animation/Tween.h"

namespace platform {

Juggler::~Juggler() {
    for (auto& o : objects_)
        if (o) o->juggler_.reset();
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    // An object lists the juggler that runs it, so no search is needed to
    // tell whether it runs here already.
    if (!object || object.get() == this || object->juggler_.get() == this) return;
    if (Juggler* other = object->juggler_.get()) other->remove(object.get());
    object->juggler_ = this;
    object->slot_ = objects_.size();
    objects_.push_back(std::move(object));
}

void Juggler::clearSlot(std::size_t slot) {
    auto& o = objects_[slot];
    o->juggler_.reset();
    // Cleared in place so an advance under way skips it; compacted later.
    o.reset();
}

void Juggler::remove(const Animatable* object) {
    if (!object) return;
    // Found at the slot it was last listed at when that still holds it.
    if (const std::size_t slot = object->slot_; slot < objects_.size() && objects_[slot].get() == object) {
        clearSlot(slot);
        return;
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i].get() == object) {
            clearSlot(i);
            return;
        }
    }
}

bool Juggler::contains(const Animatable* object) const {
    if (!object) return false;
    return std::any_of(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
}

void Juggler::purge() {
    for (auto& o : objects_) {
        if (o) {
            o->juggler_.reset();
            o.reset();
        }
    }
}

void Juggler::removeWhere(const std::function<bool(Animatable&)>& match) {
    for (auto& o : objects_) {
        if (o && match(*o)) {
            o->juggler_.reset();
            o.reset();
        }
    }
}

void Juggler::removeTweens(const core::Object* target) {
    if (!target) return;
    removeWhere([&](Animatable& o) {
        auto* tween = dynamic_cast<Tween*>(&o);
        return tween && tween->target() == target;
    });
}

bool Juggler::containsTweens(const core::Object* target) const {
    if (!target) return false;
    return std::any_of(objects_.begin(), objects_.end(), [&](const auto& o) {
        auto* tween = dynamic_cast<Tween*>(o.get());
        return tween && tween->target() == target;
    });
}

void Juggler::removeDelayedCalls(const core::Callback& call) {
    if (!call) return;
    removeWhere([&](Animatable& o) {
        auto* delayed = dynamic_cast<DelayedCall*>(&o);
        return delayed && delayed->callback() == call;
    });
}

bool Juggler::containsDelayedCalls(const core::Callback& call) const {
    if (!call) return false;
    return std::any_of(objects_.begin(), objects_.end(), [&](const auto& o) {
        auto* delayed = dynamic_cast<DelayedCall*>(o.get());
        return delayed && delayed->callback() == call;
    });
}

std::shared_ptr<DelayedCall> Juggler::delayCall(core::Callback call, double delay, core::List args) {
    auto dc = std::make_shared<DelayedCall>(std::move(call), delay, std::move(args));
    add(dc);
    return dc;
}

std::shared_ptr<DelayedCall> Juggler::repeatCall(core::Callback call, double interval, int repeatCount,
                                                 core::List args) {
    auto dc = std::make_shared<DelayedCall>(std::move(call), interval, std::move(args));
    dc->setRepeatCount(repeatCount);
    add(dc);
    return dc;
}

void Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    auto self = lifeState();
    // An advance from inside one of this juggler's own calls runs like any
    // other, but only the outermost one closes the gaps, so the list never
    // shifts under an advance under way.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    {
        Depth nested(depth_);
        const std::size_t count = objects_.size();  // objects added meanwhile wait for the next advance
        for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
            // Hold the object while it runs: its own callbacks may remove it.
            std::shared_ptr<Animatable> object = objects_[i];
            if (!object) continue;
            // A failing timed call or tween is taken out; every other object
            // still advances.
            if (!core::Failsafe::run("Timed call", [&] { object->advanceTime(seconds); })) remove(object.get());
            if (!self->alive) return;
        }
    }
    if (depth_ == 0) {
        // Closes the gaps; every object learns its new slot.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (!objects_[i]) continue;
            if (kept != i) objects_[kept] = std::move(objects_[i]);
            objects_[kept]->slot_ = kept;
            ++kept;
        }
        objects_.resize(kept);
    }
}

std::size_t Juggler::size() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

}  // namespace platform
