#include "core/Json.h"

#include <cmath>
#include <limits>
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
        auto record = std::make_shared<Record>();
        frames_.push_back({Value(record), record, nullptr, {}});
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
        frames_.push_back({Value(list), nullptr, list, {}});
        return true;
    }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        error = "at byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

private:
    struct Frame {
        Value value;
        RecordPtr record;
        ListPtr list;
        std::string key;
    };
    std::vector<Frame> frames_;

    bool enter() {
        if (static_cast<int>(frames_.size()) >= Json::kMaxDepth) {
            error = "nested deeper than " + std::to_string(Json::kMaxDepth);
            return false;
        }
        return true;
    }
    bool leave() {
        Value done = std::move(frames_.back().value);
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
            top.record->set(top.key, std::move(v));
        else
            top.list->push_back(std::move(v));
        return true;
    }
};

ordered_json toJson(const Value& v, int depth) {
    switch (v.type()) {
        case Value::Type::Bool: return v.asBool();
        case Value::Type::Int: return v.asInt();
        case Value::Type::Float: {
            const double x = v.asFloat();
            if (!std::isfinite(x)) return nullptr;
            return x;
        }
        case Value::Type::Text: return v.asText();
        case Value::Type::List: {
            if (depth >= Json::kMaxDepth) return nullptr;
            ordered_json a = ordered_json::array();
            for (const Value& e : *v.asList()) a.push_back(toJson(e, depth + 1));
            return a;
        }
        case Value::Type::Record: {
            if (depth >= Json::kMaxDepth) return nullptr;
            ordered_json o = ordered_json::object();
            for (const auto& [name, e] : v.asRecord()->fields()) o[name] = toJson(e, depth + 1);
            return o;
        }
        default: return nullptr;
    }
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
    return toJson(value, 0).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace core
