/*
 * Looks constants up by name in two tables, the delays and the entries expanded from the header's
 * macro. A new achievement needs only its macro row; a new delay must also be added to kDelays by
 * hand.
 */
#include "gridvale/data/Achievements.h"

namespace gridvale::data {

namespace {
struct Delay {
    std::string_view name;
    int ms;
};
constexpr Delay kDelays[] = {{"delay_getunit", Achievements::delay_getunit},
                             {"delay_lvcompscrn", Achievements::delay_lvcompscrn},
                             {"delay_lvcompscrn_extra", Achievements::delay_lvcompscrn_extra}};
}  // namespace

const std::vector<Achievements::Entry>& Achievements::all() {
#define GRIDVALE_ACHIEVEMENT_ENTRY(name, id) Entry{#name, id},
    static const std::vector<Entry> entries{GRIDVALE_ACHIEVEMENTS(GRIDVALE_ACHIEVEMENT_ENTRY)};
#undef GRIDVALE_ACHIEVEMENT_ENTRY
    return entries;
}

std::vector<std::string_view> Achievements::names() {
    std::vector<std::string_view> out;
    for (const Delay& d : kDelays) out.push_back(d.name);
    for (const Entry& e : all()) out.push_back(e.name);
    return out;
}

// Matches constant names exactly, not ids: "CLEARLV_1" gives "complv_1", while "complv_1" itself
// gives null.
core::Value Achievements::byName(std::string_view name) {
    for (const Delay& d : kDelays)
        if (d.name == name) return d.ms;
    for (const Entry& e : all())
        if (e.name == name) return e.id;
    return core::Value();
}

}  // namespace gridvale::data
