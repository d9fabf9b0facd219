#include "platform/storage/SharedObject.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include <filesystem>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

#include "core/Json.h"
#include "gridvale/util/StoreFixture.h"
#include "platform/app/HelperThread.h"
#include "platform/storage/Folder.h"
#include "platform/storage/RegularFile.h"

namespace {

using platform::SharedObject;
namespace fs = std::filesystem;

class SharedObjectTest : public gridvale::test::StoreTest {
protected:
    std::unique_ptr<SharedObject> open() { return SharedObject::getLocal("gvy1.0.0", storeDir); }
    // Opens the object on a folder that holds only a file of these bytes,
    // with the log emptied.
    std::unique_ptr<SharedObject> openOn(const std::string& content) {
        fs::remove_all(storeDir);
        write(storeFile, content);
        logLines.clear();
        return open();
    }

    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The names, after the save file's, of files beside it that begin like
    // its temporary files.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        const std::string base = fs::path(storeFile).filename().string() + ".tmp";
        for (const auto& e : fs::directory_iterator(storeDir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(base, 0) == 0) out.push_back(name.substr(base.size() - 4));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(storeDir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }
};

TEST_F(SharedObjectTest, EveryValueKindSurvivesARestart) {
    std::string unfings = "{\"lv\":12,\"units\":[";
    for (int i = 0; i < 3000; ++i) unfings += "{\"kind\":" + std::to_string(i % 90) + ",\"id\":\"u" + std::to_string(i) + "\"},";
    unfings += "{}]}";
    {
        auto so = open();
        EXPECT_FALSE(so->setAsidePath());
        auto& d = *so->data();
        d.set("empty", core::Value());
        d.set("flag", false);
        d.set("count", 2147483647);
        d.set("fraction", 3.45);
        d.set("whole", 5.0);
        d.set("text", "");
        d.set("stars", core::makeList({6, core::Value(), 0, core::Value()}));
        d.set("achs", core::makeRecord({{"complv_1", true}, {"tut_1", false}}));
        d.set("unfings", unfings);
        EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        EXPECT_EQ(so->size(), slurp(storeFile).size());
    }
    auto so = open();
    const core::Record& d = *so->data();
    ASSERT_EQ(d.size(), 9u);
    EXPECT_TRUE(d.has("empty") && d.find("empty")->isNull());
    EXPECT_TRUE(d.find("flag")->isBool());
    EXPECT_EQ(d.find("count")->asInt(), 2147483647);
    EXPECT_TRUE(d.find("fraction")->isFloat());
    EXPECT_EQ(d.find("fraction")->asFloat(), 3.45);
    EXPECT_TRUE(d.find("whole")->isFloat());
    EXPECT_TRUE(d.find("text")->isText());
    const core::List& stars = *d.find("stars")->asList();
    ASSERT_EQ(stars.size(), 4u);
    EXPECT_EQ(stars[0], core::Value(6));
    EXPECT_TRUE(stars[1].isNull());
    EXPECT_TRUE(stars[3].isNull());
    const core::Record& achs = *d.find("achs")->asRecord();
    EXPECT_EQ(achs.get("complv_1"), core::Value(true));
    EXPECT_EQ(achs.get("tut_1"), core::Value(false));
    EXPECT_EQ(d.find("unfings")->asText(), unfings);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SharedObjectTest, DamagedFilesGiveAnEmptyObjectAndAreKeptAside) {
    struct Case {
        const char* what;
        std::string content;
    };
    const std::string good = R"({"stars":[6,6,0],"stock":[2,2,2,2]})";
    const Case cases[] = {
        {"cut inside its first field", good.substr(0, 12)},
        {"empty", ""},
        {"not JSON", "PK\x03\x04 this is a zip"},
        {"a list, not a record", "[1,2,3]"},
        {"a number", "12"},
        {"text", "\"stars\""},
        {"a comma before any field", R"({,"stars":[6]})"},
        {"a value missing", R"({"stars":,"stock":[2,2,2,2]})"},
        {"an empty record and more", "{}" + good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto so = openOn(c.content);
        EXPECT_TRUE(so->data()->empty());
        ASSERT_TRUE(so->setAsidePath());
        const std::vector<fs::path> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].string(), *so->setAsidePath());
        EXPECT_EQ(slurp(aside[0].string()), c.content);  // kept as it was
        EXPECT_FALSE(fs::exists(storeFile));
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(storeFile), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(*so->setAsidePath()), std::string::npos) << logLines[0];
        // The next write makes a fresh file and leaves the damaged one alone.
        so->data()->set("stock", core::makeList({2, 2, 2, 2}));
        EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        EXPECT_EQ(slurp(aside[0].string()), c.content);
        EXPECT_EQ(open()->data()->get("stock").asList()->size(), 4u);
    }
}

