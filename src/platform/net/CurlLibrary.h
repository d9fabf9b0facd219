#pragma once
// libcurl, loaded at the first web request or address read rather than with
// the program: it brings in a TLS library and some thirty others, which no
// start-up needs. Only this folder uses it (HttpGet for the transfers,
// WebAddress for reading and writing addresses); never unloaded once loaded.
// `load` runs on the main thread, before any worker starts; the workers only
// read the table.

#include <curl/curl.h>

#include <string>

#include "platform/app/RuntimeLibrary.h"

namespace platform::net {

#define GRIDVALE_CURL_FUNCTIONS \
    X(easy_cleanup) \
    X(easy_getinfo) \
    X(easy_init) \
    X(easy_setopt) \
    X(easy_strerror) \
    X(free) \
    X(global_init) \
    X(multi_add_handle) \
    X(multi_cleanup) \
    X(multi_info_read) \
    X(multi_init) \
    X(multi_perform) \
    X(multi_poll) \
    X(multi_remove_handle) \
    X(multi_wakeup) \
    X(slist_append) \
    X(slist_free_all) \
    X(url) \
    X(url_cleanup) \
    X(url_get) \
    X(url_set) \
    X(url_strerror)

struct CurlLibrary : RuntimeLibrary::State {
#define X(name) decltype(&::curl_##name) name = nullptr;
    GRIDVALE_CURL_FUNCTIONS
#undef X

    static constexpr const char* kDefaultName = "libcurl.so.4";

    // The table as loaded so far (a worker's view: loaded before it started).
    // Kept past the end of the program, for the workers stopped at exit.
    static CurlLibrary& loaded();
    // Loads and sets up the library on the first call of the run (main
    // thread); `usable` false and `loadError` say when it cannot be used.
    static const CurlLibrary& load();
    // Forgets the table; the next `load` opens `name` (empty: the default).
    // Only while no worker runs.
    static void reset(const std::string& name);
};

}  // namespace platform::net
