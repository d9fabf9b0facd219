#include "platform/net/WebAddress.h"

#include "platform/net/CurlLibrary.h"

namespace platform::net {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A parsed address of libcurl's, freed with it.
class CurlAddress {
public:
    explicit CurlAddress(const CurlLibrary& lib) : lib_(lib), url_(lib.url()) {}
    ~CurlAddress() {
        if (url_) lib_.url_cleanup(url_);
    }
    CurlAddress(const CurlAddress&) = delete;
    CurlAddress& operator=(const CurlAddress&) = delete;

    // Sets a part (the whole address: CURLUPART_URL); nothing, or why not.
    std::optional<std::string> set(CURLUPart part, const char* value, unsigned flags) {
        if (!url_) return std::string("out of memory");
        const CURLUcode code = lib_.url_set(url_, part, value, flags);
        if (code == CURLUE_OK) return std::nullopt;
        return std::string(lib_.url_strerror(code));
    }
    // A part, or nothing when the address has none.
    std::optional<std::string> get(CURLUPart part, unsigned flags = 0) const {
        char* value = nullptr;
        if (lib_.url_get(url_, part, &value, flags) != CURLUE_OK || !value) return std::nullopt;
        std::string out = value;
        lib_.free(value);
        return out;
    }

    WebAddress parts() const {
        WebAddress a;
        a.scheme = get(CURLUPART_SCHEME).value_or("");
        a.host = get(CURLUPART_HOST).value_or("");
        for (std::string* s : {&a.scheme, &a.host})
            for (char& c : *s) c = lowerAscii(c);
        a.port = get(CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("");
        a.query = get(CURLUPART_QUERY).value_or("");
        a.namesUser = get(CURLUPART_USER) || get(CURLUPART_PASSWORD);
        // Last: writing the whole address out escapes a "%" of the host in
        // the parsed address itself (libcurl 7.88), so that a later read of
        // the host would give "%25" and another write "%2525".
        a.text = get(CURLUPART_URL).value_or("");
        return a;
    }

private:
    const CurlLibrary& lib_;
    CURLU* url_;
};

// The library, or nothing with the reason in `problem`.
const CurlLibrary* library(std::string* problem) {
    const CurlLibrary& lib = CurlLibrary::load();
    if (lib.usable) return &lib;
    if (problem) *problem = lib.loadError;
    return nullptr;
}

// Reads `address` into `url`; false (and why) when it cannot be read.
bool readInto(CurlAddress& url, std::string_view address, unsigned flags, std::string* problem) {
    if (address.find('\0') != std::string_view::npos) {
        if (problem) *problem = "it holds a NUL character";
        return false;
    }
    const std::string text(address);
    if (const std::optional<std::string> why = url.set(CURLUPART_URL, text.c_str(), flags)) {
        if (problem) *problem = "the web library cannot read it (" + *why + ")";
        return false;
    }
    return true;
}

// `a` when its written text, read again (as whoever it is handed to reads
// it), names the same place; nothing (and why) when it does not. An escape
// may hide what libcurl takes for a number until it is decoded: the host of
// "https://0x7f.1%2e43" reads as "0x7f.1.43", which written out and read
// again is 127.1.0.43.
std::optional<WebAddress> settled(const CurlLibrary& lib, WebAddress a, unsigned flags, std::string* problem) {
    CurlAddress again(lib);
    std::string why;
    if (!readInto(again, a.text, flags, &why)) {
        if (problem) *problem = "once written out " + why;
        return std::nullopt;
    }
    const WebAddress b = again.parts();
    if (b.scheme != a.scheme || b.host != a.host || b.port != a.port || b.namesUser != a.namesUser) {
        if (problem)
            *problem = "it reads as another address once written out (host " + a.host + ", then " + b.host + ")";
        return std::nullopt;
    }
    return a;
}

}  // namespace

std::optional<WebAddress> WebAddress::read(std::string_view address, Blanks blanks, std::string* problem) {
    const CurlLibrary* lib = library(problem);
    if (!lib) return std::nullopt;
    CurlAddress url(*lib);
    const unsigned flags = blanks == Blanks::ALLOWED ? CURLU_ALLOW_SPACE : 0u;
    if (!readInto(url, address, flags, problem)) return std::nullopt;
    return settled(*lib, url.parts(), flags, problem);
}

std::optional<WebAddress> WebAddress::folderWithParameter(std::string_view address, std::string_view parameter,
                                                          std::string* problem) {
    const CurlLibrary* lib = library(problem);
    if (!lib) return std::nullopt;
    CurlAddress url(*lib);
    if (!readInto(url, address, 0, problem)) return std::nullopt;
    std::string path = url.get(CURLUPART_PATH).value_or("");
    while (!path.empty() && path.back() == '/') path.pop_back();
    path += '/';
    const std::string param(parameter);
    std::optional<std::string> why = url.set(CURLUPART_PATH, path.c_str(), 0);
    if (!why) why = url.set(CURLUPART_FRAGMENT, nullptr, 0);
    if (!why) why = url.set(CURLUPART_QUERY, param.c_str(), CURLU_APPENDQUERY);
    if (why) {
        if (problem) *problem = "the web library cannot write it (" + *why + ")";
        return std::nullopt;
    }
    return settled(*lib, url.parts(), 0, problem);
}

}  // namespace platform::net
