#include "core/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <nlohmann/json.hpp>
#include <vector>

namespace core {

namespace {

using nlohmann::ordered_json;

// The text as printable ASCII: any other byte as \xNN (the library's
// messages quote the bytes they stopped at, which may be anything).
std::string printable(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

// The library's message without its "[json.exception.…] " tag.
std::string messageOf(const std::exception& e) {
    std::string_view m = e.what();
    if (m.starts_with("[json.exception.")) {
        if (const std::size_t end = m.find("] "); end != std::string_view::npos) m.remove_prefix(end + 2);
    }
    return printable(m);
}

// A record's fields as they are read, made into the record at its end: a
// name that comes again takes the new value in its first place. Past a few
// fields their names are found through an index, so a record of many fields
// reads in time linear in its size.
class RecordFields {
public:
    // Gives the field `name` the value; false when the record had the name
    // already. `name` is moved from only when it is new.
    bool set(std::string& name, Value v) {
        if (fields_.size() < kIndexFrom) {
            for (Record::Field& f : fields_)
                if (f.first == name) {
                    f.second = std::move(v);
                    return false;
                }
        } else {
            if (index_.empty())
                for (std::size_t i = 0; i < fields_.size(); ++i) index_.emplace(fields_[i].first, i);
            if (auto it = index_.find(name); it != index_.end()) {
                fields_[it->second].second = std::move(v);
                return false;
            }
        }
        // The index holds views of the names: a growing vector moves the
        // strings, and short names move with their characters.
        const bool regrow = fields_.size() == fields_.capacity();
        fields_.emplace_back(std::move(name), std::move(v));
        if (index_.empty()) return true;
        if (regrow) {
            index_.clear();
            for (std::size_t i = 0; i < fields_.size(); ++i) index_.emplace(fields_[i].first, i);
        } else {
            index_.emplace(fields_.back().first, fields_.size() - 1);
        }
        return true;
    }
    RecordPtr record() {
        index_.clear();
        return std::make_shared<Record>(std::move(fields_));
    }

private:
    static constexpr std::size_t kIndexFrom = 16;
    std::vector<Record::Field> fields_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

// Builds values straight from the parser's events, with an explicit stack.
// `maxDepth` bounds the containers open at once; with `repeated` given, the
// place of every name that comes again in a record is added to it, after
// `path` (the place of the value being read).
class ValueBuilder : public nlohmann::json_sax<ordered_json> {
public:
    ValueBuilder(int maxDepth, std::size_t offset, std::vector<std::string>* repeated, std::string path)
        : maxDepth_(maxDepth), offset_(offset), repeated_(repeated), path_(std::move(path)) {}

    std::optional<Value> result;
    std::string error;

    bool null() override { return put(Value()); }
    bool boolean(bool b) override { return put(Value(b)); }
    bool number_integer(number_integer_t n) override {
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return put(Value(static_cast<int>(n)));
        return put(Value(static_cast<double>(n)));
    }
    bool number_unsigned(number_unsigned_t n) override {
        if (n <= static_cast<number_unsigned_t>(std::numeric_limits<int>::max()))
            return put(Value(static_cast<int>(n)));
        return put(Value(static_cast<double>(n)));
    }
    bool number_float(number_float_t x, const string_t&) override { return put(Value(static_cast<double>(x))); }
    bool string(string_t& s) override { return put(Value(std::move(s))); }
    bool binary(binary_t&) override {
        error = "binary data";
        return false;
    }
    bool start_object(std::size_t) override {
        if (!enter()) return false;
        frames_.push_back({Value(), true, nullptr, {}, {}});
        return true;
    }
    bool key(string_t& k) override {
        frames_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override {
        if (!enter()) return false;
        auto list = std::make_shared<List>();
        frames_.push_back({Value(list), false, list, {}, {}});
        return true;
    }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        // The library counts from 1.
        error = "at byte " + std::to_string(offset_ + (position ? position - 1 : 0)) + ": " + messageOf(e);
        return false;
    }

private:
    struct Frame {
        Value value;
        bool record;
        ListPtr list;
        std::string key;
        RecordFields fields;
    };

    void setField(Frame& top, Value v) {
        if (!top.fields.set(top.key, std::move(v))) noteRepeated();
    }
    // The place of the name the top record has just been given again.
    void noteRepeated() {
        if (!repeated_) return;
        std::string place = path_;
        for (const Frame& f : frames_)
            place += f.record ? (place.empty() ? "" : ".") + Json::stringify(Value(f.key))
                              : "[" + std::to_string(f.list->size()) + "]";
        repeated_->push_back(std::move(place));
    }

    std::vector<Frame> frames_;
    const int maxDepth_;
    const std::size_t offset_;
    std::vector<std::string>* const repeated_;
    const std::string path_;

    bool enter() {
        if (static_cast<int>(frames_.size()) >= maxDepth_) {
            error = "nested deeper than " + std::to_string(Json::kMaxDepth);
            return false;
        }
        return true;
    }
    bool leave() {
        Frame& top = frames_.back();
        Value done = top.record ? Value(top.fields.record()) : std::move(top.value);
        frames_.pop_back();
        return put(std::move(done));
    }
    bool put(Value v) {
        if (frames_.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& top = frames_.back();
        if (top.record)
            setField(top, std::move(v));
        else
            top.list->push_back(std::move(v));
        return true;
    }
};

// Writing goes straight to the text, with no tree in between, in the very
// bytes the JSON library prints: texts of plain ASCII are escaped here (the
// quote, the backslash and the control characters, the usual ones by their
// letters and the rest as \u00xx), any other text and every float by the
// library itself.
std::string libraryText(const ordered_json& j) { return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

// The bytes a text writes as they are: printable ASCII but the quote and
// the backslash.
constexpr auto kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

void writeText(std::string& out, const std::string& s) {
    static const char hex[] = "0123456789abcdef";
    // Room for the worst case (every byte as \u00xx), given back at the end.
    const std::size_t start = out.size();
    out.resize(start + 6 * s.size() + 2);
    char* o = out.data() + start;
    *o++ = '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (kPlainBytes[c]) {
            *o++ = ch;
            continue;
        }
        if (c >= 0x80) {
            out.resize(start);
            out += libraryText(ordered_json(s));
            return;
        }
        *o++ = '\\';
        switch (c) {
            case '"':
            case '\\': *o++ = ch; break;
            case '\b': *o++ = 'b'; break;
            case '\f': *o++ = 'f'; break;
            case '\n': *o++ = 'n'; break;
            case '\r': *o++ = 'r'; break;
            case '\t': *o++ = 't'; break;
            default:
                *o++ = 'u';
                *o++ = '0';
                *o++ = '0';
                *o++ = hex[c >> 4];
                *o++ = hex[c & 0xF];
        }
    }
    *o++ = '"';
    out.resize(static_cast<std::size_t>(o - out.data()));
}

void writeJson(std::string& out, const Value& v, int depth) {
    switch (v.type()) {
        case Value::Type::Bool: out += v.asBool() ? "true" : "false"; return;
        case Value::Type::Int: {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, v.asInt()).ptr;
            out.append(digits, end);
            return;
        }
        case Value::Type::Float: {
            const double x = v.asFloat();
            out += std::isfinite(x) ? libraryText(ordered_json(x)) : "null";
            return;
        }
        case Value::Type::Text: writeText(out, v.asText()); return;
        case Value::Type::List: {
            if (depth >= Json::kMaxDepth) break;
            out += '[';
            bool first = true;
            for (const Value& e : *v.asList()) {
                if (!first) out += ',';
                first = false;
                writeJson(out, e, depth + 1);
            }
            out += ']';
            return;
        }
        case Value::Type::Record: {
            if (depth >= Json::kMaxDepth) break;
            out += '{';
            bool first = true;
            for (const auto& [name, e] : v.asRecord()->fields()) {
                if (!first) out += ',';
                first = false;
                writeText(out, name);
                out += ':';
                writeJson(out, e, depth + 1);
            }
            out += '}';
            return;
        }
        default: break;
    }
    out += "null";
}

}  // namespace

namespace {

// The value of `text`, which begins at byte `offset` of what is read, with
// at most `maxDepth` containers open at once.
std::optional<Value> parseValue(std::string_view text, std::string* error, int maxDepth, std::size_t offset = 0,
                                std::vector<std::string>* repeated = nullptr, std::string path = {}) {
    ValueBuilder builder(maxDepth, offset, repeated, std::move(path));
    bool ok = false;
    try {
        ok = ordered_json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        builder.error = messageOf(e);
    }
    if (!ok || !builder.result) {
        if (error) *error = builder.error.empty() ? "not JSON" : builder.error;
        return std::nullopt;
    }
    return builder.result;
}

// --- The outline of a record -------------------------------------------------------
//
// Places in the text are found by quotes and brackets alone, so that a value
// that cannot be read still has a known end. kEnd: the text ends first;
// kNoValue: a mark stands where a value begins.

constexpr std::size_t kEnd = std::string_view::npos;
constexpr std::size_t kNoValue = kEnd - 1;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skipBlanks(std::string_view t, std::size_t at) {
    while (at < t.size() && blank(t[at])) ++at;
    return at;
}

// After the quoted text that begins at `at`.
std::size_t afterText(std::string_view t, std::size_t at) {
    for (std::size_t i = at + 1; i < t.size(); ++i) {
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '"')
            return i + 1;
    }
    return kEnd;
}

// After the value that begins at `at`: a quoted text, everything up to the
// bracket that closes the one at `at`, or a word (a number, true, false,
// null, or anything else up to the next blank or mark). A word that runs to
// the end of the text is whole only when it is true, false or null, which
// no longer word begins.
std::size_t afterValue(std::string_view t, std::size_t at) {
    if (at >= t.size()) return kEnd;
    if (t[at] == '"') return afterText(t, at);
    if (t[at] != '[' && t[at] != '{') {
        std::size_t i = at;
        while (i < t.size() && !blank(t[i]) && std::string_view(",:]}[{\"").find(t[i]) == std::string_view::npos) ++i;
        if (i == at) return kNoValue;
        if (i < t.size()) return i;
        const std::string_view word = t.substr(at);
        return word == "true" || word == "false" || word == "null" ? i : kEnd;
    }
    std::size_t open = 0;
    for (std::size_t i = at; i < t.size(); ++i) {
        switch (t[i]) {
            case '"':
                i = afterText(t, i);
                if (i == kEnd) return kEnd;
                --i;
                break;
            case '[':
            case '{': ++open; break;
            case ']':
            case '}':
                if (--open == 0) return i + 1;
                break;
            default: break;
        }
    }
    return kEnd;
}

}  // namespace

std::optional<Value> Json::parse(std::string_view text, std::string* error) {
    return parseValue(text, error, kMaxDepth);
}

std::optional<Json::Fields> Json::parseFields(std::string_view text, std::string* error) {
    auto notARecord = [&]() -> std::optional<Fields> {
        if (error) *error = "not a record";
        return std::nullopt;
    };
    // A whole file, as almost every one is, takes one pass of the parser.
    {
        Fields whole;
        std::string ignored;
        if (std::optional<Value> v = parseValue(text, &ignored, kMaxDepth, 0, &whole.repeated)) {
            if (!v->isRecord()) return notARecord();
            whole.record = v->asRecord();
            return whole;
        }
    }
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark, as the library skips it
    at = skipBlanks(text, at);
    if (at >= text.size() || text[at] != '{') return notARecord();
    Fields read;
    RecordFields fields;
    auto breaksAt = [&read](std::size_t where, std::string why) { read.broken = Fields::Break{where, std::move(why)}; };
    const char* const endsEarly = "the text ends before the closing brace";
    at = skipBlanks(text, at + 1);
    bool closed = false;
    if (at < text.size() && text[at] == '}') {
        ++at;
        closed = true;
    }
    while (!closed) {
        const std::size_t nameAt = at;
        if (at >= text.size()) {
            breaksAt(at, endsEarly);
            break;
        }
        if (text[at] != '"') {
            breaksAt(at, "no name");
            break;
        }
        const std::size_t nameEnd = afterText(text, at);
        if (nameEnd == kEnd) {
            breaksAt(nameAt, "the text ends inside a name");
            break;
        }
        std::string why;
        const std::optional<Value> name = parseValue(text.substr(nameAt, nameEnd - nameAt), &why, 1, nameAt);
        const std::string quoted = name && name->isText() ? stringify(*name) : std::string();
        const auto cutShort = [&] {
            breaksAt(nameAt, "the text ends inside the field " +
                                 (quoted.empty() ? "at byte " + std::to_string(nameAt) : quoted));
        };
        at = skipBlanks(text, nameEnd);
        if (at >= text.size()) {
            cutShort();
            break;
        }
        if (text[at] != ':') {
            breaksAt(at, "no colon");
            break;
        }
        const std::size_t valueAt = skipBlanks(text, at + 1);
        const std::size_t valueEnd = afterValue(text, valueAt);
        if (valueEnd == kNoValue) {
            breaksAt(valueAt, "no value");
            break;
        }
        if (valueEnd == kEnd) {
            cutShort();
            break;
        }

        // The field is whole.
        if (quoted.empty()) {
            read.unread.push_back({"", nameAt, why});
        } else {
            // Inside the record, one level less is left for the value.
            std::optional<Value> value = parseValue(text.substr(valueAt, valueEnd - valueAt), &why, kMaxDepth - 1,
                                                    valueAt, &read.repeated, quoted);
            if (!value)
                read.unread.push_back({quoted, nameAt, why});
            else if (std::string key = name->asText(); !fields.set(key, std::move(*value)))
                read.repeated.push_back(quoted);
        }
        at = skipBlanks(text, valueEnd);
        if (at < text.size() && text[at] != ',' && text[at] != '}') {
            breaksAt(at, "no comma or closing brace");
            break;
        }
        if (at >= text.size()) {
            breaksAt(at, endsEarly);
            break;
        }
        if (text[at] == '}') {
            ++at;
            closed = true;
        } else {
            at = skipBlanks(text, at + 1);
        }
    }
    if (closed && skipBlanks(text, at) != text.size()) breaksAt(at, "text after the record");
    read.record = fields.record();
    return read;
}

std::optional<std::vector<Json::FieldText>> Json::fieldTexts(std::string_view text) {
    std::vector<FieldText> out;
    std::size_t at = skipBlanks(text, 0);
    if (at >= text.size() || text[at] != '{') return std::nullopt;
    at = skipBlanks(text, at + 1);
    if (at < text.size() && text[at] == '}') return out;
    while (at < text.size() && text[at] == '"') {
        const std::size_t nameEnd = afterText(text, at);
        if (nameEnd == kEnd) return std::nullopt;
        const std::string_view quoted = text.substr(at, nameEnd - at);
        const std::optional<Value> name = parseValue(quoted, nullptr, 1, at);
        if (!name || !name->isText()) return std::nullopt;
        at = skipBlanks(text, nameEnd);
        if (at >= text.size() || text[at] != ':') return std::nullopt;
        const std::size_t valueAt = skipBlanks(text, at + 1);
        const std::size_t valueEnd = afterValue(text, valueAt);
        if (valueEnd == kEnd || valueEnd == kNoValue) return std::nullopt;
        std::string field;
        field.reserve(quoted.size() + 1 + (valueEnd - valueAt));
        field.append(quoted).append(1, ':').append(text.substr(valueAt, valueEnd - valueAt));
        out.push_back({name->asText(), std::move(field)});
        at = skipBlanks(text, valueEnd);
        if (at >= text.size()) return std::nullopt;
        if (text[at] == '}') return out;
        if (text[at] != ',') return std::nullopt;
        at = skipBlanks(text, at + 1);
    }
    return std::nullopt;
}

std::string Json::stringify(const Value& value) {
    std::string out;
    writeJson(out, value, 0);
    return out;
}

}  // namespace core
