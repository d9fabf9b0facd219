#pragma once
// A web address as libcurl reads it. Every request hands its address to
// libcurl, so every check of an address (its scheme, its host, whether it
// names a user) reads the address with libcurl's own parser, and every
// address the game puts together is written by it: the host checked is the
// host contacted. An address is read as written, with its scheme: nothing is
// guessed ("example.com/list" is not an address). libcurl is loaded at the
// first read (see CurlLibrary); without it nothing is read, and the reason is
// given.
//
// Runs on the main thread, and on a request's worker (which starts only once
// the library is loaded).

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

struct WebAddress {
    // The whole address as libcurl writes it out.
    std::string text;
    // Lower case.
    std::string scheme;
    // As libcurl reads it (percent escapes decoded, IPv4 numbers in their
    // dotted form: "12" is "0.0.0.12", an IPv6 address in brackets), its
    // letters A-Z in lower case. Empty when the address has none.
    std::string host;
    // The written port, else the scheme's own; empty when the scheme has none.
    std::string port;
    // Without the "?"; empty when there is none.
    std::string query;
    // A user name or a password is written, even an empty one ("https://@host/").
    bool namesUser = false;

    // Blanks are not allowed in an address; a page handed to a browser may
    // hold them in its path, query and fragment (never in its host).
    enum class Blanks { REFUSED, ALLOWED };

    // `address` as libcurl reads it, or nothing (and why in `problem`) when
    // libcurl cannot be loaded or cannot read it. A NUL character is never
    // part of an address.
    static std::optional<WebAddress> read(std::string_view address, Blanks blanks = Blanks::REFUSED,
                                          std::string* problem = nullptr);

    // `address` taken as a folder (its path ends in one "/"), without its
    // fragment, with `parameter` added after the query it has:
    // "https://host/ok?x=1" and "limit=10" give "https://host/ok/?x=1&limit=10".
    static std::optional<WebAddress> folderWithParameter(std::string_view address, std::string_view parameter,
                                                         std::string* problem = nullptr);
};

}  // namespace platform::net