// A record whose fields are all good but one: the one is left out (it takes
// its default), named on a log line of its own, every other field is kept,
// and the file's bytes are copied aside; the file stays as it was until the
// next write puts the fields read in its place, which the next start reads
// without a word.
TEST_F(SharedObjectTest, AValueThatCannotBeReadIsLeftOutAndTheRestIsKept) {
    struct Case {
        const char* what;
        std::string field;  // as it stands in the file
        const char* named;  // in its log line
    };
    const std::string deep(core::Json::kMaxDepth, '['), deepEnd(core::Json::kMaxDepth, ']');
    const Case cases[] = {
        {"a number too large", R"("topscores":1e999)", "\"topscores\""},
        {"a number too small, in a list", R"("topscores":[900,-1e999])", "\"topscores\""},
        {"invalid UTF-8", "\"ds_ver\":\"1.1\xc3\x28\"", "\"ds_ver\""},
        {"invalid UTF-8 in a record", "\"achs\":{\"complv_1\":\"\xff\"}", "\"achs\""},
        {"a lone surrogate", R"("ds_ver":"\ud800")", "\"ds_ver\""},
        {"nesting far deeper than the reader allows", "\"achs\":" + std::string(5000, '[') + std::string(5000, ']'),
         "\"achs\""},
        // The record itself is one level: its value may hold one less.
        {"nesting one level deeper than the reader allows", "\"achs\":" + deep + deepEnd, "\"achs\""},
        {"a word that is no value", R"("lastbgm":tru)", "\"lastbgm\""},
        {"a bracket that closes the wrong way", R"("tutsdone":[1,1})", "\"tutsdone\""},
        {"a name that cannot be read", "\"lastbgm\xff\":2", "at byte 36"},
    };
    const std::string head = R"({"stars":[6,4,0], "stock":[3,1,0,5],)", tail = R"(,"num_merges":120})";
    for (const bool first : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (first ? ", the first field" : ""));
            const std::string content = first ? "{" + c.field + "," + head.substr(1) + tail.substr(1)
                                              : head + c.field + tail;
            auto so = openOn(content);
            const core::Record& d = *so->data();
            ASSERT_EQ(d.size(), 3u) << core::Json::stringify(core::Value(so->data()));
            EXPECT_EQ(core::Json::stringify(d.get("stars")), "[6,4,0]");
            EXPECT_EQ(core::Json::stringify(d.get("stock")), "[3,1,0,5]");
            EXPECT_EQ(d.get("num_merges"), core::Value(120));
            ASSERT_EQ(logLines.size(), 2u);
            if (!first) {
                EXPECT_NE(logLines[0].find(c.named), std::string::npos) << logLines[0];
            }
            EXPECT_NE(logLines[0].find(storeFile), std::string::npos) << logLines[0];
            ASSERT_TRUE(so->setAsidePath());
            EXPECT_NE(logLines[1].find(*so->setAsidePath()), std::string::npos) << logLines[1];
            const std::vector<fs::path> aside = asideFiles();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(aside[0].string(), *so->setAsidePath());
            EXPECT_EQ(slurp(aside[0].string()), content);
            // Until the next write the file is as it was; then it holds what
            // was read.
            EXPECT_EQ(slurp(storeFile), content);
            EXPECT_TRUE(so->changed());
            SharedObject::postAllChanged();
            EXPECT_EQ(so->wait(), SharedObject::FlushStatus::FLUSHED);
            so.reset();
            EXPECT_EQ(slurp(storeFile), R"({"stars":[6,4,0],"stock":[3,1,0,5],"num_merges":120})");
            EXPECT_EQ(slurp(aside[0].string()), content);
            logLines.clear();
            auto next = open();
            EXPECT_FALSE(next->setAsidePath());
            EXPECT_EQ(next->data()->size(), 3u);
            EXPECT_TRUE(logLines.empty()) << logLines[0];
        }
    }
}

