#pragma once
// Random picks from the content lists, through the game's random source
// (an inclusive index range, as Oper.randRange draws it).

#include <functional>
#include <span>

namespace gridvale::data {

class RandomPick {
public:
    RandomPick() = delete;
    // A uniformly drawn entry; 0 for an empty list.
    static int any(std::span<const int> list);
    // A uniformly drawn entry among those `acceptable` takes, each as likely
    // as redrawing until one is taken would make it; when the list holds
    // none, a uniformly drawn entry of the whole list. Always one draw.
    static int acceptable(std::span<const int> list, const std::function<bool(int)>& acceptable);
};

}  // namespace gridvale::data
