#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Callback.h"
#include "core/CompilerAlarms.h"
#include "core/Json.h"

using core::Json;
using core::Value;

namespace {

Value parsed(const std::string& text) {
    std::optional<Value> v = Json::parse(text);
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(Value());
}

}  // namespace

TEST(Json, EveryKindKeepsItsKindThroughText) {
    auto record = core::makeRecord({{"b", true}, {"i", -7}, {"f", 5.0}, {"t", "é\"\n"}, {"n", Value()}});
    auto list = core::makeList({1, Value(), Value(), 2.25, "x", record});
    const std::string text = Json::stringify(Value(list));
    EXPECT_EQ(text, R"([1,null,null,2.25,"x",{"b":true,"i":-7,"f":5.0,"t":"é\"\n","n":null}])");

    const Value back = parsed(text);
    ASSERT_TRUE(back.isList());
    const core::List& l = *back.asList();
    ASSERT_EQ(l.size(), 6u);
    EXPECT_TRUE(l[0].isInt());
    EXPECT_TRUE(l[1].isNull());
    EXPECT_TRUE(l[3].isFloat());
    const core::Record& r = *l[5].asRecord();
    EXPECT_TRUE(r.find("f")->isFloat());
    EXPECT_EQ(r.find("f")->asFloat(), 5.0);
    EXPECT_TRUE(r.find("i")->isInt());
    EXPECT_EQ(r.find("t")->asText(), "é\"\n");
    EXPECT_TRUE(r.has("n"));
    EXPECT_TRUE(r.find("n")->isNull());
    // Field order is the text's.
    EXPECT_EQ(r.fields()[0].first, "b");
    EXPECT_EQ(r.fields()[4].first, "n");
}

TEST(Json, NumbersOutsideTheIntRangeReadAsFloats) {
    EXPECT_TRUE(parsed("2147483647").isInt());
    EXPECT_TRUE(parsed("-2147483648").isInt());
    EXPECT_TRUE(parsed("2147483648").isFloat());
    EXPECT_EQ(parsed("2147483648").asFloat(), 2147483648.0);
    EXPECT_TRUE(parsed("18446744073709551615").isFloat());
    EXPECT_TRUE(parsed("1e3").isFloat());
    EXPECT_EQ(parsed("1.5e300").asFloat(), 1.5e300);
}

TEST(Json, UnwritableValuesBecomeNull) {
    EXPECT_EQ(Json::stringify(Value(std::nan(""))), "null");
    EXPECT_EQ(Json::stringify(Value(INFINITY)), "null");
    EXPECT_EQ(Json::stringify(Value(core::Callback::fn([] {}))), "null");
    // Invalid UTF-8 is replaced, never a throw.
    EXPECT_EQ(Json::stringify(Value(std::string("a\xff"))), "\"a\xef\xbf\xbd\"");
    // A list that holds itself is cut off.
    auto self = core::makeList({1});
    self->push_back(Value(self));
    const std::string text = Json::stringify(Value(self));
    EXPECT_TRUE(Json::parse(text).has_value());
    self->clear();  // break the cycle
}