// A record whose outline breaks after whole fields (the file cut short, its
// closing brace missing, a trailing comma, a second record after the first,
// a comma missing): every whole field before the break is kept, the break is
// named on one line, the file is copied aside once, and the next write puts
// the fields read in its place, which the next start reads without a word.
TEST_F(SharedObjectTest, AnOutlineThatBreaksKeepsEveryWholeFieldBeforeIt) {
    struct Case {
        const char* what;
        std::string content;
        const char* kept;   // the record read, as JSON text
        const char* named;  // in the line that names the break
    };
    const std::string good = R"({"stars":[6,4,0],"stock":[3,1,0,5],"achs":{"complv_1":true}})";
    const char* all = R"({"stars":[6,4,0],"stock":[3,1,0,5],"achs":{"complv_1":true}})";
    const Case cases[] = {
        {"the closing brace missing", good.substr(0, good.size() - 1), all, "at byte 59 (the text ends before"},
        {"cut inside a list", good.substr(0, good.size() - 1) + R"(,"tutsdone":[1,)", all,
         R"(at byte 60 (the text ends inside the field "tutsdone")"},
        {"cut in the middle", good.substr(0, 30), R"({"stars":[6,4,0]})",
         R"(at byte 17 (the text ends inside the field "stock")"},
        {"cut after the last number, which may be longer", good.substr(0, good.size() - 1) + R"(,"num_merges":12)",
         all, R"(at byte 60 (the text ends inside the field "num_merges")"},
        {"a trailing comma", good.substr(0, good.size() - 1) + ",}", all, "at byte 60 (no name)"},
        {"a second record after the first", good + R"({"stars":[1],"lastbgm":1})", all,
         "at byte 60 (text after the record)"},
        {"a comma missing", good.substr(0, good.size() - 1) + R"( "lastbgm":1})", all,
         "at byte 60 (no comma or closing brace)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto so = openOn(c.content);
        EXPECT_EQ(core::Json::stringify(core::Value(so->data())), c.kept);
        ASSERT_EQ(logLines.size(), 2u);
        EXPECT_NE(logLines[0].find(storeFile + " breaks off " + c.named), std::string::npos) << logLines[0];
        ASSERT_TRUE(so->setAsidePath());
        EXPECT_NE(logLines[1].find(*so->setAsidePath()), std::string::npos) << logLines[1];
        const std::vector<fs::path> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0].string()), c.content);
        EXPECT_EQ(slurp(storeFile), c.content);
        SharedObject::postAllChanged();
        EXPECT_EQ(so->wait(), SharedObject::FlushStatus::FLUSHED);
        so.reset();
        EXPECT_EQ(slurp(storeFile), c.kept);
        logLines.clear();
        auto next = open();
        EXPECT_FALSE(next->setAsidePath());
        EXPECT_EQ(core::Json::stringify(core::Value(next->data())), c.kept);
        EXPECT_TRUE(logLines.empty()) << logLines[0];
        EXPECT_EQ(asideFiles().size(), 1u);
    }
}

// A name given twice, at the top or inside a value: the last value that
// can be read is kept (an unreadable one counts as absent), each repeat is
// named on a line of its own, and the file is copied aside.
TEST_F(SharedObjectTest, ANameGivenTwiceKeepsItsLastReadableValueAndIsNamed) {
    const std::string content = R"({"stars":[1],"achs":{"complv_1":true,"complv_1":false},"stars":[6,4],)"
                                R"("units":[{"id":"a","id":"b"}],"lastbgm":2,"lastbgm":1e999})";
    write(storeFile, content);
    auto so = open();
    const core::Record& d = *so->data();
    EXPECT_EQ(core::Json::stringify(core::Value(so->data())),
              R"({"stars":[6,4],"achs":{"complv_1":false},"units":[{"id":"b"}],"lastbgm":2})");
    ASSERT_EQ(logLines.size(), 5u);
    EXPECT_NE(logLines[0].find("\"lastbgm\" that cannot be read"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[1].find("the field \"achs\".\"complv_1\" more than once"), std::string::npos) << logLines[1];
    EXPECT_NE(logLines[2].find("the field \"stars\" more than once"), std::string::npos) << logLines[2];
    EXPECT_NE(logLines[3].find("the field \"units\"[0].\"id\" more than once"), std::string::npos) << logLines[3];
    ASSERT_TRUE(so->setAsidePath());
    EXPECT_EQ(slurp(*so->setAsidePath()), content);
    EXPECT_EQ(d.get("lastbgm"), core::Value(2));
}

// When no copy of a file read in part can be kept, the file is never
// overwritten: the run keeps what it read, and its changes, in memory only.
TEST_F(SharedObjectTest, AFileReadInPartThatCannotBeCopiedIsNeverOverwritten) {
    const std::string content = R"({"stars":[6,4],"lastbgm":1e999})";
    write(storeFile, content);
    std::unique_ptr<SharedObject> so;
    {
        gridvale::test::FileSizeLimit noRoom;
        so = open();
    }
    EXPECT_EQ(core::Json::stringify(core::Value(so->data())), R"({"stars":[6,4]})");
    EXPECT_FALSE(so->setAsidePath());
    EXPECT_TRUE(asideFiles().empty());
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("in memory only"), std::string::npos) << logLines.back();
    so->data()->set("lastbgm", 2);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::MEMORY_ONLY);
    so.reset();
    EXPECT_EQ(slurp(storeFile), content);
}

