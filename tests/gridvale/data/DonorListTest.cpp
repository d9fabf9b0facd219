#include "gridvale/data/DonorList.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "LoopbackHttpServer.h"
#include "Oper.h"
#include "core/Json.h"
#include "core/Log.h"
#include "gridvale/util/GameSettings.h"
#include "gridvale/util/StoreFixture.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/net/HttpGet.h"

namespace gridvale::test {
namespace {

using core::Value;
using data::DonorList;
using Reply = LoopbackHttpServer::Reply;

constexpr const char* kKey = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::string records(int n, const std::string& extra = "") {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        s += R"({"username":"donor)" + std::to_string(i) + R"(","total_lifetime_donations":)" +
             std::to_string(10 + i) + R"(.5,"is_subscribed":)" + (i % 2 ? "true" : "false") + extra + "}";
    }
    return s + "]";
}

class DonorListTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Log::setSink([this](core::Log::Level, std::string_view m) { lines.emplace_back(m); });
        savedNoTrace_ = Oper::noTrace;
        Oper::noTrace = false;
        Oper::registerOutput([this](const std::string& l) { lines.push_back(l); });
        std::string pattern = (std::filesystem::temp_directory_path() / "gridvale-cfg-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        configRoot = pattern;
        setenv("XDG_CONFIG_HOME", configRoot.c_str(), 1);
        unsetenv("SAILFISH_PACKAGE");
        setenv("GRIDVALE_LEADERBOARD_KEY", kKey, 1);
        unsetenv("GRIDVALE_LEADERBOARD_URL");
        DonorList::setTransportForTests({true, 2000, 5000});
    }
    void TearDown() override {
        platform::net::HttpGet::abortAll();
        DonorList::setTransportForTests({});
        // The key is never written anywhere.
        for (const std::string& l : lines) EXPECT_EQ(l.find(kKey), std::string::npos) << l;
        Oper::registerOutput(nullptr);
        Oper::noTrace = savedNoTrace_;
        core::Log::setSink(nullptr);
        std::filesystem::remove_all(configRoot);
    }

    void useServer(const LoopbackHttpServer& server) {
        setenv("GRIDVALE_LEADERBOARD_URL", server.base().c_str(), 1);
    }

    // Asks for the list and runs frames until the answer comes.
    std::optional<Value> fetch(int limit = 10) {
        std::optional<Value> got;
        int calls = 0;
        DonorList::request(limit, core::Callback::fn([&](Value list) {
                               got = list;
                               ++calls;
                           }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            platform::Timers::update(platform::Clock::nowMs());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 5; ++i) platform::Timers::update(platform::Clock::nowMs());
        EXPECT_LE(calls, 1);
        return got;
    }

    bool logged(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
    std::string configRoot;

private:
    bool savedNoTrace_ = true;
    SavedEnv key_{"GRIDVALE_LEADERBOARD_KEY"}, url_{"GRIDVALE_LEADERBOARD_URL"}, config_{"XDG_CONFIG_HOME"},
        package_{"SAILFISH_PACKAGE"};
};

TEST_F(DonorListTest, RequestsTheListWithTheKeyAndHandsOnCheckedRecords) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::answer(records(3, R"(,"email":"x@y")")); });
    useServer(server);
    const std::optional<Value> got = fetch(10);
    ASSERT_TRUE(got && got->isList());
    const core::List& list = *got->asList();
    ASSERT_EQ(list.size(), 3u);
    const core::Record& first = *list[0].asRecord();
    EXPECT_EQ(first.size(), 3u);  // only the fields the page reads
    EXPECT_EQ(first.get("username"), Value("donor0"));
    EXPECT_EQ(first.get("total_lifetime_donations"), Value(10.5));
    EXPECT_EQ(first.get("is_subscribed"), Value(false));
    EXPECT_EQ(list[1].asRecord()->get("is_subscribed"), Value(true));

    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /?limit=10 HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find(std::string("\r\nX-Game-Api-Key: ") + kKey + "\r\n"), std::string::npos);
}