TEST(Json, MalformedTextIsRefusedWithAReason) {
    const char* bad[] = {"", "[1,2", "{\"a\":}", "nul", "[1] x", "\"\xff\"", "{'a':1}", "[1,]"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(Json::parse(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Json, DeepNestingIsRefusedNotRecursed) {
    std::string deep(100000, '[');
    std::string error;
    EXPECT_FALSE(Json::parse(deep + std::string(100000, ']'), &error).has_value());
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    std::string ok(Json::kMaxDepth, '[');
    EXPECT_TRUE(Json::parse(ok + std::string(Json::kMaxDepth, ']')).has_value());
}

// A record read field by field: each value that cannot be read is left out
// and named (with a reason in printable ASCII, whatever the bytes were), the
// others are kept; where the record's outline breaks (cut short, a comma
// with no field after it, a field with no colon, no value or no comma, more
// text after the record), every whole field before the break is kept and
// the break is named; a text that is not a record at all is refused.
TEST(Json, ARecordReadFieldByFieldLeavesOutOnlyTheValuesItCannotRead) {
    struct Case {
        std::string text;
        const char* kept;    // the record read, as JSON text; nullptr: refused
        const char* unread;  // the names left out, one after another
        const char* broken;  // where the outline breaks and why; "": it is whole
    };
    const Case cases[] = {
        {R"({"a":1,"b":[2]})", R"({"a":1,"b":[2]})", "", ""},
        {"\xEF\xBB\xBF {\"a\" : 1 }\n", R"({"a":1})", "", ""},
        {R"({"a":1e999,"b":2})", R"({"b":2})", "\"a\"", ""},
        {"{\"a\":\"\xff\\n\",\"b\":\"\\udc00\",\"c\":[1,{\"d\":-1e400}],\"e\":true}", R"({"e":true})",
         "\"a\"\"b\"\"c\"", ""},
        {R"({"a":[1},"b":{"c":[2}],"d":x,"e":3})", R"({"e":3})", "\"a\"\"b\"\"d\"", ""},
        {"{\"\xc3\":1,\"b\":2}", R"({"b":2})", "", ""},
        {R"({"a":1,"a":1e999})", R"({"a":1})", "\"a\"", ""},
        {"{}", "{}", "", ""},
        // The outline breaks: what stands whole before the break is kept.
        {R"({"a":1,"b":[2])", R"({"a":1,"b":[2]})", "", "at byte 14: the text ends before the closing brace"},
        {R"({"a":1,"b":true)", R"({"a":1,"b":true})", "", "at byte 15: the text ends before the closing brace"},
        {"{\"a\":1,\"b\":2\n", R"({"a":1,"b":2})", "", "at byte 13: the text ends before the closing brace"},
        // A number at the very end may be the first digits of a longer one.
        {R"({"a":1,"b":2)", R"({"a":1})", "", "at byte 7: the text ends inside the field \"b\""},
        {R"({"a":1,"b":"x)", R"({"a":1})", "", "at byte 7: the text ends inside the field \"b\""},
        {R"({"a":1,"b":[2,)", R"({"a":1})", "", "at byte 7: the text ends inside the field \"b\""},
        {R"({"a":1,"b")", R"({"a":1})", "", "at byte 7: the text ends inside the field \"b\""},
        {R"({"a":1,"b)", R"({"a":1})", "", "at byte 7: the text ends inside a name"},
        {R"({"a":1,"b":2,})", R"({"a":1,"b":2})", "", "at byte 13: no name"},
        {R"({"a":1,"b":2,)", R"({"a":1,"b":2})", "", "at byte 13: the text ends before the closing brace"},
        {R"({"a":1}{"a":2,"b":3})", R"({"a":1})", "", "at byte 7: text after the record"},
        {R"({"a":1,"a":2}x)", R"({"a":2})", "", "at byte 13: text after the record"},
        {R"({"a":1 "b":2})", R"({"a":1})", "", "at byte 7: no comma or closing brace"},
        {R"({"a":1,"b" 2,"c":3})", R"({"a":1})", "", "at byte 11: no colon"},
        {R"({"a":1,"b":,"c":3})", R"({"a":1})", "", "at byte 11: no value"},
        {R"({"a":1e999,"b":2,)", R"({"b":2})", "\"a\"", "at byte 17: the text ends before the closing brace"},
        {R"({"a":1)", "{}", "", "at byte 1: the text ends inside the field \"a\""},
        {R"({"a":[1,2)", "{}", "", "at byte 1: the text ends inside the field \"a\""},
        {R"({"a" 1})", "{}", "", "at byte 5: no colon"},
        {"{", "{}", "", "at byte 1: the text ends before the closing brace"},
        {"{}}", "{}", "", "at byte 2: text after the record"},
        // Not a record at all.
        {R"([1])", nullptr, "", ""},
        {R"("a":1})", nullptr, "", ""},
        {"12", nullptr, "", ""},
        {"", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<Json::Fields> read = Json::parseFields(c.text, &error);
        if (!c.kept) {
            EXPECT_FALSE(read.has_value());
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(Json::stringify(Value(read->record)), c.kept);
        std::string unread;
        for (const Json::Fields::Unread& u : read->unread) {
            unread += u.name;
            for (const char ch : u.reason) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << u.reason;
        }
        EXPECT_EQ(unread, c.unread);
        const std::string broken =
            read->broken ? "at byte " + std::to_string(read->broken->at) + ": " + read->broken->reason : "";
        EXPECT_EQ(broken, c.broken);
        EXPECT_TRUE(!*c.broken || !read->complete());
    }
}

TEST(Json, RepeatedNamesKeepTheLastValue) {
    const Value v = parsed(R"({"a":1,"b":2,"a":3})");
    ASSERT_EQ(v.asRecord()->size(), 2u);
    EXPECT_EQ(v.asRecord()->get("a"), Value(3));
}

// Records of few and of many fields (past the point where names are found
// through an index, and past its regrowths): a repeated name keeps its first
// place and takes the last value.
TEST(Json, RepeatedNamesInRecordsOfAnySize) {
    for (const int fields : {3, 15, 16, 17, 40, 1000}) {
        std::string text = "{";
        for (int i = 0; i < fields; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // Every name again, and the first once more at the end.
        for (int i = 0; i < fields; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(-i) + ",";
        text += "\"k0\":\"last\"}";
        const Value v = parsed(text);
        ASSERT_TRUE(v.isRecord()) << fields;
        const core::Record& r = *v.asRecord();
        ASSERT_EQ(r.size(), static_cast<std::size_t>(fields)) << fields;
        EXPECT_EQ(r.fields()[0].second, Value("last")) << fields;
        for (int i = 1; i < fields; ++i) {
            GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
            ASSERT_EQ(r.fields()[static_cast<std::size_t>(i)].first, "k" + std::to_string(i)) << fields;
            GRIDVALE_GCC_FALSE_ALARM_END
            ASSERT_EQ(r.fields()[static_cast<std::size_t>(i)].second, Value(-i)) << fields;
        }
        // Read field by field, in one pass and (past a value that cannot be
        // read) field after field: the same record, and every repeat named.
        const std::string broken = text.substr(0, text.size() - 1) + ",\"bad\":1e999}";
        for (const std::string& t : {text, broken}) {
            const std::optional<Json::Fields> read = Json::parseFields(t);
            ASSERT_TRUE(read.has_value()) << fields;
            EXPECT_EQ(Json::stringify(Value(read->record)), Json::stringify(v)) << fields;
            EXPECT_EQ(read->repeated.size(), static_cast<std::size_t>(fields) + 1) << fields;
        }
    }
}

// A record of many fields reads in time linear in its size: about as long
// as a list of the same names and values (its names found through an
// index), not as long as a search of every name before it (which at 20,000
// fields takes hundreds of times as long). The best of three reads of each,
// so a busy machine does not decide it.
TEST(Json, ARecordOfManyFieldsReadsAsFastAsAListOfThem) {
    constexpr int kFields = 20000;
    std::string record = "{", list = "[";
    for (int i = 0; i < kFields; ++i) {
        GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
        const std::string name = "\"" + std::to_string(i * 7919) + "\"", value = std::to_string(i);
        GRIDVALE_GCC_FALSE_ALARM_END
        record += (i ? "," : "") + name + ":" + value;
        list += (i ? "," : "") + name + "," + value;
    }
    record += "}";
    list += "]";
    auto bestOfThree = [](const std::string& t) {
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const std::optional<Value> v = Json::parse(t);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            EXPECT_TRUE(v.has_value());
        }
        return best;
    };
    const double ratio = bestOfThree(record) / bestOfThree(list);
    EXPECT_LT(ratio, 20.0) << "a record of " << kFields << " fields read " << ratio
                           << " times as slowly as a list of its names and values";
}

TEST(Json, TextIsWrittenInTheBytesTheLibraryPrints) {
    // Saved files written before must read the same and compare equal byte
    // for byte: every character of ASCII, escapes included, then the
    // numbers and nestings the save data holds.
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    nlohmann::ordered_json reference = {{"all", ascii}, {ascii, 1}};
    EXPECT_EQ(Json::stringify(Value(core::makeRecord({{"all", ascii}, {ascii, 1}}))),
              reference.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));

    // A character to escape, or one beyond ASCII, anywhere in a text.
    auto library = [](const std::string& text) {
        return nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    for (const std::string special : {"\"", "\\", "\n", "\x01", "\x1f", "\x7f", "\xc3\xa9", "\xff"})
        for (std::size_t at = 0; at < 26; ++at) {
            const std::string text = std::string(at, 'a') + special + std::string(at % 11, '~');
            EXPECT_EQ(Json::stringify(Value(text)), library(text)) << at;
        }

    struct Case {
        Value value;
        const char* text;
    };
    const Case cases[] = {
        {Value(0), "0"},
        {Value(-2147483647 - 1), "-2147483648"},
        {Value(2147483647), "2147483647"},
        {Value(0.1), "0.1"},
        {Value(-0.0), "-0.0"},
        {Value(1e21), "1e+21"},
        {Value(1e-7), "1e-07"},
        {Value(false), "false"},
        {Value(""), "\"\""},
        {Value("tab\there \"q\" \\ \x01\x1f"), R"("tab\there \"q\" \\ \u0001\u001f")"},
        {Value("é ü"), "\"é ü\""},
        {Value(core::makeList()), "[]"},
        {Value(core::makeRecord()), "{}"},
        {Value(core::makeList({core::makeList({core::makeRecord({{"a", core::makeList({Value()})}})})})),
         R"([[{"a":[null]}]])"},
        {Value(core::makeRecord({{"x\n", -1}, {"é", 2.5}})), R"({"x\n":-1,"é":2.5})"},
    };
    for (const Case& c : cases) EXPECT_EQ(Json::stringify(c.value), c.text) << c.text;
}
