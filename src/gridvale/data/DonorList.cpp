/*
 * Answers a donor request either at once with an empty list or later with the filtered body of an
 * HTTP GET. `request` reads the two settings, checks the key's form and has `addressFor` build the
 * URL; a failure in these steps ends the request early through `deliver`. The response handler
 * gives the body to `fromBody`, which passes each name through `cleanName` and its glyph set. The
 * transport options are one shared object that `addressFor` and `request` both read, so a test has
 * to set them before it makes a request.
 */
#include "gridvale/data/DonorList.h"

#include <cctype>
#include <cmath>
#include <pugixml.hpp>

#include "core/Json.h"
#include "core/Log.h"
#include "gridvale/util/GameSettings.h"
#include "platform/app/Assets.h"
#include "platform/net/HttpGet.h"
#include "platform/net/WebAddress.h"

namespace gridvale::data {

using core::ListPtr;
using core::Value;
using util::GameSettings;

namespace {

// Created on first use with the header's defaults, under which `addressFor` accepts nothing but
// HTTPS.
DonorList::Transport& transport() {
    static DonorList::Transport t;
    return t;
}

std::string& trustedCertificate() {
    static std::string pem;
    return pem;
}

// 8-4-4-4-12 hexadecimal digits.
bool isKey(std::string_view key) {
    // Checked first, so the fixed dash positions below lie inside the text; 32 digits and 4 dashes
    // make 36.
    if (key.size() != 36) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Each position is the last one plus the dash and four digits: 8, 13, 18, 23. That leaves
        // 12 digits up to the end.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because `isxdigit` is undefined for a negative `char`.
        if (dash ? key[i] != '-' : !std::isxdigit(static_cast<unsigned char>(key[i]))) return false;
    }
    return true;
}

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

void deliver(const core::Callback& callback, const ListPtr& list) {
    if (callback) callback.call({Value(list)});
}

// Decodes one UTF-8 sequence at `i`; U+FFFD for an invalid, overlong or
// surrogate one (dropped by the caller).
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // The lead byte's high bits give the number of bytes that follow: 0x41 none, 0xC3 one, 0xE2
    // two, 0xF0 three. A stray continuation byte such as 0x80 gives -1.
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end of the text is treated like a bad lead byte. Stepping one byte
    // forward keeps the caller's loop moving and lets it pick up again at the next valid byte.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For 0xC3 0xA9, 0xC3 & 0x1F is 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a plain letter after a broken sequence is not
            // swallowed with it.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    // The smallest code point that needs 0, 1, 2 or 3 extra bytes. 0xC0 0x80 decodes to 0, which
    // is below 0x80, and so is refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0xFFFD;
    return cp;
}

// The inverse of `nextCodePoint`. It checks nothing itself and relies on being given a valid code
// point.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

void DonorList::setTransportForTests(const Transport& t, const std::string& trustedCertificatePem) {
    transport() = t;
    trustedCertificate() = trustedCertificatePem;
}

// Built on the first call and kept for the rest of the run, from the `id` of each `char` element
// in the font file.
const std::set<char32_t>& DonorList::glyphs() {
    static const std::set<char32_t> set = [] {
        std::set<char32_t> s;
        if (platform::Assets::exists(kNameFontFile)) {
            pugi::xml_document doc;
            const std::string text = platform::Assets::getText(kNameFontFile);
            if (doc.load_buffer(text.data(), text.size()))
                for (const pugi::xml_node c : doc.child("font").child("chars").children("char"))
                    s.insert(static_cast<char32_t>(c.attribute("id").as_uint()));
        }
        // If the file is absent, unreadable or lists no characters, printable ASCII stands in;
        // with an empty set every name would come out blank.
        if (s.empty())
            for (char32_t c = 0x20; c < 0x7F; ++c) s.insert(c);
        return s;
    }();
    return set;
}

std::string DonorList::cleanName(std::string_view name) {
    const std::set<char32_t>& font = glyphs();
    std::string out;
    // Counts characters and not bytes, so a name of 64 characters can take up to 256 bytes.
    // Dropped characters do not use up the limit.
    int kept = 0;
    for (std::size_t i = 0; i < name.size() && kept < kMaxNameChars;) {
        const char32_t cp = nextCodePoint(name, i);
        // A U+FFFD that really stands in the name is dropped here too, as it cannot be told from a
        // decoding failure.
        if (cp == 0xFFFD || isControl(cp)) continue;
        // The page shows names in capitals: a letter counts when either form has a glyph.
        const char32_t upper = cp < 0x80 ? static_cast<char32_t>(std::toupper(static_cast<int>(cp))) : cp;
        if (!font.count(cp) && !font.count(upper)) continue;
        // Adds the character as it was written, even when only its capital has a glyph.
        appendUtf8(out, cp);
        ++kept;
    }
    return out;
}