TEST_F(DonorListTest, EveryFaultyAnswerGivesAnEmptyListAndALogLine) {
    struct Case {
        const char* what;
        Reply reply;
        const char* logPart;
    };
    const std::string big = records(1500);
    ASSERT_GT(big.size(), DonorList::kMaxBodyBytes);
    const std::string full = LoopbackHttpServer::answer(records(2)).bytes;
    const Case cases[] = {
        {"an object", LoopbackHttpServer::answer(R"({"username":"a"})"), "not a list"},
        {"null", LoopbackHttpServer::answer("null"), "not a list"},
        {"empty body", LoopbackHttpServer::answer(""), "not JSON"},
        {"truncated JSON", LoopbackHttpServer::answer(records(2).substr(0, 30)), "not JSON"},
        {"truncated transfer", {full.substr(0, full.size() - 20)}, "no answer"},
        {"oversized body", LoopbackHttpServer::answer(big), "larger than 65536"},
        {"server error", LoopbackHttpServer::answer(records(2), 500), "HTTP status 500"},
        {"not HTTP", {"hello"}, "no answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server([&](const std::string&) { return c.reply; });
        useServer(server);
        lines.clear();
        const std::optional<Value> got = fetch();
        ASSERT_TRUE(got && got->isList());
        EXPECT_TRUE(got->asList()->empty());
        EXPECT_TRUE(logged(c.logPart)) << (lines.empty() ? "no line" : lines.back());
    }
}

TEST_F(DonorListTest, AnEmptyArrayIsAnEmptyListWithoutComplaint) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::answer("[]"); });
    useServer(server);
    const std::optional<Value> got = fetch();
    ASSERT_TRUE(got && got->isList());
    EXPECT_TRUE(got->asList()->empty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(DonorListTest, RecordsThatFallShortAreDropped) {
    const std::string body = R"([
        {"username":"ok","total_lifetime_donations":5,"is_subscribed":true},
        {"username":7,"total_lifetime_donations":5,"is_subscribed":true},
        {"username":"a","total_lifetime_donations":"5","is_subscribed":true},
        {"username":"b","total_lifetime_donations":null,"is_subscribed":true},
        {"username":"c","total_lifetime_donations":5,"is_subscribed":1},
        {"total_lifetime_donations":5,"is_subscribed":false},
        "text", null, [1],
        {"username":"also ok","total_lifetime_donations":0.5,"is_subscribed":false}])";
    std::string problem;
    const core::ListPtr list = DonorList::fromBody(body, &problem);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->at(0).asRecord()->get("username"), Value("ok"));
    EXPECT_EQ(list->at(1).asRecord()->get("username"), Value("also ok"));
    EXPECT_EQ(problem, "8 malformed records dropped");
}

TEST_F(DonorListTest, NamesKeepOnlyWhatTheFontCanShow) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Quill Mar", "Quill Mar"},
        {"tab\there\nnew\x7f", "tabherenew"},
        {"\xc2\x85zo\xe2\x80\xae\x65", "zoe"},  // C1 control, right-to-left override
        {"Ren\xc3\xa9" "e \xe6\x97\xa5", "Rene "},  // no glyph for é or 日
        {"bad\xff\xc0\xaf utf8", "bad utf8"},    // invalid and overlong sequences
        {std::string(100, 'x'), std::string(DonorList::kMaxNameChars, 'x')},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DonorList::cleanName(c.in), c.out) << c.in;
}

TEST_F(DonorListTest, ARefusedConnectionGivesAnEmptyList) {
    setenv("GRIDVALE_LEADERBOARD_URL", ("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort())).c_str(),
           1);
    const std::optional<Value> got = fetch();
    ASSERT_TRUE(got && got->isList());
    EXPECT_TRUE(got->asList()->empty());
    EXPECT_TRUE(logged("no answer"));
}

TEST_F(DonorListTest, ASlowServerRunsIntoTheTimeOut) {
    LoopbackHttpServer server([](const std::string&) { return Reply{"", true}; });
    useServer(server);
    DonorList::setTransportForTests({true, 200, 400});
    const auto start = std::chrono::steady_clock::now();
    const std::optional<Value> got = fetch();
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(got && got->isList());
    EXPECT_TRUE(got->asList()->empty());
    EXPECT_TRUE(logged("Timeout"));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_GE(took, std::chrono::milliseconds(350));
}

TEST_F(DonorListTest, RedirectsAreFollowedThreeTimesAtMost) {
    // "/?limit=10" -> /r1 -> /r2 -> ... ; the list is at /r<n>.
    for (int hops : {3, 4}) {
        SCOPED_TRACE(hops);
        LoopbackHttpServer server([hops](const std::string& req) {
            const std::size_t at = req.find("GET /r");
            const int n = at == std::string::npos ? 0 : std::atoi(req.c_str() + at + 6);
            if (n == hops) return LoopbackHttpServer::answer(records(1));
            return LoopbackHttpServer::answer("", 302, "Location: /r" + std::to_string(n + 1) + "\r\n");
        });
        useServer(server);
        const std::optional<Value> got = fetch();
        ASSERT_TRUE(got && got->isList());
        EXPECT_EQ(got->asList()->size(), hops <= 3 ? 1u : 0u);
        EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(hops <= 3 ? hops + 1 : 4));
    }
}

