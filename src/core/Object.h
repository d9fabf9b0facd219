#pragma once
// Base of every game object that can be named in a value, called back by a
// listener, timer or tween, or read by property name.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/NameHash.h"
#include "core/Value.h"

namespace core {

// Shared between an object and every weak reference to it. `alive` drops
// when the object is destroyed; `generation` grows each time a pooled object
// starts a new life, so that calls scheduled in an earlier life never reach
// the next one. `serial` tells the object apart from every other object of
// the run (it is never reused, unlike an address).
struct LifeState {
    bool alive = true;
    std::uint32_t generation = 0;
    std::uint64_t serial = 0;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::shared_ptr<LifeState>& lifeState() const { return life_; }
    std::uint32_t generation() const { return life_->generation; }
    std::uint64_t serial() const { return life_->serial; }
    // Ends the current life: every callback, timed call and tween made
    // against this object so far is dropped. Pools call it when an object
    // goes back to the pool.
    void renewLife() { ++life_->generation; }
    // Pools call it when they take an object out again, before its Create:
    // what the object registers on itself for every life (a button's own
    // touch listener) is registered again here, since renewLife ended the
    // earlier registration. The base registers nothing.
    virtual void onTakenFromPool() {}

    // Properties by name, stored or computed, as tweens and queries read
    // them. `getProperty` answers nullopt for a name the class does not have.
    virtual std::optional<Value> getProperty(std::string_view name) const;
    virtual bool setProperty(std::string_view name, const Value& value);

protected:
    // Marks the object dead at once. This base's destructor runs last, after
    // every derived destructor; a destructor that reaches other objects
    // (dispatches, removes children with events, calls callbacks) calls it
    // first, so that nothing reaches the half-destroyed object.
    void endLife() { life_->alive = false; }

private:
    std::shared_ptr<LifeState> life_;
};

// A weak handle that reads as null once its object has been freed or has
// started a new pooled life.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object)  // NOLINT: implicit on purpose
        : raw_(object), life_(object ? object->lifeState() : nullptr),
          generation_(object ? object->generation() : 0) {}

    T* get() const { return valid() ? raw_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return valid(); }
    bool valid() const { return life_ && life_->alive && life_->generation == generation_; }
    void reset() { *this = WeakRef(); }

private:
    T* raw_ = nullptr;
    std::shared_ptr<LifeState> life_;
    std::uint32_t generation_ = 0;
};

// A table of named properties for one class, chained to its base's table by
// the class's own getProperty/setProperty overrides. Tweens and queries look
// names up on every step, through every level of a class's chain, so the
// table is flat: the entries in one vector and an open-addressed index of
// their hashes, found from a string_view without making a string. A name of
// a length no entry has is a miss before any hashing (most levels of a chain
// hold a few names, and most names asked of them belong to another level).
// Adding a name a second time replaces its entry.
template <class T>
class PropertyTable {
public:
    using Getter = std::function<Value(const T&)>;
    using Setter = std::function<void(T&, const Value&)>;

    PropertyTable& add(std::string name, Getter get, Setter set = nullptr) {
        if (const Entry* found = find(name)) {
            Entry& e = entries_[static_cast<std::size_t>(found - entries_.data())];
            e.get = std::move(get);
            e.set = std::move(set);
            return *this;
        }
        const std::size_t hash = nameHash(name);
        entries_.push_back(Entry{std::move(name), hash, std::move(get), std::move(set)});
        reindex();
        return *this;
    }
    std::optional<Value> get(const T& self, std::string_view name) const {
        const Entry* e = find(name);
        if (!e || !e->get) return std::nullopt;
        return e->get(self);
    }
    bool set(T& self, std::string_view name, const Value& value) const {
        const Entry* e = find(name);
        if (!e || !e->set) return false;
        e->set(self, value);
        return true;
    }
    bool has(std::string_view name) const { return find(name) != nullptr; }

private:
    struct Entry {
        std::string name;
        std::size_t hash;
        Getter get;
        Setter set;
    };
    static constexpr std::uint16_t kFree = 0xFFFF;

    const Entry* find(std::string_view name) const {
        if (name.size() >= 64 ? !longNames_ : !(lengths_ >> name.size() & 1)) return nullptr;
        const std::size_t hash = nameHash(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i] != kFree; i = (i + 1) & mask) {
            const Entry& e = entries_[slots_[i]];
            if (e.hash == hash && e.name == name) return &e;
        }
        return nullptr;
    }
    // At most half the slots are taken, so a search ends at a free one.
    void reindex() {
        for (const Entry& e : entries_) {
            if (e.name.size() >= 64)
                longNames_ = true;
            else
                lengths_ |= std::uint64_t{1} << e.name.size();
        }
        std::size_t size = 8;
        while (size < entries_.size() * 2) size *= 2;
        slots_.assign(size, kFree);
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            std::size_t i = entries_[k].hash & (size - 1);
            while (slots_[i] != kFree) i = (i + 1) & (size - 1);
            slots_[i] = static_cast<std::uint16_t>(k);
        }
    }

    std::vector<Entry> entries_;
    std::vector<std::uint16_t> slots_;
    std::uint64_t lengths_ = 0;  // bit n: some name is n bytes long (n < 64)
    bool longNames_ = false;     // some name is 64 bytes or longer
};

}  // namespace core
