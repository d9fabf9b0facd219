#pragma once
// The function a compiler-made thunk stands for.
//
// A class that overrides a method of a base that is not its first (an
// interface further along its base list) gets, in that base's part of its
// virtual table, a thunk: a small function that adjusts `this` and runs the
// override (in optimised builds often as a copy of its body, so its code
// cannot be followed). Callbacks need to know that the thunk and the
// override are one method (core::Callback's identity), so the thunks are
// read once from the program's own symbol table, where each thunk's name
// names its function.
//
// Without a symbol table (a stripped program) or off Linux, a thunk stands
// for itself.

namespace core {

class Thunks {
public:
    Thunks() = delete;
    // The function `code` is a thunk of, or `code` itself.
    static const void* target(const void* code);
};

}  // namespace core
