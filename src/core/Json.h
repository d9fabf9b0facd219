#pragma once
// JSON text for the game's dynamic values, as the original's JSON parser and
// printer used them: save data, the unfinished-level record, web answers.
//
// Reading: null, booleans, numbers, texts, arrays (lists) and objects
// (records, fields in the order of the text; a repeated name keeps its last
// value). A whole number within the 32-bit range reads as an int, any other
// number as a float. Malformed text, invalid UTF-8 and nesting deeper than
// `kMaxDepth` are refused with the reason; the parser never recurses, so
// hostile input cannot exhaust the stack.
//
// Writing: ints as integers, floats always with a fraction or an exponent so
// that they read back as floats (5.0 gives "5.0"); NaN and infinities, object
// references and functions as null; invalid UTF-8 in a text is replaced by
// U+FFFD. Containers nested deeper than `kMaxDepth` (or holding themselves)
// are cut off as null.

#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace core {

class Json {
public:
    static constexpr int kMaxDepth = 512;

    Json() = delete;
    // The value of the text, or nothing (and the reason in `error`).
    static std::optional<Value> parse(std::string_view text, std::string* error = nullptr);
    // Compact JSON text of the value.
    static std::string stringify(const Value& value);
};

}  // namespace core