TEST_F(DonorListTest, ARedirectIsFollowedOnlyToTheSameSchemeHostAndPort) {
    // The request goes to `first` (over HTTPS with `tls`); its redirect names
    // `first` again or the plain `other` through one of these addresses
    // ({first} and {other} stand for the ports).
    struct Case {
        const char* what;
        bool tls;
        std::string location;
        bool followed;
    };
    const Case cases[] = {
        {"another port", false, "http://127.0.0.1:{other}/next", false},
        {"another host name", false, "http://localhost:{first}/next", false},
        {"plain HTTP", true, "http://127.0.0.1:{first}/next", false},
        {"plain HTTP to another port", true, "http://127.0.0.1:{other}/next", false},
        {"HTTPS", false, "https://127.0.0.1:{first}/next", false},
        {"the same address", false, "http://127.0.0.1:{first}/next", true},
        {"the same address over HTTPS", true, "https://127.0.0.1:{first}/next", true},
        {"the same address, relative", false, "/next", true},
    };
    LoopbackHttpServer other([](const std::string&) { return LoopbackHttpServer::answer(records(2)); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string location;
        LoopbackHttpServer first(
            [&](const std::string& req) {
                if (req.rfind("GET /next ", 0) == 0) return LoopbackHttpServer::answer(records(2));
                return LoopbackHttpServer::answer("", 302, "Location: " + location + "\r\n");
            },
            c.tls);
        DonorList::setTransportForTests({true, 2000, 5000}, first.certificatePem());
        location = c.location;
        for (const auto& [name, port] : {std::pair{"{first}", first.port()}, std::pair{"{other}", other.port()}})
            if (const std::size_t at = location.find(name); at != std::string::npos)
                location.replace(at, std::string(name).size(), std::to_string(port));
        useServer(first);
        lines.clear();
        const std::optional<Value> got = fetch();
        ASSERT_TRUE(got && got->isList());
        EXPECT_EQ(got->asList()->size(), c.followed ? 2u : 0u);
        const std::vector<std::string> requests = first.requests();
        EXPECT_EQ(requests.size(), c.followed ? 2u : 1u);
        for (const std::string& r : requests) EXPECT_NE(r.find(kKey), std::string::npos);
        if (!c.followed) {
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_TRUE(logged("Donor list: no answer (a redirect to another address was refused)"));
        }
    }
    EXPECT_TRUE(other.requests().empty());
}

TEST_F(DonorListTest, NoRequestWithoutAUsableKeyOrAddress) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::answer(records(1)); });
    struct Case {
        const char* what;
        const char* key;
        std::string url;
        bool loopbackHttp;
    };
    const Case cases[] = {
        {"no key", nullptr, server.base(), true},
        {"a key of another form", "0f8fad5b-d9cb-469f-a165-70867728950", server.base(), true},
        {"a key with a line break", "0f8fad5b-d9cb-469f-a165-7086772895\r\n", server.base(), true},
        {"no address", kKey, "", true},
        {"plain HTTP outside the tests", kKey, server.base(), false},
        {"plain HTTP to another host", kKey, "http://192.0.2.1:9", true},
        {"not an address", kKey, "ftp://127.0.0.1/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.key)
            setenv("GRIDVALE_LEADERBOARD_KEY", c.key, 1);
        else
            unsetenv("GRIDVALE_LEADERBOARD_KEY");
        setenv("GRIDVALE_LEADERBOARD_URL", c.url.c_str(), 1);
        DonorList::setTransportForTests({c.loopbackHttp, 2000, 5000});
        std::optional<Value> got;
        DonorList::request(10, core::Callback::fn([&](Value list) { got = list; }));
        ASSERT_TRUE(got && got->isList()) << "answered before the call returns";
        EXPECT_TRUE(got->asList()->empty());
        EXPECT_EQ(platform::net::HttpGet::pending(), 0u);
    }
    EXPECT_TRUE(server.requests().empty());
}