// The files of the fuzz targets, kept in memory: read, set aside (whole or in
// part) and written as on the disk, and nothing reaches the disk.
TEST_F(SharedObjectTest, FilesKeptInMemoryAreReadAndWrittenAsOnTheDisk) {
    SharedObject::MemoryFiles files;
    SharedObject::keepFilesIn(&files);
    files[storeFile] = R"({"stars":[6,4],"lastbgm":1e999})";
    auto so = open();
    EXPECT_EQ(core::Json::stringify(core::Value(so->data())), R"({"stars":[6,4]})");
    ASSERT_TRUE(so->setAsidePath());
    EXPECT_EQ(files.at(*so->setAsidePath()), R"({"stars":[6,4],"lastbgm":1e999})");
    so->data()->set("lastbgm", 2);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(files.at(storeFile), R"({"stars":[6,4],"lastbgm":2})");
    so.reset();
    EXPECT_EQ(open()->data()->get("lastbgm"), core::Value(2));
    files[storeFile] = "[1]";
    so = open();
    EXPECT_TRUE(so->data()->empty());
    ASSERT_TRUE(so->setAsidePath());
    EXPECT_EQ(files.count(storeFile), 0u);
    EXPECT_EQ(files.at(*so->setAsidePath()), "[1]");
    so.reset();
    SharedObject::keepFilesIn(nullptr);
    EXPECT_FALSE(fs::exists(storeDir));
}

TEST_F(SharedObjectTest, SecondDamagedFileOfTheSameSecondGetsItsOwnName) {
    write(storeFile, "garbage 1");
    auto first = open();
    write(storeFile, "garbage 2");
    auto second = open();
    ASSERT_TRUE(first->setAsidePath() && second->setAsidePath());
    EXPECT_NE(*first->setAsidePath(), *second->setAsidePath());
    EXPECT_EQ(slurp(*first->setAsidePath()), "garbage 1");
    EXPECT_EQ(slurp(*second->setAsidePath()), "garbage 2");
}

// A wholly damaged file on a file system that refuses renameat2's
// RENAME_NOREPLACE (NFS, ecryptfs, some FUSE homes), and links as well: it
// is still moved aside, under a name no other copy has (two damaged files
// of one second never share one, and an earlier copy under the name of this
// second or the next two is left as it is), its own name is left free, and
// the next save is written there and read at the next start.
TEST_F(SharedObjectTest, ADamagedFileIsSetAsideWhereTheFileSystemRefusesTheFlagOrLinks) {
    struct Case {
        const char* what;
        SharedObject::MoveCalls calls;
    };
    const auto flagInvalid = [](int, const char*, const char*) {
        errno = EINVAL;
        return -1;
    };
    const auto flagUnknown = [](int, const char*, const char*) {
        errno = ENOSYS;
        return -1;
    };
    const auto link = [](int folder, const char* from, const char* to) { return ::linkat(folder, from, folder, to, 0); };
    const Case cases[] = {
        {"the flag refused as invalid", {flagInvalid, link}},
        {"the flag refused as unknown", {flagUnknown, link}},
        {"the flag and links refused as not permitted",
         {flagInvalid,
          [](int, const char*, const char*) {
              errno = EPERM;
              return -1;
          }}},
        {"the flag and links refused as not supported",
         {flagUnknown,
          [](int, const char*, const char*) {
              errno = EOPNOTSUPP;
              return -1;
          }}},
    };
    struct SystemCallsAgain {
        ~SystemCallsAgain() { SharedObject::moveAsideWith(nullptr); }
    } again;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(storeDir);
        // Copies kept by earlier starts under the names the next seconds'
        // copies would take first.
        fs::create_directories(storeDir);
        std::vector<std::string> earlier;
        const std::time_t now = std::time(nullptr);
        for (std::time_t t = now; t <= now + 2; ++t) {
            std::tm tm{};
            localtime_r(&t, &tm);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
            earlier.push_back(storeFile + ".damaged-" + stamp);
            write(earlier.back(), "an earlier copy");
        }
        SharedObject::moveAsideWith(&c.calls);
        std::vector<std::string> aside;
        for (const std::string garbage : {"garbage 1", "garbage 2"}) {
            write(storeFile, garbage);
            auto so = open();
            ASSERT_TRUE(so->setAsidePath());
            aside.push_back(*so->setAsidePath());
            EXPECT_FALSE(fs::exists(storeFile));
            EXPECT_EQ(slurp(aside.back()), garbage);
            so->data()->set("lastbgm", 2);
            EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        }
        SharedObject::moveAsideWith(nullptr);
        EXPECT_NE(aside[0], aside[1]);
        EXPECT_EQ(slurp(aside[0]), "garbage 1");
        EXPECT_EQ(slurp(aside[1]), "garbage 2");
        for (const std::string& e : earlier) EXPECT_EQ(slurp(e), "an earlier copy") << e;
        EXPECT_EQ(asideFiles().size(), 2u + earlier.size());
        auto next = open();
        EXPECT_FALSE(next->setAsidePath());
        EXPECT_EQ(next->data()->get("lastbgm"), core::Value(2));
    }
}

