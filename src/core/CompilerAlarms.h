#pragma once
// Silences one of GCC's false alarms on the lines between two marks, and
// nowhere else:
//
//   GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // why it is false, in a word
//   ... the lines GCC warns about ...
//   GRIDVALE_GCC_FALSE_ALARM_END
//
// The optimiser raises these alarms where it has inlined library code into
// ours, so the marks stand around our line that it inlined into, not around
// the library's. The ones met so far, all of GCC 12 at -O2 and above:
//
// - -Wrestrict on `"text" + std::string(...)`: the sum inserts the text at
//   the front of the temporary string, and GCC takes the move of the
//   string's own characters for a copy between overlapping blocks.
// - -Wmaybe-uninitialized on moving a core::Value that may hold a string:
//   GCC reads the string's length from the variant's storage before it has
//   seen that the string is the alternative held.
// - -Warray-bounds on std::make_shared of a class that hands out shared
//   pointers to itself: GCC merges the code of several such classes and
//   then measures one class's pointer to itself against another's block.
//
// Clang knows neither the alarms nor their names: other compilers see no
// mark at all.

#if defined(__GNUC__) && !defined(__clang__)
#define GRIDVALE_GCC_PRAGMA(text) _Pragma(#text)
#define GRIDVALE_GCC_FALSE_ALARM(warning) _Pragma("GCC diagnostic push") GRIDVALE_GCC_PRAGMA(GCC diagnostic ignored warning)
#define GRIDVALE_GCC_FALSE_ALARM_END _Pragma("GCC diagnostic pop")
#else
#define GRIDVALE_GCC_FALSE_ALARM(warning)
#define GRIDVALE_GCC_FALSE_ALARM_END
#endif