// The base address is read and the request's address written by libcurl:
// the query of the base is kept with the limit added to it, a fragment goes,
// and a user part (which would go out as a login beside the key) stops the
// request.
TEST_F(DonorListTest, TheRequestsAddressIsTheBaseAsLibcurlReadsIt) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::answer(records(1)); });
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string base;
        const char* requestLine;  // null: no request
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/ok?x=1", "GET /ok/?x=1&limit=10 "},
        {"http://127.0.0.1:" + port + "?x=1&y=2", "GET /?x=1&y=2&limit=10 "},
        {"http://127.0.0.1:" + port + "/api/#top", "GET /api/?limit=10 "},
        {"http://0x7f.1:" + port, "GET /?limit=10 "},
        {"http://user:secret@127.0.0.1:" + port, nullptr},
        {"http://@127.0.0.1:" + port + "/", nullptr},
        {"http://:secret@127.0.0.1:" + port + "/", nullptr},
    };
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        setenv("GRIDVALE_LEADERBOARD_URL", c.base.c_str(), 1);
        lines.clear();
        const std::optional<Value> got = fetch(10);
        ASSERT_TRUE(got && got->isList());
        EXPECT_EQ(got->asList()->size(), c.requestLine ? 1u : 0u);
        const std::vector<std::string> seen = server.requests();
        ASSERT_EQ(seen.size(), requests + (c.requestLine ? 1 : 0));
        if (c.requestLine) {
            EXPECT_EQ(seen.back().rfind(c.requestLine, 0), 0u) << seen.back();
            requests = seen.size();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "Donor list: the setting leaderboard_url names a user; no request made");
    }
    for (const std::string& r : server.requests()) EXPECT_EQ(r.find("Authorization"), std::string::npos) << r;
}

TEST_F(DonorListTest, SettingsComeFromTheConfigFileWhenTheEnvironmentHasNone) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::answer(records(2)); });
    unsetenv("GRIDVALE_LEADERBOARD_KEY");
    const std::string dir = configRoot + "/harbour-com.quillmar.gridvale";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/settings.conf") << "# donor service\n\n  leaderboard_url = " << server.base()
                                          << "/  \nleaderboard_key=" << kKey << "\nother = 1\n";
    EXPECT_EQ(util::GameSettings::get("other").value_or(""), "1");
    EXPECT_FALSE(util::GameSettings::get("missing"));
    const std::optional<Value> got = fetch(5);
    ASSERT_TRUE(got && got->isList());
    EXPECT_EQ(got->asList()->size(), 2u);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("GET /?limit=5 ", 0), 0u);
    // The environment wins over the file.
    setenv("GRIDVALE_OTHER", "2", 1);
    EXPECT_EQ(util::GameSettings::get("other").value_or(""), "2");
    unsetenv("GRIDVALE_OTHER");
}

