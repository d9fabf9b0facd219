#include "kv/ol/vor/kelvar/display/KvHubKey.h"

#include <cstdint>

namespace kv::ol::vor::kelvar::display {

KvHubKey::KvHubKey() {
    static std::uint64_t next = 0;
    anonymous_ = "~";
    anonymous_ += std::to_string(++next);
}

}  // namespace kv::ol::vor::kelvar::display
