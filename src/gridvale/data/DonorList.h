#pragma once
// The list of the game's donors, fetched from the maker's donor service for
// the supporters page: GET <base address>/?limit=<limit> with the header
// X-Game-Api-Key. The base address and the key are settings
// (util::GameSettings "leaderboard_url" and "leaderboard_key"); the key is
// never logged. With either missing or malformed no request is made, with a
// log line. The address is read and written by libcurl (`addressFor`), so the
// host checked is the host the key goes to: HTTPS only, no user part (it
// would go out as a login beside the key), a query of the base address kept
// with the limit added to it.
//
// The answer is checked before anyone sees it. It must be a JSON array of
// records with a text `username`, a finite number `total_lifetime_donations`
// and a boolean `is_subscribed`; a record that falls short is dropped, and
// the records handed on hold exactly these three fields. A name loses
// control characters and every character the supporters font has no glyph
// for, and is cut to `kMaxNameChars` characters. Anything else (no answer,
// an HTTP error, a time-out, a body over 64 KiB, text that is not JSON, JSON
// that is not an array) gives an empty list and a log line.
//
// The callback receives one list, never null, once per request: on the main
// thread at a frame after the answer, or before `request` returns when no
// request can be made. A dead callback (its object is gone) is not called.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/Callback.h"
#include "core/Value.h"

namespace gridvale::data {

class DonorList {
public:
    DonorList() = delete;

    static constexpr int kMaxNameChars = 64;
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    // The font the supporters page writes the names in.
    static constexpr const char* kNameFontFile = "assets/fonts/92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml";

    static void request(int limit, const core::Callback& callback);

    // The request's address for the base address `base`: the base taken as
    // a folder, without its fragment, "limit=<limit>" added after its query
    // ("https://host/api?x=1" gives "https://host/api/?x=1&limit=10").
    // Nothing, and what is wrong with the base in `problem` ("names a user",
    // "is not an HTTPS address", "cannot be read: ..."), when it is not one
    // the key is sent to.
    static std::optional<std::string> addressFor(std::string_view base, int limit, std::string* problem = nullptr);

    // The checked list of an answer's body; `problem` tells what was wrong.
    static core::ListPtr fromBody(std::string_view body, std::string* problem = nullptr);
    // A donor's name as the supporters page can show it.
    static std::string cleanName(std::string_view name);

    // Tests reach a server of their own on loopback over plain HTTP, with
    // short time-outs, or over HTTPS trusting the server's own certificate.
    struct Transport {
        bool loopbackHttp = false;
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 20000;
    };
    // `trustedCertificatePem`: the test server's own certificate, trusted in
    // place of the system's (empty: the system's).
    static void setTransportForTests(const Transport& transport, const std::string& trustedCertificatePem = "");

private:
    static const std::set<char32_t>& glyphs();
};

}  // namespace gridvale::data