TEST_F(SharedObjectTest, AFailedWriteIsReportedAndKeepsThePreviousFile) {
    auto so = open();
    so->data()->set("lastbgm", 1);
    ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    const std::string before = slurp(storeFile);

    so->data()->set("lastbgm", 2);
    logLines.clear();
    {
        gridvale::test::FileSizeLimit noRoom;
        EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FAILED);
        EXPECT_TRUE(so->lastWriteFailed());
    }
    EXPECT_EQ(slurp(storeFile), before);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Cannot save " + storeFile), std::string::npos) << logLines[0];
    EXPECT_EQ(temporaries(), std::vector<std::string>{}) << "the failed write left its temporary file";
    // The change stays in memory and reaches the disk with the next flush.
    EXPECT_EQ(so->data()->get("lastbgm"), core::Value(2));
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_FALSE(so->lastWriteFailed());
    EXPECT_EQ(open()->data()->get("lastbgm"), core::Value(2));
}

// Whatever lies in the folder under a name like the temporary file's (a
// folder, a file), saving goes on; the temporary files a killed run left
// are deleted at the next opening, and nothing else is.
TEST_F(SharedObjectTest, TemporaryFilesNeverCollideAndStaleOnesAreCleared) {
    fs::create_directories(storeFile + ".tmp/x");
    write(storeFile + ".tmp-Ab12Cd", "{\"half\":");
    write(storeFile + ".tmpfile", "not ours");
    write(storeDir + "other.json.tmp-Ab12Cd", "not ours");
    auto so = open();
    EXPECT_FALSE(fs::exists(storeFile + ".tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(storeFile + ".tmpfile"));
    EXPECT_TRUE(fs::exists(storeDir + "other.json.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::is_directory(storeFile + ".tmp"));
    logLines.clear();
    for (int n = 1; n <= 3; ++n) {
        so->data()->set("lastbgm", n);
        ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED) << (logLines.empty() ? "" : logLines[0]);
        EXPECT_EQ(open()->data()->get("lastbgm"), core::Value(n));
    }
    EXPECT_TRUE(logLines.empty()) << logLines[0];
    EXPECT_EQ(temporaries(), (std::vector<std::string>{".tmp", ".tmpfile"}));
}

// Something other than a regular file in the save file's place (a FIFO
// would block a plain open until a writer came) is set aside at once with a
// log line, and the object opens empty.
TEST_F(SharedObjectTest, AFifoInTheFilesPlaceIsRefusedWithoutBlocking) {
    fs::create_directories(storeDir);
    ASSERT_EQ(::mkfifo(storeFile.c_str(), 0600), 0);
    logLines.clear();
    auto opening = std::async(std::launch::async, [this] { return open(); });
    if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the blocked open go on, so that the test ends.
        const int fd = ::open(storeFile.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        FAIL() << "opening blocked on the FIFO";
    }
    auto so = opening.get();
    EXPECT_TRUE(so->data()->empty());
    EXPECT_TRUE(logged("not a regular file")) << (logLines.empty() ? "no log line" : logLines[0]);
    so->data()->set("a", 1);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(open()->data()->get("a"), core::Value(1));
}

// Changes marked during a step are written by the step's end and not
// before; the object's end writes what is still marked.
TEST_F(SharedObjectTest, MarkedChangesAreWrittenAtTheEndOfTheStep) {
    auto so = open();
    so->data()->set("a", 1);
    so->markChanged();
    EXPECT_FALSE(fs::exists(storeFile)) << "a change was written before the step ended";
    SharedObject::postAllChanged();
    EXPECT_FALSE(so->changed());
    ASSERT_TRUE(SharedObject::waitAllWritten());
    EXPECT_EQ(slurp(storeFile), R"({"a":1})");

    // Unmarked changes wait for a flush.
    so->data()->set("a", 2);
    SharedObject::postAllChanged();
    ASSERT_TRUE(SharedObject::waitAllWritten());
    EXPECT_EQ(slurp(storeFile), R"({"a":1})");

    // Many steps posted without waiting: the file ends with the last.
    for (int n = 3; n < 200; ++n) {
        so->data()->set("a", n);
        so->markChanged();
        SharedObject::postAllChanged();
    }
    ASSERT_EQ(so->wait(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(slurp(storeFile), R"({"a":199})");

    so->data()->set("b", true);
    so->markChanged();
    so.reset();
    EXPECT_EQ(slurp(storeFile), R"({"a":199,"b":true})");
}
// The text the writer keeps of each field is sorted out when a field
// changes kind or goes: with many fields, that must cost what one pass over
// them costs, as a change of a plain value does, and not a look-up of every
// kept text in the record (with 20 000 keys, such a write held the frame
// for minutes).
TEST_F(SharedObjectTest, AFieldThatChangesKindAmongManyIsWrittenInTimeLinearInTheirCount) {
    auto so = open();
    const core::RecordPtr& d = so->data();
    constexpr int kFields = 2000;
    for (int i = 0; i < kFields; ++i) d->set("key" + std::to_string(i), i);
    ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    // The main thread's part of a write (the text made and handed over),
    // the shortest of three.
    auto posting = [&](const std::function<void(int)>& change) {
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            change(round);
            const auto began = std::chrono::steady_clock::now();
            EXPECT_EQ(so->post(), SharedObject::FlushStatus::FLUSHED);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
            EXPECT_EQ(so->wait(), SharedObject::FlushStatus::FLUSHED);
        }
        return best;
    };
    const double plainValue = posting([&](int round) { d->set("key7", -round - 1); });
    const double kindChanged = posting([&](int round) {
        d->set("key7", round);  // plain again, and its text kept
        EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        d->set("key7", core::makeList({round}));
    });
    const double fieldGone = posting([&](int round) { d->remove("key" + std::to_string(100 + round)); });
    EXPECT_LT(kindChanged, 10 * plainValue + 0.05) << "a plain value changed in " << plainValue << " s";
    EXPECT_LT(fieldGone, 10 * plainValue + 0.05) << "a plain value changed in " << plainValue << " s";
    EXPECT_EQ(slurp(storeFile), core::Json::stringify(core::Value(d)));
}

TEST_F(SharedObjectTest, ClearDeletesTheFile) {
    auto so = open();
    EXPECT_TRUE(fs::is_directory(storeDir));
    so->data()->set("a", 1);
    so->flush();
    so->clear();
    EXPECT_TRUE(so->data()->empty());
    EXPECT_FALSE(fs::exists(storeFile));
    so->data()->set("a", 2);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(open()->data()->get("a"), core::Value(2));
}

// The object works through its folder's descriptor. A folder moved while the
// game runs is followed: the saves go to it under its new name, and a folder
// made since at the old name (another copy's) is never touched. One deleted
// is said once and never made again: the run keeps its changes in memory.
TEST_F(SharedObjectTest, AFolderMovedWhileItIsOpenIsFollowedAndOneDeletedKeepsTheRunInMemory) {
    auto so = open();
    so->data()->set("a", 1);
    ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    const std::string moved = root + "/moved/";
    fs::rename(storeDir, moved);
    const std::string another = R"({"another copy's":true})";
    write(storeFile, another);
    so->data()->set("a", 2);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(slurp(moved + "gvy1.0.0.json"), R"({"a":2})");
    EXPECT_EQ(slurp(storeFile), another);

    fs::remove_all(moved);
    logLines.clear();
    for (int a = 3; a <= 4; ++a) {
        so->data()->set("a", a);
        so->markChanged();
        SharedObject::postAllChanged();
        EXPECT_TRUE(SharedObject::waitAllWritten());
    }
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::MEMORY_ONLY);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("The save folder " + storeDir + " was deleted"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("in memory only"), std::string::npos) << logLines[0];
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_EQ(so->data()->get("a"), core::Value(4));
    EXPECT_EQ(slurp(storeFile), another);
}

// A folder path of exactly `length` bytes under `root`, ending in '/', of
// names of at most 200 letters.
std::string folderPathOfLength(const std::string& root, std::size_t length) {
    std::string dir = root;
    for (char letter = 'a';; ++letter) {
        const std::size_t left = length - dir.size();
        if (left <= 202) return dir + "/" + std::string(left - 2, letter) + "/";
        dir += "/" + std::string(200, letter);
    }
}

// A data folder whose path is longer than the system takes whole (a long
// HOME): the file is read and written through the folder's descriptor,
// whatever the length, where the temporary file's name or the file's own
// once passed PATH_MAX (the save failed, or the file was called damaged). A
// name on the path longer than any the system allows is named as such,
// never as damaged, and the run keeps its data in memory.
TEST_F(SharedObjectTest, AFolderOfAnyPathLengthIsReadAndWritten) {
    struct Case {
        const char* what;
        std::size_t length;
    };
    const Case cases[] = {
        {"the temporary file's path too long", PATH_MAX - 21},
        {"the file's path too long", PATH_MAX - 6},
        {"the folder's path twice too long", 2 * PATH_MAX},
    };
    const std::string profile = R"({"stars":[6,4],"lastbgm":1})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = folderPathOfLength(root, c.length);
        const std::string file = "gvy1.0.0.json";
        const int folder = platform::openFolder(dir);
        ASSERT_GE(folder, 0) << std::strerror(errno);
        const auto onDisk = [&] {
            std::string text, failure;
            EXPECT_EQ(platform::readRegularFileAt(folder, file, 1 << 20, text, failure), platform::RegularFileRead::OK)
                << failure;
            return text;
        };
        const int fd = ::openat(folder, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, profile.data(), profile.size()), static_cast<ssize_t>(profile.size()));
        ::close(fd);
        logLines.clear();
        {
            auto so = SharedObject::getLocal("gvy1.0.0", dir);
            EXPECT_EQ(core::Json::stringify(core::Value(so->data())), profile);
            so->data()->set("lastbgm", 2);
            EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        }
        EXPECT_EQ(onDisk(), R"({"stars":[6,4],"lastbgm":2})");
        EXPECT_TRUE(logLines.empty()) << logLines[0];
        ::close(folder);
    }
    const std::string dir = root + "/" + std::string(NAME_MAX + 1, 'n') + "/";
    auto so = SharedObject::getLocal("gvy1.0.0", dir);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Cannot open the save folder " + dir + " (File name too long)"), std::string::npos)
        << logLines[0];
    EXPECT_EQ(logLines[0].find("damaged"), std::string::npos) << logLines[0];
    so->data()->set("a", 1);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::MEMORY_ONLY);
}

