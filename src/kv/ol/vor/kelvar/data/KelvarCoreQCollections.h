#pragma once
// The display library's query collections.

namespace kv::ol::vor::kelvar::data {

class KelvarCoreQCollections {
public:
    static constexpr const char* KVIMAGES = "KvImg";  // in-house images made with their collection option
};

}  // namespace kv::ol::vor::kelvar::data
