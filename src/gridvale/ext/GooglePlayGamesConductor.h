#pragma once
// The play-games adapter. It is allowed only on the phone platform of the
// play-games edition, which this game never runs as: inactive here.

namespace gridvale::ext {

class GooglePlayGamesConductor {
public:
    GooglePlayGamesConductor() = delete;
    static bool get_allowed() { return false; }
};

}  // namespace gridvale::ext
