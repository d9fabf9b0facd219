// The web library is loaded at the first request or address read, not with
// the program: addresses are read and written by libcurl's own parser, the
// parts every check reads being those libcurl contacts; without the library
// no address is read and every request still reaches its handler, as a
// failure that says why.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "platform/app/HelperThread.h"
#include "platform/net/HttpGet.h"
#include "platform/net/WebAddress.h"

namespace {

using platform::net::HttpGet;
using platform::net::HttpRequest;
using platform::net::HttpResponse;
using platform::net::WebAddress;

class HttpGetLibrary : public ::testing::Test {
protected:
    void TearDown() override { HttpGet::useLibraryForTests(""); }

    // Runs one request to its handler (the frame's delivery done here).
    static std::optional<HttpResponse> fetch(const std::string& url) {
        HttpRequest request;
        request.url = url;
        request.connectTimeoutMs = 2000;
        request.totalTimeoutMs = 3000;
        std::optional<HttpResponse> got;
        HttpGet::start(request, [&](const HttpResponse& r) { got = r; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            HttpGet::deliverFinished();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }
};

TEST(WebAddress, PartsAreReadAsLibcurlReadsThem) {
    struct Case {
        std::string address;
        bool readable;
        const char* scheme;
        const char* host;
        const char* port;
        const char* query;
        bool namesUser;
    };
    const Case cases[] = {
        {"https://example.com/list?limit=10", true, "https", "example.com", "443", "limit=10", false},
        {"HTTPS://Example.COM:8443/", true, "https", "example.com", "8443", "", false},
        {"http://127.0.0.1:9/?limit=3", true, "http", "127.0.0.1", "9", "limit=3", false},
        {"http://[::1]/", true, "http", "[::1]", "80", "", false},
        {"ftp://127.0.0.1/", true, "ftp", "127.0.0.1", "21", "", false},
        // Numbers and escapes in the host, as the connection reads them.
        {"https://12", true, "https", "0.0.0.12", "443", "", false},
        {"https://0x7f.1/", true, "https", "127.0.0.1", "443", "", false},
        {"https://ex%61mple.com/", true, "https", "example.com", "443", "", false},
        {"https://ex%ample.com/", true, "https", "ex%ample.com", "443", "", false},
        // An escape that hides a number until it is decoded: the host read
        // is not the host its written text names.
        {"https://0x7f.1%2e43/", false, "", "", "", "", false},
        {"https://1%2e2/", false, "", "", "", "", false},
        // A user part, even an empty one, or one a backslash hides.
        {"https://user:secret@example.com/", true, "https", "example.com", "443", "", true},
        {"https://@example.com/", true, "https", "example.com", "443", "", true},
        {"https://:@example.com/", true, "https", "example.com", "443", "", true},
        {"https://pages.example.org\\@evil.example/", true, "https", "evil.example", "443", "", true},
        // Nothing is guessed, and nothing after a NUL is dropped unseen.
        {"example.com/list", false, "", "", "", "", false},
        {std::string("https://example.com\0.evil.example/", 34), false, "", "", "", "", false},
        {"https://exa mple.com/", false, "", "", "", "", false},
        {"https://example.com/a b", false, "", "", "", "", false},
        {"", false, "", "", "", "", false},
        {"https://", false, "", "", "", "", false},
        {"no address at all", false, "", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::string problem;
        const auto parts = WebAddress::read(c.address, WebAddress::Blanks::REFUSED, &problem);
        ASSERT_EQ(parts.has_value(), c.readable) << problem;
        if (!parts) {
            EXPECT_FALSE(problem.empty());
            continue;
        }
        EXPECT_EQ(parts->scheme, c.scheme);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
        EXPECT_EQ(parts->query, c.query);
        EXPECT_EQ(parts->namesUser, c.namesUser);
        // What it writes out reads back the same.
        const auto again = WebAddress::read(parts->text);
        ASSERT_TRUE(again) << parts->text;
        EXPECT_EQ(again->host, parts->host);
        EXPECT_EQ(again->port, parts->port);
    }
    // Blanks where a page may hold them; never in a host.
    EXPECT_TRUE(WebAddress::read("https://example.com/a b?c d", WebAddress::Blanks::ALLOWED));
    EXPECT_FALSE(WebAddress::read("https://exa mple.com/", WebAddress::Blanks::ALLOWED));
}

TEST(WebAddress, AFolderWithAParameterKeepsTheBasesQuery) {
    struct Case {
        const char* base;
        const char* address;  // empty: cannot be read
    };
    const Case cases[] = {
        {"https://host", "https://host/?limit=10"},
        {"https://host/", "https://host/?limit=10"},
        {"https://host//", "https://host/?limit=10"},
        {"https://host/api", "https://host/api/?limit=10"},
        {"https://host/api/", "https://host/api/?limit=10"},
        {"https://host/ok?x=1", "https://host/ok/?x=1&limit=10"},
        {"https://host/?x=1&y=2", "https://host/?x=1&y=2&limit=10"},
        {"https://host/api#top", "https://host/api/?limit=10"},
        {"https://host:8443/api?x=1#top", "https://host:8443/api/?x=1&limit=10"},
        {"https://12/api", "https://0.0.0.12/api/?limit=10"},
        {"https://ex%ample.com/api", "https://ex%25ample.com/api/?limit=10"},
        {"https://0x7f.1%2e43/api", ""},
        {"host/api", ""},
        {"https://exa mple.com/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        std::string problem;
        const auto address = WebAddress::folderWithParameter(c.base, "limit=10", &problem);
        EXPECT_EQ(address ? address->text : "", c.address) << problem;
    }
}

TEST_F(HttpGetLibrary, WithoutTheLibraryEveryRequestFailsAndSaysWhy) {
    HttpGet::useLibraryForTests("libgridvale-no-such-curl.so.4");
    std::string problem;
    EXPECT_FALSE(WebAddress::read("https://example.com/", WebAddress::Blanks::REFUSED, &problem));
    EXPECT_EQ(problem.rfind("cannot load the web library: ", 0), 0u) << problem;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto got = fetch("https://127.0.0.1:9/");
        ASSERT_TRUE(got) << "the handler is called";
        EXPECT_EQ(got->outcome, HttpResponse::Outcome::FAILED);
        EXPECT_EQ(got->status, 0);
        EXPECT_TRUE(got->body.empty());
        EXPECT_NE(got->error.find("cannot load the web library: "), std::string::npos) << got->error;
        EXPECT_NE(got->error.find("libgridvale-no-such-curl.so.4"), std::string::npos) << got->error;
    }
    EXPECT_EQ(HttpGet::pending(), 0u);

    // With the library there again, requests go out: a closed port on
    // loopback refuses the connection.
    HttpGet::useLibraryForTests("");
    ASSERT_TRUE(WebAddress::read("https://example.com/"));
    const auto got = fetch("https://127.0.0.1:9/");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, HttpResponse::Outcome::FAILED);
    EXPECT_EQ(got->error.find("cannot load the web library"), std::string::npos) << got->error;
    EXPECT_FALSE(got->error.empty());
}

// Where no thread can be made for a request (a limit on threads), it fails
// rather than hold the frames for its transfer: its handler is called at
// the next frame, as for any failure, never from `start`; one line says so
// for the run, and once threads can be had again requests go out.
TEST_F(HttpGetLibrary, WithoutAThreadARequestFailsAtTheNextFrame) {
    std::vector<std::string> lines;
    core::Log::setSink([&](core::Log::Level, std::string_view m) { lines.emplace_back(m); });
    {
        platform::HelperThread::ForTests::NoThreads noThreads;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            HttpRequest request;
            request.url = "https://127.0.0.1:9/";
            std::optional<HttpResponse> got;
            HttpGet::start(request, [&](const HttpResponse& r) { got = r; });
            EXPECT_FALSE(got) << "handled inside start";
            EXPECT_EQ(HttpGet::pending(), 1u);
            HttpGet::deliverFinished();
            ASSERT_TRUE(got) << "not handled at the next frame";
            EXPECT_EQ(got->outcome, HttpResponse::Outcome::FAILED);
            EXPECT_EQ(got->error, "no thread for the transfer can be made");
            EXPECT_EQ(HttpGet::pending(), 0u);
        }
    }
    core::Log::setSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"Cannot start the thread of a web request (" +
                                              std::string(std::strerror(EAGAIN)) + "); such requests fail"});
    const auto got = fetch("https://127.0.0.1:9/");
    ASSERT_TRUE(got);
    EXPECT_NE(got->error, "no thread for the transfer can be made");
}

}  // namespace
