/*
 * Numbers the keys from one counter shared by the whole program and writes a key's text on demand;
 * the first key gets 1, so its text is "~1".
 */
#include "kv/ol/vor/kelvar/display/KvHubKey.h"

#include "core/CompilerAlarms.h"

namespace kv::ol::vor::kelvar::display {

namespace {
std::uint64_t nextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

KvHubKey::KvHubKey() : serial_(nextSerial()) {}

const std::string& KvHubKey::anonymous() const {
    GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
    if (anonymous_.empty()) anonymous_ = "~" + std::to_string(serial_);
    GRIDVALE_GCC_FALSE_ALARM_END
    return anonymous_;
}

}  // namespace kv::ol::vor::kelvar::display
