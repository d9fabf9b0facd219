#pragma once
// Whether the running level is a shadow level of the second campaign (ids
// above 300). Reads the level id on every call; no state.

namespace gridvale::util::iss {

class ClassForIsShadowLv {
public:
    ClassForIsShadowLv() = delete;
    static bool isShadowLv();
};

}  // namespace gridvale::util::iss