// An empty value sets nothing, and of two lines that set one name the later
// holds and the log says so (without either value: they may be keys).
TEST_F(DonorListTest, InTheSettingsFileAnEmptyValueSetsNothingAndTheLaterLineHolds) {
    SavedEnv donate("GRIDVALE_DONATE_URL");
    unsetenv("GRIDVALE_DONATE_URL");
    const std::string dir = configRoot + "/harbour-com.quillmar.gridvale";
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& text) {
        std::ofstream(dir + "/settings.conf", std::ios::binary) << text;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* value;   // null: not set
        const char* logged;  // what the one log line says of the lines; null: no line
    };
    std::string sixLines;
    for (int i = 1; i <= 6; ++i) sixLines += "donate_url = https://" + std::to_string(i) + ".example/\n";
    const Case cases[] = {
        {"empty, then a value", "donate_url =\ndonate_url = https://b.example/\n", "https://b.example/", nullptr},
        {"a value, then empty", "donate_url = https://a.example/\ndonate_url=  \n", "https://a.example/", nullptr},
        {"only empty", "donate_url =\n", nullptr, nullptr},
        {"set twice", "donate_url = https://a.example/\ndonate_url = https://b.example/\n", "https://b.example/",
         "on lines 1 and 2; line 2 holds"},
        {"three times, among others",
         "# donor page\n  donate_url = https://a.example/\nother = 1\ndonate_url=https://b.example/\r\n"
         "# donate_url = https://c.example/\n\tdonate_url   =  https://d.example/x=1  \n",
         "https://d.example/x=1", "on lines 2, 4 and 6; line 6 holds"},
        {"another name set twice", "other = 1\nother = 2\ndonate_url = https://a.example/\n", "https://a.example/",
         nullptr},
        {"the last line without its line break", "donate_url = https://a.example/\ndonate_url = https://b.example/",
         "https://b.example/", "on lines 1 and 2; line 2 holds"},
        {"set on many lines", sixLines, "https://6.example/", "on 6 lines; line 6 holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.text);
        lines.clear();
        const std::optional<std::string> got = util::GameSettings::get(util::GameSettings::donate_url);
        EXPECT_EQ(got.value_or("<unset>"), c.value ? c.value : "<unset>");
        EXPECT_EQ(util::GameSettings::fromText(c.text, util::GameSettings::donate_url), got);
        if (!c.logged) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 2u);  // one for each read
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_NE(lines[0].find("settings.conf sets donate_url " + std::string(c.logged)), std::string::npos)
            << lines[0];
        EXPECT_EQ(lines[0].find(".example"), std::string::npos) << "a value was logged: " << lines[0];
    }
}

// Whatever stands in the settings file's place that is not a plain file (a
// FIFO nobody writes, a folder, a file far too large) gives no setting and a
// log line, at once.
TEST_F(DonorListTest, ASettingsFileThatIsNotAPlainFileIsRefusedWithoutBlocking) {
    unsetenv("GRIDVALE_LEADERBOARD_KEY");
    const std::string dir = configRoot + "/harbour-com.quillmar.gridvale";
    const std::string file = dir + "/settings.conf";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"a folder", [&] { std::filesystem::create_directories(file); }, "not a regular file"},
        {"a file of 100 KB",
         [&] { std::ofstream(file) << "leaderboard_key = " << kKey << "\n" << std::string(100 * 1024, '#'); },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make();
        lines.clear();
        auto reading = std::async(std::launch::async, [] { return util::GameSettings::get("leaderboard_key"); });
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let the blocked open go on, so that the test ends.
            const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            FAIL() << "reading the settings blocked";
        }
        EXPECT_FALSE(reading.get());
        const bool said = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("settings.conf") != std::string::npos && l.find(c.logged) != std::string::npos;
        });
        EXPECT_TRUE(said) << (lines.empty() ? "no log line" : lines.back());
        for (const std::string& l : lines) EXPECT_EQ(l.find(kKey), std::string::npos) << "the key was logged";
    }
}

TEST_F(DonorListTest, AnAnswerForAFreedObjectIsDropped) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::answer(records(2)); });
    useServer(server);
    int calls = 0;
    {
        auto owner = std::make_shared<core::Object>();
        DonorList::request(10, core::Callback::bound(owner.get(), [&calls](Value) { ++calls; }));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform::net::HttpGet::pending() && std::chrono::steady_clock::now() < deadline) {
        platform::Timers::update(platform::Clock::nowMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(platform::net::HttpGet::pending(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(DonorListTest, ShutdownAbortsRunningTransfersAtOnce) {
    LoopbackHttpServer server([](const std::string&) { return Reply{"", true}; });
    useServer(server);
    int calls = 0;
    for (int i = 0; i < 3; ++i) DonorList::request(10, core::Callback::fn([&calls](Value) { ++calls; }));
    while (server.requests().size() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto start = std::chrono::steady_clock::now();
    platform::net::HttpGet::abortAll();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(platform::net::HttpGet::pending(), 0u);
    for (int i = 0; i < 3; ++i) platform::Timers::update(platform::Clock::nowMs());
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace gridvale::test
