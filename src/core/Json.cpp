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

// Builds values straight from the parser's events, with an explicit stack.
class ValueBuilder : public nlohmann::json_sax<ordered_json> {
public:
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
        frames_.push_back({Value(), true, nullptr, {}, {}, {}});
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
        frames_.push_back({Value(list), false, list, {}, {}, {}});
        return true;
    }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        error = "at byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

private:
    // A record's fields are gathered here and made into the record when it
    // ends; past a few fields their names are found through an index, so a
    // record of many fields reads in time linear in its size.
    struct Frame {
        Value value;
        bool record;
        ListPtr list;
        std::string key;
        std::vector<Record::Field> fields;
        std::unordered_map<std::string_view, std::size_t> index;
    };
    static constexpr std::size_t kIndexFrom = 16;

    void setField(Frame& top, Value v) {
        std::vector<Record::Field>& fields = top.fields;
        if (fields.size() < kIndexFrom) {
            for (Record::Field& f : fields)
                if (f.first == top.key) {
                    f.second = std::move(v);
                    return;
                }
        } else {
            if (top.index.empty())
                for (std::size_t i = 0; i < fields.size(); ++i) top.index.emplace(fields[i].first, i);
            if (auto it = top.index.find(top.key); it != top.index.end()) {
                fields[it->second].second = std::move(v);
                return;
            }
        }
        // The index holds views of the names: a growing vector moves the
        // strings, and short names move with their characters.
        const bool regrow = fields.size() == fields.capacity();
        fields.emplace_back(std::move(top.key), std::move(v));
        if (top.index.empty()) return;
        if (regrow) {
            top.index.clear();
            for (std::size_t i = 0; i < fields.size(); ++i) top.index.emplace(fields[i].first, i);
        } else {
            top.index.emplace(fields.back().first, fields.size() - 1);
        }
    }
    std::vector<Frame> frames_;

    bool enter() {
        if (static_cast<int>(frames_.size()) >= Json::kMaxDepth) {
            error = "nested deeper than " + std::to_string(Json::kMaxDepth);
            return false;
        }
        return true;
    }
    bool leave() {
        Frame& top = frames_.back();
        Value done = top.record ? Value(std::make_shared<Record>(std::move(top.fields))) : std::move(top.value);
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

std::optional<Value> Json::parse(std::string_view text, std::string* error) {
    ValueBuilder builder;
    bool ok = false;
    try {
        ok = ordered_json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        builder.error = e.what();
    }
    if (!ok || !builder.result) {
        if (error) *error = builder.error.empty() ? "not JSON" : builder.error;
        return std::nullopt;
    }
    return builder.result;
}

std::string Json::stringify(const Value& value) {
    std::string out;
    writeJson(out, value, 0);
    return out;
}

}  // namespace core
