/*
 * Runs each GET on its own worker thread and returns the outcome through a main-thread registry.
 * `start` stores a Transfer and launches `run`, which follows redirects by calling `perform` once
 * per hop and finally sets `done`; `deliverFinished` collects such transfers, joins their workers
 * and calls the handlers. While a worker runs, the two threads meet only in the atomic flags and
 * the locked `multi` pointer, so the response belongs to the worker until `done` is set.
 */
#include "platform/net/HttpGet.h"

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/Callback.h"
#include "core/Failsafe.h"
#include "platform/app/HelperThread.h"
#include "platform/app/Timers.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/WebAddress.h"

namespace platform::net {

namespace {

const CurlLibrary& curl() { return CurlLibrary::loaded(); }

constexpr HelperThread::Kind kWorkerThread{"the thread of a web request", "such requests fail"};

// Shared by the main thread and one worker. It must stay at its address and outlive the worker,
// hence the unique_ptr in the registry and the join before each release.
struct Transfer {
    HttpRequest request;
    HttpGet::Handler handler;
    HttpResponse response;
    std::thread worker;
    std::atomic<bool> done{false};
    std::atomic<bool> abort{false};
    std::mutex multiLock;
    CURLM* multi = nullptr;  // while the worker runs its transfer

    void stop() {
        // The flag is set before the wake-up, so a woken worker sees it. A worker that has not
        // published `multi` yet needs no waking: it tests the flag before its first step.
        abort = true;
        // The worker clears `multi` under this lock before freeing the handle, so the wake-up
        // never reaches a freed one.
        std::lock_guard<std::mutex> lock(multiLock);
        if (multi) curl().multi_wakeup(multi);
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A body of exactly the limit passes: with 65536 bytes allowed, 65536 are kept and one more
    // ends the transfer. The outcome is recorded here because libcurl itself will only report a
    // write error.
    if (t.response.body.size() + n > t.request.maxBodyBytes) {
        t.response.outcome = HttpResponse::Outcome::TOO_LARGE;
        return 0;  // ends the transfer
    }
    t.response.body.append(data, n);
    return n;
}

// The scheme, host and port of an address as libcurl reads it ("https",
// "example.com", "443"), or nothing when it cannot be read.
std::optional<std::array<std::string, 3>> originOf(const std::string& address) {
    std::optional<WebAddress> parts = WebAddress::read(address);
    // Without a port the origin could not be compared in full, so it counts as unreadable.
    if (!parts || parts->port.empty()) return std::nullopt;
    return std::array<std::string, 3>{std::move(parts->scheme), std::move(parts->host), std::move(parts->port)};
}

// Runs the transfer of `easy` to its end (or until it is stopped).
CURLcode perform(Transfer& t, CURLM* multi, CURL* easy) {
    // The handle is attached and detached on every call, which lets `run` use the same `easy`
    // again for the next hop.
    curl().multi_add_handle(multi, easy);
    int running = 1;
    CURLcode code = CURLE_OK;
    while (!t.abort) {
        if (curl().multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!running) break;
        // Sleeps until there is network activity, a wake-up from `stop`, or a second has passed,
        // whichever comes first.
        curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    // The result of the transfer itself arrives as a message; multi_perform only reports on the
    // multi handle. After an abort there may be none, and `code` stays CURLE_OK, so callers must
    // look at `abort` first.
    while (CURLMsg* msg = curl().multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) code = msg->data.result;
    curl().multi_remove_handle(multi, easy);
    return code;
}

void run(Transfer& t) {
    HttpResponse& r = t.response;
    // Paths that set no other outcome, such as an abort or a refused redirect, end as this one.
    r.outcome = HttpResponse::Outcome::FAILED;
    if (!curl().usable) {
        r.error = curl().loadError;
        t.done = true;
        return;
    }
    CURL* easy = curl().easy_init();
    CURLM* multi = curl().multi_init();
    curl_slist* headers = nullptr;
    if (!easy || !multi) {
        r.error = "cannot set up the transfer";
    } else {
        for (const auto& [name, value] : t.request.headers)
            headers = curl().slist_append(headers, (name + ": " + value).c_str());
        const char* protocols = t.request.allowPlainHttp ? "http,https" : "https";
        curl().easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
        curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // libcurl does not copy the list, so it must live until the last hop is over; it is freed
        // at the end of `run`.
        curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
        // Redirects are followed here, not by libcurl: it would send the
        // request's own headers (a key among them) to any host named.
        curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_blob trusted{t.request.trustedCertificatePem.data(), t.request.trustedCertificatePem.size(),
                          CURL_BLOB_COPY};
        if (trusted.len) curl().easy_setopt(easy, CURLOPT_CAINFO_BLOB, &trusted);
        curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.request.connectTimeoutMs);
        curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.request.totalTimeoutMs);
        // Lets libcurl refuse a body whose announced size is too large before reading it; `onBody`
        // catches those that announce none.
        curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxBodyBytes));
        // Keeps libcurl from using signals for its time-outs, which would not suit a program with
        // several threads.
        curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A test server on loopback is never reached through a proxy.
        if (t.request.allowPlainHttp) curl().easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl().easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        {
            // From here on `stop` can wake the worker out of its poll.
            std::lock_guard<std::mutex> lock(t.multiLock);
            t.multi = multi;
        }
        const auto origin = originOf(t.request.url);
        const auto started = std::chrono::steady_clock::now();
        CURLcode code = CURLE_OK;
        for (long hops = 0;; ++hops) {
            code = perform(t, multi, easy);
            // An oversized body also yields an error code, but an abort may leave CURLE_OK, so the
            // flag needs its own test.
            if (t.abort || code != CURLE_OK || r.outcome == HttpResponse::Outcome::TOO_LARGE) break;
            curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
            char* next = nullptr;
            curl().easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next);
            // A 3xx answer without an address to go to is not followed and ends as an HTTP error
            // below.
            if (r.status < 300 || r.status >= 400 || !next) break;
            // The address is not named: it may carry what its server gave only to us.
            if (!origin || originOf(next) != origin) {
                r.error = "a redirect to another address was refused";
                code = CURLE_TOO_MANY_REDIRECTS;
                break;
            }
            // `hops` counts the redirects already followed: with a limit of 3, those met at 0, 1
            // and 2 are followed and the fourth is refused.
            if (hops >= t.request.maxRedirects) {
                r.error = "too many redirects";
                code = CURLE_TOO_MANY_REDIRECTS;
                break;
            }
            // Every hop counts against the one time-out of the request.
            const long spent = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - started)
                                                     .count());
            // Leaves at least 1 ms for the next hop, since libcurl takes a time-out of 0 as no
            // limit. After 15000 of 20000 ms the next hop gets 5000.
            if (spent >= t.request.totalTimeoutMs) {
                code = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.request.totalTimeoutMs - spent);
            const std::string address = next;  // owned by `easy` until its next transfer
            curl().easy_setopt(easy, CURLOPT_URL, address.c_str());
            // The redirect's own body must not be joined to the next answer, nor count against its
            // size limit.
            r.body.clear();
        }
        {
            // Withdrawn before multi_cleanup, so that a late `stop` finds null instead of a handle
            // being freed.
            std::lock_guard<std::mutex> lock(t.multiLock);
            t.multi = nullptr;
        }
        // The order matters: an abort can come with any code, and the size limit hides behind a
        // write error, so both are tested before the general failure.
        if (t.abort) {
            r.error = "aborted";
        } else if (r.outcome == HttpResponse::Outcome::TOO_LARGE || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = HttpResponse::Outcome::TOO_LARGE;
            r.error = "the answer is larger than " + std::to_string(t.request.maxBodyBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.outcome = HttpResponse::Outcome::TIMED_OUT;
            r.error = curl().easy_strerror(code);
        } else if (code != CURLE_OK) {
            // Keeps the more exact text set for a refused redirect.
            if (r.error.empty()) r.error = curl().easy_strerror(code);
        } else if (r.status >= 200 && r.status < 300) {
            r.outcome = HttpResponse::Outcome::OK;
        } else {
            r.outcome = HttpResponse::Outcome::HTTP_ERROR;
            r.error = "HTTP status " + std::to_string(r.status);
        }
        // Drops partial bodies and error pages, so a handler sees content only with OK.
        if (r.outcome != HttpResponse::Outcome::OK) r.body.clear();
    }
    // Reached after a failed setup too, when the list is null, which libcurl accepts, and either
    // handle may be missing.
    curl().slist_free_all(headers);
    if (multi) curl().multi_cleanup(multi);
    if (easy) curl().easy_cleanup(easy);
    // Must stay the last step: once it is set, the main thread may take the response.
    t.done = true;
}

