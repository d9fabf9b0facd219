#pragma once
// Whether the running level belongs to the second campaign, normal or
// shadow (ids above 200). Reads the level id on every call; no state.

namespace gridvale::util::iss {

class ISSUtil {
public:
    ISSUtil() = delete;
    static bool isAnyExpLv();
};

}  // namespace gridvale::util::iss
