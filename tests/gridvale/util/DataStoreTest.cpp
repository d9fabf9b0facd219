/*
 * Checks the profile store through its static functions: what a read or change answers, what the
 * running store then holds, and what reaches the save file. Most tests make a change and then
 * restart, which lets the store go and writes what is pending, so that the next access reads the
 * file anew. Others look at the file directly, to tell the value in memory from the one on disk.
 * Reads matter as much as writes here, because reading an absent key stores the default and so
 * changes the store.
 */
#include "gridvale/util/DataStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "StoreFixture.h"
#include "core/Json.h"
#include "platform/storage/SharedObject.h"

namespace gridvale::test {
namespace {

using core::Value;
using util::DataStore;

class DataStoreTest : public StoreTest {
protected:
    // The stored value as the next run reads it.
    Value storedAfterRestart(const std::string& key) {
        // The lookup goes to the raw data instead of through Get, which would store a default for
        // an absent key and hide that it was missing.
        restart();
        const Value* v = DataStore::get_i().so().data()->find(key);
        return v ? *v : Value("<absent>");
    }
    static std::string text(const Value& v) { return v.toString(); }
    // The save file's text as it stands.
    std::string fileText() const {
        std::ifstream in(storeFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The value under the key in the save file as it stands.
    Value readBack(const std::string& key) const {
        // Reads the file without reopening the store, so changes not yet written stay pending. A
        // missing key and a file that is no valid record give different markers.
        const std::optional<Value> v = core::Json::parse(fileText());
        return v && v->isRecord() ? v->asRecord()->get(key, Value("<absent>")) : Value("<unreadable>");
    }
};

TEST_F(DataStoreTest, ReadsStoreTheirDefaultOnce) {
    EXPECT_EQ(DataStore::Get("a", 5), Value(5));
    // The first read stored 5, so this default is ignored.
    EXPECT_EQ(DataStore::Get("a", 7), Value(5));
    EXPECT_EQ(storedAfterRestart("a"), Value(5));

    // A stored null counts as absent: the next read replaces it with its default.
    DataStore::Put("b", Value());
    EXPECT_EQ(DataStore::Get("b", 3), Value(3));
    EXPECT_EQ(storedAfterRestart("b"), Value(3));

    // Without a default argument an absent flag reads as true, and that is stored as well.
    EXPECT_TRUE(DataStore::grabBoolean("c"));
    EXPECT_EQ(storedAfterRestart("c"), Value(true));
    EXPECT_EQ(DataStore::find("d", "x"), Value("x"));
    EXPECT_EQ(DataStore::grabObject("d", "y"), Value("x"));
}

TEST_F(DataStoreTest, BooleansFromOtherKinds) {
    struct Case {
        Value stored;
        bool read;
    };
    // Numbers behave as if cut to an integer first: 0.7 becomes 0 and reads false, -2.5 becomes -2
    // and reads true. Text and lists read false, even the text "true".
    const Case cases[] = {{true, true}, {false, false}, {1, true},    {0, false},         {0.7, false},
                          {-2.5, true}, {"true", false}, {"1", false}, {core::makeList(), false}};
    for (const Case& c : cases) {
        DataStore::Put("flag", c.stored);
        // The default is true, so each false must come from the stored value and not from the
        // fallback.
        EXPECT_EQ(DataStore::grabBoolean("flag", true), c.read) << text(c.stored);
    }
}

TEST_F(DataStoreTest, TypedReadsOfAnotherKindGiveNothingAndChangeNothing) {
    DataStore::Put("stars", "abc");
    // The default is neither returned nor stored when the key holds another kind; otherwise a
    // mistaken read would wipe the player's value.
    EXPECT_EQ(DataStore::grabArray("stars", core::makeList({0})), nullptr);
    EXPECT_EQ(DataStore::grabDict("stars", core::makeRecord()), nullptr);
    EXPECT_FALSE(DataStore::boolInDict("stars", "x"));
    EXPECT_EQ(storedAfterRestart("stars"), Value("abc"));
}

TEST_F(DataStoreTest, ListOperations) {
    // Writing past the end fills the gap with nulls: index 3 of an absent list gives four entries.
    DataStore::PutIntoArrayAt("l", 3, 9);
    auto l = DataStore::grabArray("l", Value());
    ASSERT_EQ(l->size(), 4u);
    EXPECT_TRUE((*l)[0].isNull() && (*l)[1].isNull() && (*l)[2].isNull());
    EXPECT_EQ((*l)[3], Value(9));

    DataStore::Put("m", core::makeList({5}));
    // The amount comes before the index: 5 + 2 at index 0 gives 7.
    DataStore::AlterIntInArrayAt("m", 2, 0);
    EXPECT_EQ(text(DataStore::Get("m", Value())), "[7]");
    // Index 3 lies beyond the single entry, so the list is padded and the missing entry counts as
    // 0, giving 2. The null at index 1 is treated alike below and becomes -1.
    DataStore::AlterIntInArrayAt("m", 2, 3);
    EXPECT_EQ(text(storedAfterRestart("m")), "[7,null,null,2]");
    DataStore::AlterIntInArrayAt("m", -1, 1);
    EXPECT_EQ(text(DataStore::Get("m", Value())), "[7,-1,null,2]");

    // By default a value already in the list is not added again, and 4.0 counts as equal to 4.
    // Passing false allows the duplicate.
    DataStore::PutIntoArray("u", 4);
    DataStore::PutIntoArray("u", 4);
    DataStore::PutIntoArray("u", 4.0);
    EXPECT_EQ(text(DataStore::Get("u", Value())), "[4]");
    DataStore::PutIntoArray("u", 4, false);
    EXPECT_EQ(text(storedAfterRestart("u")), "[4,4]");

    // A value of another kind is replaced by a new list.
    DataStore::Put("s", "text");
    DataStore::PutIntoArrayAt("s", 1, true);
    EXPECT_EQ(text(storedAfterRestart("s")), "[null,true]");
    DataStore::Put("f", core::makeList({1.5, "x"}));
    // Fractions are kept, 1.5 + 1 = 2.5, while an entry that is no number counts as 0, so "x"
    // becomes 1.
    DataStore::AlterIntInArrayAt("f", 1, 0);
    DataStore::AlterIntInArrayAt("f", 1, 1);
    EXPECT_EQ(text(DataStore::Get("f", Value())), "[2.5,1]");
}

TEST_F(DataStoreTest, ListIndicesOutsideTheListRangeAreRefused) {
    DataStore::Put("l", core::makeList({1}));
    logLines.clear();
    EXPECT_FALSE(DataStore::PutIntoArrayAt("l", -1, 5));
    // The limit itself is already out of range. Each refusal logs one line and leaves the list as
    // it was, without padding.
    EXPECT_FALSE(DataStore::AlterIntInArrayAt("l", 1, DataStore::kMaxListIndex));
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_EQ(text(storedAfterRestart("l")), "[1]");
}

TEST_F(DataStoreTest, AlteredIntsNeverOverflow) {
    DataStore::Put("l", core::makeList({2147483647}));
    // One above the largest 32-bit integer goes on as a floating-point number instead of wrapping
    // to a negative one.
    DataStore::AlterIntInArrayAt("l", 1, 0);
    EXPECT_EQ(DataStore::grabArray("l", Value())->at(0).asFloat(), 2147483648.0);
}

TEST_F(DataStoreTest, DictionaryOperations) {
    DataStore::putTrueBoolIntoDict("achs", "complv_1");
    EXPECT_TRUE(DataStore::boolInDict("achs", "complv_1"));
    EXPECT_FALSE(DataStore::boolInDict("achs", "tut_1"));
    EXPECT_FALSE(DataStore::boolInDict("none", "x"));
    // Even this yes-or-no question stores something: null under the key that was asked for.
    EXPECT_TRUE(storedAfterRestart("none").isNull());  // the absent key is stored as empty
    EXPECT_TRUE(DataStore::boolInDict("achs", "complv_1"));

    // Names are used in their text form.
    DataStore::putTrueBoolIntoDict("d", 5.0);
    EXPECT_TRUE(DataStore::boolInDict("d", "5"));
    EXPECT_TRUE(DataStore::boolInDict("d", 5));

    DataStore::PutIntoDict("p", "k", 2);
    // The last argument says whether an existing entry may be replaced: with false the 2 stays,
    // with true it becomes 1.
    DataStore::PutIntoDict("p", "k", 1, false);
    EXPECT_EQ(DataStore::grabDict("p", Value())->get("k"), Value(2));
    DataStore::PutIntoDict("p", "k", 1, true);
    EXPECT_EQ(DataStore::grabDict("p", Value())->get("k"), Value(1));
    DataStore::PutIntoDict("p", "off", false);
    // The entry's value decides, not its mere presence.
    EXPECT_FALSE(DataStore::boolInDict("p", "off"));

    // Another kind under the key becomes a new dictionary.
    DataStore::Put("q", core::makeList({1}));
    DataStore::putTrueBoolIntoDict("q", "a");
    EXPECT_EQ(text(storedAfterRestart("q")), "{ a : true }");
}

TEST_F(DataStoreTest, FullyClearEmptiesTheStoreOnDiskToo) {
    DataStore::Put("a", 1);
    DataStore::Put("unfings", "{}");
    DataStore::fullyClear();
    EXPECT_EQ(DataStore::Get("a", 2), Value(2));
    restart();
    EXPECT_EQ(DataStore::Get("unfings", ""), Value(""));
    // The 2 was stored as a default after the clearing, so it survives the restart and wins over
    // the 3.
    EXPECT_EQ(DataStore::Get("a", 3), Value(2));
}

TEST_F(DataStoreTest, OpeningTracesTheContents) {
    DataStore::Put("a", 1);
    DataStore::Put("l", core::makeList({1, Value()}));
    restart();
    // Cleared after the restart, so the five lines counted come from the opening in get_i: the
    // size, the two dump marks and one line for each of the two keys.
    traceLines.clear();
    DataStore::get_i();
    ASSERT_EQ(traceLines.size(), 5u);
    EXPECT_NE(traceLines[0].find("SO SIZE"), std::string::npos);
    EXPECT_NE(traceLines[1].find("-------COMMENCING DUMP-------"), std::string::npos);
    EXPECT_NE(traceLines[2].find("a - 1"), std::string::npos);
    EXPECT_NE(traceLines[3].find("l - [1,null]"), std::string::npos);
    EXPECT_NE(traceLines[4].find("-------END DUMP-------"), std::string::npos);
}

TEST_F(DataStoreTest, WritesAnswerWhetherTheyReachedTheDisk) {
    EXPECT_TRUE(DataStore::Put("a", 1));
    EXPECT_TRUE(DataStore::flushAndWait());
    {
        // The limit holds only within this block, so the writes after it can succeed again.
        FileSizeLimit noRoom;
        EXPECT_TRUE(DataStore::Put("a", 2));  // not known before the write
        EXPECT_FALSE(DataStore::flushAndWait());
        // By now the failed write is known, so a further change answers false, although the first
        // change under the same limit still answered true.
        EXPECT_FALSE(DataStore::PutIntoArrayAt("l", 0, 1));
    }
    EXPECT_TRUE(logged("Cannot save"));
    EXPECT_EQ(DataStore::Get("a", 0), Value(2));  // the run goes on with the value
    EXPECT_EQ(readBack("a"), Value(1));           // the disk never saw the failed one
    // Nothing is put again before this: the flush itself retries the changes that could not be
    // written.
    EXPECT_TRUE(DataStore::flushAndWait());
    EXPECT_TRUE(DataStore::Put("a", 3));
    EXPECT_EQ(storedAfterRestart("a"), Value(3));
}

// A write changes the store in memory; the step's end (or a wait for the
// disk) writes every change of the step at once, in the order of the keys.
TEST_F(DataStoreTest, ChangesReachTheDiskAtTheEndOfTheStep) {
    DataStore::Put("a", 1);
    DataStore::PutIntoArrayAt("l", 1, true);
    // A read that stores its default is a change like any other and reaches the file with the
    // rest.
    DataStore::Get("b", "x");
    EXPECT_FALSE(std::filesystem::exists(storeFile)) << "a write went to the disk before the step ended";
    // Posting only hands the changes over; the wait is needed before the file may be read.
    platform::SharedObject::postAllChanged();
    ASSERT_TRUE(platform::SharedObject::waitAllWritten());
    EXPECT_EQ(text(readBack("l")), "[null,true]");
    EXPECT_EQ(fileText(), R"({"a":1,"l":[null,true],"b":"x"})");

    DataStore::Put("a", 2);
    ASSERT_TRUE(DataStore::flushAndWait());
    // A replaced value keeps its key's place; keys stand in the order in which they were first
    // stored.
    EXPECT_EQ(fileText(), R"({"a":2,"l":[null,true],"b":"x"})");
    // What the last step changed is written when the store is let go, as
    // at the program's end.
    DataStore::Put("c", 3.5);
    restart();
    EXPECT_EQ(fileText(), R"({"a":2,"l":[null,true],"b":"x","c":3.5})");
}

TEST_F(DataStoreTest, ADamagedFileGivesDefaultsAndIsKeptAside) {
    DataStore::Put("stock", core::makeList({2, 2, 2, 2}));
    // The store has to be let go before the file is spoiled, so that the next read opens the
    // damaged text and not a copy in memory.
    restart();
    {
        std::ofstream out(storeFile, std::ios::trunc);
        // JSON cut off in the middle of a list, as a torn write would leave it.
        out << R"({"stock":[2,2,)";
    }
    logLines.clear();
    EXPECT_EQ(text(DataStore::Get("stock", core::makeList({2, 2, 2, 2}))), "[2,2,2,2]");
    EXPECT_EQ(DataStore::Get("lastbgm", 0), Value(0));
    EXPECT_TRUE(logged("The save file " + storeFile + " is damaged"));
    // The path is set only when a file was put aside, so the damaged contents are kept and not
    // overwritten by the defaults.
    EXPECT_TRUE(DataStore::get_i().so().setAsidePath().has_value());
}

}  // namespace
}  // namespace gridvale::test
