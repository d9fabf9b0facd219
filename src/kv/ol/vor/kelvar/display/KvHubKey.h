#pragma once
// The id part of the hub key of an in-house display: its id, or for an
// object made without one a key of its own ("~" and a serial number, which
// no generated id can be), so that one object's Destroy never touches what
// another object registered.
//
// The serial number is taken when the key is made, in the order the objects
// are made; its text is written only when an object without an id is first
// asked for its key (most objects carry an id and never need it).

#include <cstdint>
#include <string>

namespace kv::ol::vor::kelvar::display {

class KvHubKey {
public:
    KvHubKey();
    const std::string& of(const std::string& id) const { return id.empty() ? anonymous() : id; }

private:
    const std::string& anonymous() const;

    std::uint64_t serial_;
    mutable std::string anonymous_;
};

}  // namespace kv::ol::vor::kelvar::display
