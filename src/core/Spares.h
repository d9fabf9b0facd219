#pragma once
// Small objects made and let go many times a turn (the lists that carry an
// event's arguments, the life states of objects), held by shared pointers
// whose memory is handed out again instead of freed.
//
// - `std::allocate_shared<T>(KeptBlocks<T>(), ...)`: the object lies in its
//   shared count's block, as with make_shared; the block is kept once the
//   last strong and weak holder let go, so the object's address is its own
//   for as long as anything can still tell it.
// - `keptShared<T>(reset)`: the object keeps its own room (a list its slots)
//   and its block is kept apart. When the last strong holder lets go,
//   `reset(T&)` runs at once, so whatever the object held is let go then as
//   before; it answers whether the object is worth keeping. For objects that
//   nothing refers to weakly.
//
// Once the game has run a while, either costs no allocation. Each thread
// keeps its own, at most kSpareCount of a kind; whatever comes back beyond
// that, is not worth keeping, or comes after the thread's store is gone, is
// freed.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace core::spares {

inline constexpr std::size_t kSpareCount = 64;

// A thread's spare pieces of one kind: whole objects (`Raw` false) or raw
// blocks of memory (`Raw` true).
template <class T, bool Raw>
class Spares {
public:
    static T* take() {
        Spares* s = of();
        if (!s || s->items_.empty()) return nullptr;
        T* item = s->items_.back();
        s->items_.pop_back();
        return item;
    }
    // False: not kept, the caller frees it.
    static bool keep(T* item) {
        Spares* s = of();
        if (!s || s->items_.size() >= kSpareCount) return false;
        if (s->items_.capacity() == 0) s->items_.reserve(kSpareCount);
        s->items_.push_back(item);
        return true;
    }
    ~Spares() {
        gone() = true;
        for (T* item : items_) {
            if constexpr (Raw) {
                ::operator delete(item);
            } else {
                delete item;
            }
        }
    }

private:
    static bool& gone() {
        thread_local bool g = false;
        return g;
    }
    static Spares* of() {
        if (gone()) return nullptr;
        thread_local Spares s;
        return &s;
    }
    std::vector<T*> items_;
};

// Hands the shared count's blocks of one size out again.
template <class T>
struct KeptBlocks {
    using value_type = T;
    KeptBlocks() = default;
    template <class U>
    KeptBlocks(const KeptBlocks<U>&) {}  // NOLINT: rebinding
    T* allocate(std::size_t n) {
        if (n == 1)
            if (T* block = Spares<T, true>::take()) return block;
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1 || !Spares<T, true>::keep(p)) ::operator delete(p);
    }
    template <class U>
    bool operator==(const KeptBlocks<U>&) const {
        return true;
    }
};

template <class T, class Reset>
struct KeepWhenDone {
    Reset reset;
    void operator()(T* item) const {
        if (!reset(*item) || !Spares<T, false>::keep(item)) delete item;
    }
};

template <class T, class Reset>
std::shared_ptr<T> keptShared(Reset reset) {
    T* item = Spares<T, false>::take();
    if (!item) item = new T();
    return std::shared_ptr<T>(item, KeepWhenDone<T, Reset>{reset}, KeptBlocks<T>());
}

}  // namespace core::spares
