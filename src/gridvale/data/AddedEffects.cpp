/*
 * Keeps one table, built on the first call and shared by every later one. Lookups go through it,
 * and the init call does nothing but force that first build.
 */
#include "gridvale/data/AddedEffects.h"

namespace gridvale::data {

const std::map<std::string, std::string, std::less<>>& AddedEffects::AddedEffectsShim() {
    // The operation can't be derived from the key: SLOW maps to "affect_turnCount", and the prefix
    // is "affect_" for some keys and "effect_" for others. The std::less<> comparator lets grab
    // search with a string_view without building a string.
    static const std::map<std::string, std::string, std::less<>> table{
        {"SLOW", "affect_turnCount"},
        {"STUN", "effect_stun"},
        {"POISON", "effect_poison"},
        {"PLAGUE", "effect_plague"},
        {"CURE", "effect_cure"},
        {"PANACEA", "effect_panacea"},
        {"CELERITY", "effect_celerity"},
        {"PROTECT", "effect_protect"},
        {"BLIND", "effect_blind"},
        {"TRANSFIX", "effect_transfix"},
        {"HEALOVERTIME", "effect_healOverTime"},
        {"NIGHTMARE", "effect_nightmare"},
        {"INVISIBLE", "effect_invisible"},
        {"PETRIFY", "effect_petrify"},
        {"FREEZE", "effect_freeze"},
        {"THROATSTAB", "effect_throatstab"},
        {"TAR", "effect_tar"},
        {"HASTE", "affect_haste"},
        {"DISCARD", "affect_discard"},
        {"CHICKEN", "affect_chicken"},
        {"DEFLECT", "effect_deflect"},
        {"VULNERABLE", "effect_vulnerable"},
        {"EXPOSED", "effect_exposed"},
        {"UNCLOAK", "affect_uncloak"},
        {"TRANSMUTE", "affect_transmute"},
    };
    return table;
}

// Returns a copy, so callers can't alter the table through it.
std::string AddedEffects::grab(std::string_view key, std::string_view fallback) {
    const auto& table = AddedEffectsShim();
    auto it = table.find(key);
    return it == table.end() ? std::string(fallback) : it->second;
}

void AddedEffects::initer() { AddedEffectsShim(); }

}  // namespace gridvale::data
