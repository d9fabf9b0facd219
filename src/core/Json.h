#pragma once
// JSON text for the game's dynamic values, as the original's JSON parser and
// printer used them: save data, the unfinished-level record, web answers.
//
// Reading: null, booleans, numbers, texts, arrays (lists) and objects
// (records, fields in the order of the text; a repeated name keeps its last
// value). A whole number within the 32-bit range reads as an int, any other
// number as a float. Malformed text, invalid UTF-8, a number beyond the
// range of a double and nesting deeper than `kMaxDepth` are refused with the
// reason (printable ASCII, whatever the text held); the parser never
// recurses, so hostile input cannot exhaust the stack.
//
// A record can also be read field by field (`parseFields`, for a file that
// holds a record of many independent fields, as the save file does): the
// record's outline (braces, names, colons, commas) must be whole, but a
// field whose value cannot be read is left out and named, and the others are
// kept. An unreadable value counts as absent, so a name given twice keeps the
// last value that could be read. The outline is found by quotes and brackets
// alone, without recursion.
//
// Writing: ints as integers, floats always with a fraction or an exponent so
// that they read back as floats (5.0 gives "5.0"); NaN and infinities, object
// references and functions as null; invalid UTF-8 in a text is replaced by
// U+FFFD. Containers nested deeper than `kMaxDepth` (or holding themselves)
// are cut off as null.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace core {

class Json {
public:
    static constexpr int kMaxDepth = 512;

    Json() = delete;
    // The value of the text, or nothing (and the reason in `error`).
    static std::optional<Value> parse(std::string_view text, std::string* error = nullptr);

    // What `parseFields` read: the record of the fields that could be read,
    // the fields that could not, and the names that came more than once.
    struct Fields {
        struct Unread {
            std::string name;  // JSON text of the name; empty when the name itself cannot be read
            std::size_t at;    // the byte where the field's name begins
            std::string reason;
        };
        RecordPtr record;
        std::vector<Unread> unread;
        // Where a name came again, as the names on the way to it in JSON
        // text (`"achs"."complv_1"`, `"units"[3]."id"`), at any depth.
        std::vector<std::string> repeated;
        bool complete() const { return unread.empty() && repeated.empty(); }
    };
    // The fields of the record that the text holds, or nothing (and the
    // reason in `error`) when the text is not a record with a whole outline:
    // not JSON, another kind of value, cut short, or followed by more text.
    static std::optional<Fields> parseFields(std::string_view text, std::string* error = nullptr);
    // Compact JSON text of the value.
    static std::string stringify(const Value& value);
};

}  // namespace core
