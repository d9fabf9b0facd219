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
// holds a record of many independent fields, as the save file does): a
// field whose value cannot be read is left out and named, and the others are
// kept. An unreadable value counts as absent, so a name given twice keeps the
// last value that could be read. Where the record's outline (braces, names,
// colons, commas) breaks, the place is named and every whole field before it
// is kept: the text ends early, a name, colon, value or comma is missing, or
// more text follows the record (a second record after the first: the first
// is kept). A field is whole when its value is closed (a text by its quote,
// a list or record by its bracket) or followed by a blank or a mark; a
// number at the very end of the text may be the first digits of a longer
// one, so it is not. The outline is found by quotes and brackets alone,
// without recursion.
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
    // the fields that could not, the names that came more than once, and
    // where the outline breaks.
    struct Fields {
        struct Unread {
            std::string name;  // JSON text of the name; empty when the name itself cannot be read
            std::size_t at;    // the byte where the field's name begins
            std::string reason;
        };
        struct Break {
            std::size_t at;  // the byte where the outline breaks (the field's name, for a field cut short)
            std::string reason;
        };
        RecordPtr record;
        std::vector<Unread> unread;
        // Where a name came again, as the names on the way to it in JSON
        // text (`"achs"."complv_1"`, `"units"[3]."id"`), at any depth.
        std::vector<std::string> repeated;
        // Nothing when the outline is whole.
        std::optional<Break> broken;
        bool complete() const { return unread.empty() && repeated.empty() && !broken; }
    };
    // The fields of the record that the text holds, or nothing (and the
    // reason in `error`) when the text is not a record: it does not begin
    // with one, or it is JSON of another kind.
    static std::optional<Fields> parseFields(std::string_view text, std::string* error = nullptr);
    // The fields of the text of a record, each as its name and its text as
    // it stands ("name":value, without the blanks round the colon and the
    // value), in the text's order, with no value read; nothing where the
    // outline breaks or a name cannot be read. For a text that reads whole.
    struct FieldText {
        std::string name, text;
    };
    static std::optional<std::vector<FieldText>> fieldTexts(std::string_view text);
    // Compact JSON text of the value.
    static std::string stringify(const Value& value);
};

}  // namespace core
