// The web library is loaded at the first request or address read, not with
// the program: addresses read as libcurl reads them, and without the library
// every request still reaches its handler, as a failure that says why.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/HttpGet.h"

namespace {

using platform::net::HttpGet;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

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

TEST_F(HttpGetLibrary, AddressesReadAsTheRequestsReadThem) {
    struct Case {
        const char* address;
        bool readable;
        const char* scheme;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"https://example.com/list?limit=10", true, "https", "example.com", "443"},
        {"HTTPS://Example.COM:8443/", true, "https", "Example.COM", "8443"},
        {"http://127.0.0.1:9/?limit=3", true, "http", "127.0.0.1", "9"},
        {"http://[::1]/", true, "http", "[::1]", "80"},
        {"ftp://127.0.0.1/", true, "ftp", "127.0.0.1", "21"},
        {"", false, "", "", ""},
        {"https://", false, "", "", ""},
        {"no address at all", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto parts = HttpGet::addressParts(c.address);
        ASSERT_EQ(parts.has_value(), c.readable);
        if (!parts) continue;
        EXPECT_EQ(parts->scheme, c.scheme);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
    }
}

TEST_F(HttpGetLibrary, WithoutTheLibraryEveryRequestFailsAndSaysWhy) {
    HttpGet::useLibraryForTests("libgridvale-no-such-curl.so.4");
    EXPECT_FALSE(HttpGet::addressParts("https://example.com/"));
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
    ASSERT_TRUE(HttpGet::addressParts("https://example.com/"));
    const auto got = fetch("https://127.0.0.1:9/");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, HttpResponse::Outcome::FAILED);
    EXPECT_EQ(got->error.find("cannot load the web library"), std::string::npos) << got->error;
    EXPECT_FALSE(got->error.empty());
}

}  // namespace
