#pragma once
// The end of a display object's life by its `Destroy`.
//
// `begin` marks the current life as being destroyed (a second `Destroy` in
// the same life, also one from inside the first, finds it so and does
// nothing). `finish`, the last step of the teardown, ends the life
// (core::Object::renewLife): every listener, timed call and tween made
// against the object dies, and weak references to it read null. The object
// stays destroyed until a pool sets it up again in a new life.

#include <cstdint>

#include "core/Object.h"

namespace kv::ol::vor::kelvar::display {

class KvLife {
public:
    bool destroyed(const ::core::Object& self) const { return marked_ && markedLife_ == self.generation(); }
    // False when this life is being or was destroyed already.
    bool begin(const ::core::Object& self) {
        if (destroyed(self)) return false;
        marked_ = true;
        markedLife_ = self.generation();
        return true;
    }
    void finish(::core::Object& self) {
        self.renewLife();
        markedLife_ = self.generation();
    }

private:
    bool marked_ = false;
    std::uint32_t markedLife_ = 0;
};

}  // namespace kv::ol::vor::kelvar::display
