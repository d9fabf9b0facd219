#pragma once
// The added-effect table: effect key (for example "POISON") to the name of
// the struck entity's operation that applies it ("effect_poison").

#include <map>
#include <string>
#include <string_view>

namespace gridvale::data {

class AddedEffects {
public:
    AddedEffects() = delete;
    static const std::map<std::string, std::string, std::less<>>& AddedEffectsShim();
    // The operation of the key; `fallback` for an unknown key (keys are
    // case-sensitive).
    static std::string grab(std::string_view key, std::string_view fallback = {});
    static void initer();
};

}  // namespace gridvale::data
