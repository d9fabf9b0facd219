/*
 * Fills one process-wide table of libcurl function pointers and hands it out by reference. The
 * library name is kept apart from the table, so replacing the table leaves the name for the next
 * load.
 */
#include "platform/net/CurlLibrary.h"

namespace platform::net {

namespace {

std::string& curlLibraryName() {
    static std::string name = CurlLibrary::kDefaultName;
    return name;
}

}  // namespace

CurlLibrary& CurlLibrary::loaded() {
    static auto* table = new CurlLibrary;
    return *table;
}

const CurlLibrary& CurlLibrary::load() {
    CurlLibrary& lib = loaded();
    // Past this point setup would run again and the error text would get its prefix twice.
    if (lib.tried) return lib;
    RuntimeLibrary::loadOnce(lib, curlLibraryName(), [](RuntimeLibrary& library, CurlLibrary& table) {
// For `easy_init` this looks up "curl_easy_init" and stores it in `table.easy_init`.
#define X(name) library.find(table.name, "curl_" #name);
        GRIDVALE_CURL_FUNCTIONS
#undef X
    });
    if (lib.usable) {
        // Once, before any transfer; the workers never set it up themselves.
        lib.global_init(CURL_GLOBAL_DEFAULT);
    } else {
        lib.loadError = "cannot load the web library: " + lib.loadError;
    }
    return lib;
}

void CurlLibrary::reset(const std::string& name) {
    curlLibraryName() = name.empty() ? kDefaultName : name;
    loaded() = CurlLibrary();
}

}  // namespace platform::net