TEST_F(SharedObjectTest, WithoutAFolderTheDataLivesInMemory) {
    logLines.clear();
    auto so = SharedObject::getLocal("gvy1.0.0", std::nullopt);
    ASSERT_EQ(logLines.size(), 1u);
    so->data()->set("a", 1);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::MEMORY_ONLY);
    EXPECT_EQ(so->data()->get("a"), core::Value(1));
    EXPECT_FALSE(so->path());
    EXPECT_EQ(logLines.size(), 1u);
}

// Where no thread can be made for the writer (a limit on threads), each
// text is written whole before `post` returns, on the posting thread: a
// step's changes, a failed write told and the previous file kept, the last
// changes at the object's end. One line says so for the whole run.
TEST_F(SharedObjectTest, WithoutAWriterThreadEachTextIsWrittenAsItIsPosted) {
    platform::HelperThread::ForTests::NoThreads noThreads;
    logLines.clear();
    auto so = open();
    so->data()->set("a", 1);
    EXPECT_EQ(so->post(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(slurp(storeFile), R"({"a":1})") << "not written when posted";
    so->data()->set("a", 2);
    so->markChanged();
    SharedObject::postAllChanged();
    EXPECT_EQ(slurp(storeFile), R"({"a":2})") << "not written at the end of the step";
    so->data()->set("a", 3);
    {
        gridvale::test::FileSizeLimit noRoom;
        EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FAILED);
    }
    EXPECT_EQ(slurp(storeFile), R"({"a":2})");
    EXPECT_TRUE(logged("Cannot save " + storeFile));
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(slurp(storeFile), R"({"a":3})");
    so->data()->set("b", true);
    so->markChanged();
    so.reset();
    EXPECT_EQ(slurp(storeFile), R"({"a":3,"b":true})");
    auto other = SharedObject::getLocal("other", storeDir);
    other->data()->set("c", 1);
    EXPECT_EQ(other->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(slurp(storeDir + "other.json"), R"({"c":1})");
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) {
                                return l == "Cannot start the thread that writes the saves (" +
                                                std::string(std::strerror(EAGAIN)) +
                                                "); each save is written on the main thread";
                            }),
              1)
        << (logLines.empty() ? "no log line" : logLines[0]);
}

}  // namespace

