#pragma once
// The framework's URL loader for GET requests, over libcurl (loaded at the
// first request or address read, not with the program, see CurlLibrary;
// when it cannot be loaded, every request fails with the reason as its
// error). Addresses are read and written by libcurl too (WebAddress). Each request
// runs on a worker thread of its own (where none can be made, the request
// fails); its outcome is handed to the main thread at a frame (a
// once-a-frame interval timer of the framework runs `deliverFinished`), so
// handlers run on the main thread only, after `start` has returned.
//
// Every transfer is bounded: HTTPS only with the certificate and host name
// checked (plain HTTP only when the request allows it, for a test server on
// loopback), a connect and a total time-out, a cap on the body (a larger body
// ends the transfer), a bounded number of redirects. A redirect is followed
// only to the same scheme, host and port as the request's address, so that
// the request's headers reach no other server; a redirect anywhere else ends
// the request as a failure. A body is handed on only with a 2xx status.
//
// `cancel` and `abortAll` stop transfers at once (the worker is woken, not
// waited for by time-out) and their handlers are never called. Transfers
// still running when the program ends are aborted the same way.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
    std::size_t maxBodyBytes = 64 * 1024;
    long maxRedirects = 3;
    bool allowPlainHttp = false;
    // For a test server: the one certificate trusted, in place of the
    // system's (PEM text). Empty: the system's.
    std::string trustedCertificatePem;
};

struct HttpResponse {
    enum class Outcome { OK, HTTP_ERROR, TOO_LARGE, TIMED_OUT, FAILED };
    Outcome outcome = Outcome::FAILED;
    long status = 0;
    std::string body;
    // What went wrong, for a log line (never holds the request's headers).
    std::string error;
};

class HttpGet {
public:
    using Handler = std::function<void(const HttpResponse&)>;

    HttpGet() = delete;
    // Starts the transfer; returns its id.
    static int start(HttpRequest request, Handler handler);
    // Stops a transfer; its handler is not called.
    static void cancel(int id);
    // Stops every transfer (the end of the program).
    static void abortAll();
    // Stops every transfer; the next request or address read loads this
    // library in place of libcurl (empty: libcurl again).
    static void useLibraryForTests(const std::string& name);
    // Transfers started and not yet handed over.
    static std::size_t pending();
    // Hands the outcome of every finished transfer to its handler. The frame
    // runs this; tests may call it directly.
    static void deliverFinished();
};

}  // namespace platform::net
