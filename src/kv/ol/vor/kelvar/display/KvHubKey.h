#pragma once
// The id part of the hub key of an in-house display: its id, or for an
// object made without one a key of its own ("~" and a serial number, which
// no generated id can be), so that one object's Destroy never touches what
// another object registered.

#include <string>

namespace kv::ol::vor::kelvar::display {

class KvHubKey {
public:
    KvHubKey();
    const std::string& of(const std::string& id) const { return id.empty() ? anonymous_ : id; }

private:
    std::string anonymous_;
};

}  // namespace kv::ol::vor::kelvar::display