// Main-thread bookkeeping. Made on the first request, after libcurl is
// loaded and set up, so that at the end of the program it stops the workers
// before the TLS library tears itself down.
class Registry {
public:
    Registry() { CurlLibrary::load(); }
    // The framework's timers may be gone by now: only the workers are stopped.
    ~Registry() { stopWorkers(); }

    std::map<int, std::unique_ptr<Transfer>> transfers;
    int nextId = 1;
    int timer = -1;

    void ensureTimer() {
        // A stored id alone is not enough, as the timer may have been cleared elsewhere; a second
        // live timer would only repeat the work.
        if (timer >= 0 && Timers::active(timer)) return;
        timer = Timers::setInterval(core::Callback::fn([] { HttpGet::deliverFinished(); }), 0);
    }
    void stopWorkers() {
        // All workers are told to stop before the first join, so they wind down together and the
        // wait is that of the slowest, not the sum.
        for (auto& [id, t] : transfers) t->stop();
        for (auto& [id, t] : transfers)
            if (t->worker.joinable()) t->worker.join();
        transfers.clear();
    }
    void abortAll() {
        stopWorkers();
        if (timer >= 0) Timers::clear(timer);
        timer = -1;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

int HttpGet::start(HttpRequest request, Handler handler) {
    Registry& reg = registry();
    // The registry loads the library only when it is made; this call loads it again after
    // useLibraryForTests has reset the table.
    CurlLibrary::load();
    const int id = reg.nextId++;
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->handler = std::move(handler);
    Transfer* raw = t.get();
    // Stored before the worker starts. Moving the unique_ptr leaves the Transfer in place, so
    // `raw` stays good for the thread.
    reg.transfers.emplace(id, std::move(t));
    raw->worker = HelperThread::start(kWorkerThread, [raw] { run(*raw); });
    if (!raw->worker.joinable()) {
        // A transfer on the main thread would hold the frames for as long as
        // it lasts: the request fails instead, handed over at the next frame.
        raw->response.error = "no thread for the transfer can be made";
        raw->done = true;
    }
    reg.ensureTimer();
    return id;
}

void HttpGet::cancel(int id) {
    Registry& reg = registry();
    auto it = reg.transfers.find(id);
    if (it == reg.transfers.end()) return;
    // Taken out of the map first, so deliverFinished can no longer find it. The join then has to
    // come before `t` is destroyed, as the worker still uses it.
    std::unique_ptr<Transfer> t = std::move(it->second);
    reg.transfers.erase(it);
    t->stop();
    if (t->worker.joinable()) t->worker.join();
}

void HttpGet::abortAll() { registry().abortAll(); }

void HttpGet::useLibraryForTests(const std::string& name) {
    abortAll();  // no worker is left reading the library
    CurlLibrary::reset(name);
}

std::size_t HttpGet::pending() { return registry().transfers.size(); }

void HttpGet::deliverFinished() {
    Registry& reg = registry();
    // Finished transfers leave the map before any handler runs, so a handler may call `start` or
    // `cancel` without upsetting this loop.
    std::vector<std::unique_ptr<Transfer>> finished;
    for (auto it = reg.transfers.begin(); it != reg.transfers.end();) {
        if (it->second->done) {
            finished.push_back(std::move(it->second));
            it = reg.transfers.erase(it);
        } else {
            ++it;
        }
    }
    // Done ahead of the handlers: if one starts a new request, ensureTimer sees no timer and makes
    // a fresh one, which clearing afterwards would remove.
    if (reg.transfers.empty() && reg.timer >= 0) {
        Timers::clear(reg.timer);
        reg.timer = -1;
    }
    for (auto& t : finished) {
        // Hardly waits, since setting `done` was the worker's last step. A transfer that never got
        // a thread has nothing to join.
        if (t->worker.joinable()) t->worker.join();
        if (t->handler) core::Failsafe::run("Web request handler", [&] { t->handler(t->response); });
    }
}

}  // namespace platform::net