// A flush of what the file already holds writes nothing; a change, or a file
// that went away or was changed behind the object's back, is written again.
TEST_F(SharedObjectTest, AFlushOfUnchangedDataLeavesTheFileAlone) {
    auto so = open();
    const std::string path = *so->path();
    auto fileId = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
    };
    so->data()->set("a", 1);
    ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    const long long first = fileId();
    ASSERT_GE(first, 0);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(fileId(), first) << "unchanged data rewrote the file";

    so->data()->set("a", 2);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_NE(fileId(), first);
    EXPECT_EQ(slurp(path), core::Json::stringify(core::Value(so->data())));

    fs::remove(path);
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(slurp(path), core::Json::stringify(core::Value(so->data())));

    write(path, "{}");
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(slurp(path), core::Json::stringify(core::Value(so->data())));
}

// The writer keeps each field's text between flushes: every flush must
// still write exactly the record's text, whatever changed and however.
TEST_F(SharedObjectTest, EachFlushWritesTheRecordAsItStandsNow) {
    auto so = open();
    const std::string path = *so->path();
    const core::RecordPtr& d = so->data();
    auto list = core::makeList({core::Value(1)});
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"plain fields of every kind", [&] {
             d->set("i", 1);
             d->set("f", 1.5);
             d->set("t", "a \"quoted\" text");
             d->set("b", true);
             d->set("n", core::Value());
             d->set("l", list);
         }},
        {"an int becomes the same number as a float", [&] { d->set("i", 1.0); }},
        {"0.0 becomes -0.0", [&] { d->set("f", 0.0); }},
        {"", [&] { d->set("f", -0.0); }},
        {"a text changes", [&] { d->set("t", "other"); }},
        {"a bool becomes an int", [&] { d->set("b", 1); }},
        {"a list is changed in place", [&] { list->push_back(core::Value("x")); }},
        {"a plain field becomes a record", [&] { d->set("t", core::makeRecord({{"k", 2}})); }},
        {"and plain again", [&] { d->set("t", "back"); }},
        {"a field goes", [&] { d->remove("i"); }},
        {"a field comes back with its old value", [&] { d->set("i", 1.0); }},
    };
    for (const Step& s : steps) {
        s.change();
        ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED) << s.what;
        EXPECT_EQ(slurp(path), core::Json::stringify(core::Value(d))) << s.what;
    }
    so->clear();
    d->set("t", "back");
    ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(slurp(path), core::Json::stringify(core::Value(d)));
    EXPECT_EQ(open()->data()->get("t").asText(), "back");
}

