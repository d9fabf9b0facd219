// Fuzzes the settings file and the addresses read from it: any text of
// settings.conf goes through the settings reader, its donation page through
// the page opener's decision (the page allowed, then it and the donor
// service's address opened), and the donor service's base address through
// the donor request's address. A value read is a non-empty part of one line
// without blanks at its ends, an empty line sets nothing and a later line
// wins; an address the opener opens has the host the check allowed as libcurl
// reads it, and the donor request goes to the host of its base over HTTPS,
// with no user part and the limit in its query.
//
// libcurl is linked here as the reference: an address is read as a transfer
// reads the address it is given (a scheme guessed when none is written,
// schemes it has no support for read too); a page may hold blanks outside
// its host, which a browser takes. Built with clang's libFuzzer
// (tools/fuzz.sh).

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Oper.h"
#include "core/Log.h"
#include "gridvale/data/DonorList.h"
#include "gridvale/util/GameSettings.h"
#include "platform/app/System.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "settings fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

struct Contacted {
    std::string scheme, host, query;
    bool namesUser = false;
};

// The address as a transfer of libcurl reads it, or nothing.
std::optional<Contacted> contacted(const std::string& address, bool blanks) {
    if (address.find('\0') != std::string::npos) return std::nullopt;
    CURLU* url = curl_url();
    std::optional<Contacted> out;
    const unsigned flags = CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME | (blanks ? CURLU_ALLOW_SPACE : 0u);
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), flags) == CURLUE_OK) {
        out.emplace();
        const auto part = [&](CURLUPart p, std::string& into) {
            char* v = nullptr;
            const bool there = curl_url_get(url, p, &v, 0) == CURLUE_OK && v;
            if (there) into = v;
            curl_free(v);
            return there;
        };
        std::string ignored;
        part(CURLUPART_SCHEME, out->scheme);
        part(CURLUPART_HOST, out->host);
        part(CURLUPART_QUERY, out->query);
        out->namesUser = part(CURLUPART_USER, ignored) || part(CURLUPART_PASSWORD, ignored);
        for (std::string* s : {&out->scheme, &out->host})
            for (char& c : *s)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    curl_url_cleanup(url);
    return out;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A value the reader gave `name` in `text`, checked against what two lines
// added at the end must do to it.
std::optional<std::string> readSetting(const std::string& text, const char* name) {
    using gridvale::util::GameSettings;
    const std::optional<std::string> value = GameSettings::fromText(text, name);
    if (value && (value->empty() || value->find('\n') != std::string::npos || blank(value->front()) ||
                  blank(value->back())))
        fail("a value that is not a trimmed part of one line", *value);
    if (GameSettings::fromText(text + "\n" + name + " =\n", name) != value)
        fail("an empty line set something", name);
    if (GameSettings::fromText(text + "\n" + name + " = later\n", name) != "later")
        fail("a later line did not win", name);
    return value;
}

void checkPages(const std::string& page, const std::optional<std::string>& other) {
    using platform::System;
    System::ForTests::clearAllowedPages();
    if (!System::allowPage(page)) return;
    const std::optional<std::string> allowed = System::hostOf(page);
    if (!allowed) fail("an allowed page has no host", page);
    for (const std::optional<std::string>& address : {std::optional<std::string>(page), other}) {
        if (!address || System::refusalOf(*address)) continue;
        const std::optional<std::string> checked = System::hostOf(*address);
        const std::optional<Contacted> reached = contacted(*address, true);
        if (!checked || *checked != *allowed) fail("opened on a host that was not allowed", *address);
        if (!reached) fail("opened an address libcurl cannot read", *address);
        if (reached->host != *checked)
            fail("the host checked is not the host contacted", *address + " (" + *checked + ", " + reached->host + ")");
        if (reached->namesUser) fail("opened an address with a user part", *address);
        if (reached->scheme != "http" && reached->scheme != "https") fail("opened another scheme", *address);
    }
}

void checkDonorAddress(const std::string& base, int limit) {
    const std::optional<std::string> address = gridvale::data::DonorList::addressFor(base, limit);
    if (!address) return;
    const std::optional<Contacted> from = contacted(base, false);
    const std::optional<Contacted> to = contacted(*address, false);
    if (!from || !to) fail("a request to an address libcurl cannot read", base + " -> " + *address);
    if (to->scheme != "https") fail("a request that is not HTTPS", *address);
    if (from->namesUser || to->namesUser) fail("a request with a user part", base + " -> " + *address);
    if (to->host != from->host)
        fail("the request goes to another host than its base's",
             base + " -> " + *address + " (" + from->host + ", " + to->host + ")");
    const std::string param = "limit=" + std::to_string(limit);
    const std::size_t at = to->query.size() < param.size() ? std::string::npos : to->query.size() - param.size();
    if (at == std::string::npos || to->query.compare(at, std::string::npos, param) != 0 ||
        (at > 0 && to->query[at - 1] != '&'))
        fail("the limit is not the last part of the request's query", *address);
}

}  // namespace

// Nothing is traced or logged: a duplicate line or a refused address logs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Oper::noTrace = true;
    core::Log::setSink([](core::Log::Level, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using gridvale::util::GameSettings;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> page = readSetting(text, GameSettings::donate_url);
    const std::optional<std::string> base = readSetting(text, GameSettings::leaderboard_url);
    if (page) checkPages(*page, base);
    if (base) checkDonorAddress(*base, 1 + static_cast<int>(size % 100));
    return 0;
}
