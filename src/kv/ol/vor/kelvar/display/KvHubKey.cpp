#include "kv/ol/vor/kelvar/display/KvHubKey.h"

#include <cstdint>
#include <cstdio>

namespace kv::ol::vor::kelvar::display {

KvHubKey::KvHubKey() {
    static std::uint64_t next = 0;
    char text[24];
    std::snprintf(text, sizeof text, "~%llu", static_cast<unsigned long long>(++next));
    anonymous_ = text;
}

}  // namespace kv::ol::vor::kelvar::display