// An object whose changes are named (the game's store) makes the text of the
// fields named alone, and the writer takes every other field's text from
// the file the start read (as the file writes it, where it read whole):
// each write holds every field as it stands, the named ones changed, the
// one to be written last after all the others (wherever it stood in the
// file), also after a file read in part, a field gone, and a field that
// came back.
TEST_F(SharedObjectTest, AnObjectWhoseChangesAreNamedWritesEveryFieldWithTheNamedOnesChanged) {
    struct Case {
        const char* what;
        std::string file;
        const char* firstWrite;  // after "a" set to 2
    };
    const Case cases[] = {
        {"an earlier build's file, the level third",
         "{\"a\":1,\n \"b\" : [1, {\"c\":null}] ,\"unfings\":\"{\\\"lv\\\":3}\",\"d\":\"\\u00e9\",\"e\":1.50}",
         R"({"a":2,"b":[1, {"c":null}],"d":"\u00e9","e":1.50,"unfings":"{\"lv\":3}"})"},
        {"quotes, brackets and commas inside texts", R"({"unfings":"","t":"q\\\"}{,[","n":[{"x":"]}\\"},[]],"a":1})",
         R"({"t":"q\\\"}{,[","n":[{"x":"]}\\"},[]],"a":2,"unfings":""})"},
        {"a file read in part", R"({"a":1,"unfings":"x","b":1e999,"d":true})", R"({"a":2,"d":true,"unfings":"x"})"},
        {"no file", "", R"({"a":2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(storeDir);
        if (!c.file.empty()) write(storeFile, c.file);
        auto so = open();
        so->markChangesByName();
        so->writeLast({"unfings"});
        const core::RecordPtr& d = so->data();
        d->set("a", 2);
        so->markChanged("a");
        SharedObject::postAllChanged();
        ASSERT_TRUE(SharedObject::waitAllWritten());
        EXPECT_EQ(slurp(storeFile), c.firstWrite);
        // Named changes of every kind, then one that is not named.
        d->set("unfings", "{\"lv\":4}");
        so->markChanged("unfings");
        d->set("f", core::makeList({1}));
        so->markChanged("f");
        ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        d->find("f")->asList()->push_back(2);
        d->remove("a");
        so->markChanged("f");
        so->markChanged("a");
        ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        d->set("a", 3);
        so->markChanged("a");
        ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        // The file read back, in its order.
        const auto saved = [this] { return core::Json::stringify(*core::Json::parse(slurp(storeFile))); };
        core::Record expected = *d;
        const core::Value level = *expected.find("unfings");
        expected.remove("unfings");
        expected.set("unfings", level);
        EXPECT_EQ(saved(), core::Json::stringify(core::Value(expected)));
        d->set("g", true);
        so->markChanged();
        ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
        expected.remove("unfings");
        expected.set("g", true);
        expected.set("unfings", level);
        EXPECT_EQ(slurp(storeFile), core::Json::stringify(core::Value(expected)));
        so.reset();
        EXPECT_EQ(open()->data()->size(), expected.size());
    }
}

// What a step costs the thread that posts it depends on what it changed, not
// on the size of the file: a change of one small field beside 20,000
// fields read from the file (a newer version's) is posted about as fast as
// beside two (the writer makes the file's text on its own thread). The
// shortest of three.
TEST_F(SharedObjectTest, APostOfANamedChangeCostsWhatChangedNotTheSizeOfTheFile) {
    const auto posting = [this](const std::string& file) {
        fs::remove_all(storeDir);
        write(storeFile, file);
        auto so = open();
        so->markChangesByName();
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            so->data()->set("lastbgm", round);
            so->markChanged("lastbgm");
            const auto began = std::chrono::steady_clock::now();
            EXPECT_EQ(so->post(), SharedObject::FlushStatus::FLUSHED);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
            EXPECT_EQ(so->wait(), SharedObject::FlushStatus::FLUSHED);
        }
        return best;
    };
    const double small = posting(R"({"stars":[6,4],"lastbgm":1})");
    std::string large = R"({"stars":[6,4])";
    for (int i = 0; i < 20000; ++i) large += ",\"newer_" + std::to_string(i) + "\":[" + std::to_string(i) + "]";
    large += R"(,"lastbgm":1})";
    const double beside = posting(large);
    EXPECT_LT(beside, 10 * small + 0.005) << "beside nothing: " << small << " s";
    EXPECT_EQ(open()->data()->get("lastbgm"), core::Value(2));
}
