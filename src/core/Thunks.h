#pragma once
// The function a compiler-made thunk stands for.
//
// A class that overrides a method of a base that is not its first (an
// interface further along its base list) gets, in that base's part of its
// virtual table, a thunk: a small function that adjusts `this` and runs the
// override. Optimised, it is mostly a copy of the override's body with the
// adjustment folded in, so its code cannot be followed to the override.
// Callbacks need to know that the thunk and the override are one method
// (core::Callback's identity), so the link step of every program
// (cmake/ThunkTable.py) writes into the program a table of its thunks and
// the functions they stand for, from the symbol table the linker has just
// made. The program reads only that table: stripped (its symbol table gone)
// it answers as it did before.
//
// In a program linked without that step, a thunk stands for itself.

#include <cstddef>

namespace core {

class Thunks {
public:
    Thunks() = delete;
    // The function `code` is a thunk of, or `code` itself.
    static const void* target(const void* code);
    // The thunks the link step wrote into this program.
    static std::size_t count();
};

}  // namespace core
