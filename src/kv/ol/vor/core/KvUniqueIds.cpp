#include "kv/ol/vor/core/KvUniqueIds.h"

#include <unordered_set>

#include "core/Log.h"

namespace kv::ol::vor::core {

namespace {
std::unordered_set<std::string>& givenIds() {
    static std::unordered_set<std::string> ids;
    return ids;
}
// Short ids run out; past this many draws a repeat is given (and logged).
constexpr int kMaxDraws = 1000;
}  // namespace

std::string KvUniqueIds::draw(int length, const std::function<int()>& pick) {
    if (length <= 0) return std::string();
    std::string id;
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        id.clear();
        for (int i = 0; i < length; ++i) {
            int p = pick();
            if (p < 0 || p > 61) p = 0;
            id += chars[p];
        }
        if (givenIds().insert(id).second) return id;
    }
    ::core::Log::warn("No unused id of length " + std::to_string(length) + " left; repeating " + id);
    return id;
}

bool KvUniqueIds::given(const std::string& id) { return givenIds().count(id) > 0; }

void KvUniqueIds::reset() { givenIds().clear(); }

::core::Random& KvUniqueIds::source() {
    static ::core::Random ids(0x1D5EED0A11ULL);
    return ids;
}

}  // namespace kv::ol::vor::core
