// Fuzzes the reader of the donor service's answer: any body gives a list of
// records holding exactly a shown name, a finite total and a flag, where the
// name is valid UTF-8 of at most the allowed length, without control
// characters, and comes through cleaning unchanged. Built with clang's
// libFuzzer (tools/fuzz.sh).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Oper.h"
#include "core/Log.h"
#include "gridvale/data/DonorList.h"

namespace {

// The number of code points of valid UTF-8 without control characters, or -1.
int shownLength(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return -1;
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return -1;
        i += len;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Oper::noTrace = true;
        core::Log::setSink([](core::Log::Level, std::string_view) {});
        return true;
    }();
    (void)quiet;
    using gridvale::data::DonorList;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const core::ListPtr list = DonorList::fromBody(body);
    if (!list) std::abort();
    for (const core::Value& v : *list) {
        const core::RecordPtr& r = v.asRecord();
        if (!r || r->size() != 3) std::abort();
        const core::Value* name = r->find("username");
        const core::Value* total = r->find("total_lifetime_donations");
        const core::Value* subscribed = r->find("is_subscribed");
        if (!name || !name->isText() || !total || !total->isNumber() || !subscribed || !subscribed->isBool()) std::abort();
        if (!std::isfinite(total->asFloat())) std::abort();
        const int length = shownLength(name->asText());
        if (length < 0 || length > DonorList::kMaxNameChars) std::abort();
        if (DonorList::cleanName(name->asText()) != name->asText()) std::abort();
    }
    // Any bytes as a name come out clean.
    const std::string cleaned = DonorList::cleanName(body);
    const int length = shownLength(cleaned);
    if (length < 0 || length > DonorList::kMaxNameChars || DonorList::cleanName(cleaned) != cleaned) std::abort();
    return 0;
}