// The result is never null. `problem` is written only when something is wrong, so the caller
// passes in an empty string and tests it afterwards.
ListPtr DonorList::fromBody(std::string_view body, std::string* problem) {
    auto result = core::makeList();
    std::string error;
    const std::optional<Value> parsed = core::Json::parse(body, &error);
    if (!parsed) {
        if (problem) *problem = "the answer is not JSON (" + error + ")";
        return result;
    }
    const ListPtr& records = parsed->asList();
    if (!records) {
        if (problem) *problem = "the answer is not a list";
        return result;
    }
    int dropped = 0;
    for (const Value& v : *records) {
        const core::RecordPtr& r = v.asRecord();
        const Value* name = r ? r->find("username") : nullptr;
        const Value* total = r ? r->find("total_lifetime_donations") : nullptr;
        const Value* subscribed = r ? r->find("is_subscribed") : nullptr;
        // A value that is not a record leaves all three pointers null and is dropped by the same
        // test as a missing field.
        if (!name || !name->isText() || !total || !total->isNumber() || !std::isfinite(total->asFloat()) ||
            !subscribed || !subscribed->isBool()) {
            ++dropped;
            continue;
        }
        // Builds a new record, so further fields from the service go no further. A name that
        // `cleanName` empties does not drop its record.
        result->push_back(core::makeRecord({{"username", cleanName(name->asText())},
                                            {"total_lifetime_donations", *total},
                                            {"is_subscribed", *subscribed}}));
    }
    if (problem && dropped) *problem = std::to_string(dropped) + " malformed records dropped";
    return result;
}

std::optional<std::string> DonorList::addressFor(std::string_view base, int limit, std::string* problem) {
    std::string why;
    const std::optional<platform::net::WebAddress> address =
        platform::net::WebAddress::folderWithParameter(base, "limit=" + std::to_string(limit), &why);
    // The tests run in order and the first that fails sets `why`. Plain HTTP passes only when the
    // transport option is on and the host is loopback.
    if (!address) {
        why = "cannot be read: " + why;
    } else if (address->namesUser) {
        // It would go out as a login beside the key.
        why = "names a user";
    } else if (address->scheme != "https" &&
               !(address->scheme == "http" && transport().loopbackHttp && isLoopback(address->host))) {
        why = "is not an HTTPS address";
    } else {
        return address->text;
    }
    if (problem) *problem = why;
    return std::nullopt;
}

void DonorList::request(int limit, const core::Callback& callback) {
    static bool toldUnset = false;
    const std::optional<std::string> key = GameSettings::get(GameSettings::leaderboard_key);
    const std::optional<std::string> base = GameSettings::get(GameSettings::leaderboard_url);
    if (!key || !base) {
        // Logged once per run, since a missing setting is an ordinary state; a malformed setting
        // is logged on every request.
        if (!toldUnset) core::Log::info("Donor list: the donor service is not set up; no request made");
        toldUnset = true;
        deliver(callback, core::makeList());
        return;
    }
    if (!isKey(*key)) {
        core::Log::warn("Donor list: the setting " + std::string(GameSettings::leaderboard_key) +
                        " is not a key of the expected form; no request made");
        deliver(callback, core::makeList());
        return;
    }
    std::string problem;
    const std::optional<std::string> address = addressFor(*base, limit, &problem);
    if (!address) {
        core::Log::warn("Donor list: the setting " + std::string(GameSettings::leaderboard_url) + " " + problem +
                        "; no request made");
        deliver(callback, core::makeList());
        return;
    }
    platform::net::HttpRequest req;
    req.url = *address;
    req.headers.emplace_back("X-Game-Api-Key", *key);
    req.connectTimeoutMs = transport().connectTimeoutMs;
    req.totalTimeoutMs = transport().totalTimeoutMs;
    req.maxBodyBytes = kMaxBodyBytes;
    req.maxRedirects = 3;
    // Follows the same switch as `addressFor`, so the two agree on whether plain HTTP is possible.
    req.allowPlainHttp = transport().loopbackHttp;
    req.trustedCertificatePem = trustedCertificate();
    // The callback is captured by copy because `request` may return before the answer comes.
    platform::net::HttpGet::start(std::move(req), [callback](const platform::net::HttpResponse& response) {
        if (response.outcome != platform::net::HttpResponse::Outcome::OK) {
            core::Log::warn("Donor list: no answer (" + response.error + ")");
            deliver(callback, core::makeList());
            return;
        }
        std::string problem;
        ListPtr list = fromBody(response.body, &problem);
        // Dropped records are only logged; the sound ones are still delivered.
        if (!problem.empty()) core::Log::warn("Donor list: " + problem);
        deliver(callback, list);
    });
}

}  // namespace gridvale::data
