/*
 * Builds two fixed tables on first use and keeps them for the rest of the run: the records of the
 * sound events, whose `path` is the event part of a sound name, and the list of full sound names.
 * Names are put together as prefix, name and suffix, so "units_", "ALC" and "_pre_action" give
 * "units_ALC_pre_action". The suffixes "_pre_action", "_created" and "_hit" repeat the three event
 * paths, so a changed path needs its suffix changed too. `initer` builds both tables ahead of the
 * first lookup.
 */
#include "gridvale/data/SFXTypes.h"

#include <initializer_list>

namespace gridvale::data {

namespace {

using Names = std::initializer_list<const char*>;

// Group prefix, names and suffix of the shipped sounds.
struct SoundGroup {
    const char* prefix;
    // Empty for the common and status sounds, whose names are complete after the prefix.
    const char* suffix;
    // Only refers to the array behind the braced list, which lives as long as the group itself;
    // the names must be copied out before `buildSounds` returns.
    Names names;
};

// Flattens the groups into full names without folder or extension. A new sound goes into the group
// whose prefix and suffix it shares.
std::vector<std::string> buildSounds() {
    const SoundGroup groups[] = {
        {"common_", "",
         {"anti_conf", "anti_destr", "beginlv", "beginlv_out", "blank", "btn_1_down", "btn_1_up", "btn_2_up",
          "btn_exp", "btn_lvsel", "caster_in", "caster_out", "created_anti", "deflection", "denied",
          "enemykilled_boss", "enemykilled_male", "entitytouch_down", "entitytouch_up", "gravein", "hailstorm",
          "intro_btnbash", "intro_logobash", "lineactget", "lineactinit", "lineactproc", "lvintroscrn_out",
          "lvloadscrn", "lvloadscrn_out", "merge_linlock", "merged_1", "merged_2", "merged_3", "merged_4",
          "merged_5", "move", "perfectclear", "placed", "pluslineact", "poison", "protdeath_female",
          "protdeath_male", "protfume_female", "protfume_male", "scare", "shuffle", "star_1", "star_2", "star_3",
          "startup", "stockitem_awarded", "stockitem_issued", "storage_placed", "toobst", "toobst_spell",
          "turnalert_1", "turnalert_2", "turnalert_3", "turnalert_4", "turnalert_5", "victoryin", "wvdef_in"}},
        {"statuses_", "",
         {"BLINDED", "CELERITY", "CHARGING", "CRITICAL", "DEFLECT", "FROZEN", "FURY", "HOT", "INVISIBLE", "MISS",
          "NIGHTMARE", "NO_EFFECT", "PETRIFIED", "PLAGUED", "PLUSHP", "POISONED", "PROTECT", "STUNNED", "TAR",
          "TURNCOUNT_MINUS", "TURNCOUNT_PLUS_1", "TURNCOUNT_PLUS_2", "TURNCOUNT_PLUS_3", "TURNCOUNT_PLUS_4",
          "TURNCOUNT_PLUS_5", "TURNCOUNT_PLUS_6", "UNCLOAKED", "VULNERABLE"}},
        {"units_", "_pre_action",
         {"ALC", "ASN", "BNT", "CHO", "CMP", "CON", "FBI", "HWM", "MAG", "MIN", "MNT", "MSK", "NCR", "NIN", "PLD",
          "PLG", "PRS", "RCK", "RNG", "SCH", "SCI", "SNP", "SOR", "THF", "VMP", "WAR", "WDR", "WRL", "WZD"}},
        {"enemies_", "_pre_action",
         {"BANDIT", "BANDITHEALER", "BOSS_DEMON", "BOSS_LICH", "CHICKEN", "EVILWIZARD", "EYE", "FROG_BLUE",
          "FROG_GREEN", "GOBLIN", "GOBLINMAGE", "IMP", "MEDUSA", "ORC", "RAVEN", "REAPER", "SHADE_NCR",
          "SHADE_RNG", "SHADE_THF", "SHADE_WZD", "SKELETON", "ZOMBIE"}},
    };
    // Strikers: abbreviations with both a launch and a hit sound, then those
    // with only one of them.
    const Names strikersBoth = {
        "ALC", "ASN", "BAR", "BNT", "CURE", "E_BOSS_DEMON", "E_BOSS_DRAGON", "E_BOSS_HYDRA", "E_BOSS_LICH",
        "E_BOULDER", "E_DAGGER", "E_EYESPELL", "E_FROG_BLUE", "E_FROG_GREEN", "E_GOBMAGESPELL", "E_IMPSPELL",
        "E_MEDUSASPELL", "E_SHADE_RNG", "E_SHADE_THF", "E_SKELEBONE", "E_ZOMBIEBLOB", "HWM", "MGI", "MIN", "MNT",
        "MSK", "NCR", "NIN", "PLD", "PLG", "PRS", "RNG", "SCH", "SCI", "SHR", "SNP", "SOR", "THF", "VIK", "WRL",
        "WZD"};
    // "FBI" here gives "strikers_FBI_created" and no "strikers_FBI_hit".
    const Names strikersCreatedOnly = {"E_EVILWZDSPELL", "E_SHADE_NCR", "E_SHADE_WZD", "FBI", "GROUNDSTRIKE",
                                       "GROUNDSTRIKE_PT2"};
    // "VMP" here gives "strikers_VMP_hit" and no "strikers_VMP_created".
    const Names strikersHitOnly = {"CHO", "CMP", "CON", "E_RAVENSPELL", "E_REAPERSPELL", "E_STONE", "RCK", "VMP",
                                   "WDR"};

    std::vector<std::string> out;
    // The prefix becomes a std::string first, because two C strings cannot be joined with +.
    auto add = [&out](const char* prefix, const Names& names, const char* suffix) {
        for (const char* name : names) out.push_back(std::string(prefix) + name + suffix);
    };
    for (const SoundGroup& g : groups) add(g.prefix, g.names, g.suffix);
    add("strikers_", strikersBoth, "_created");
    add("strikers_", strikersBoth, "_hit");
    add("strikers_", strikersCreatedOnly, "_created");
    add("strikers_", strikersHitOnly, "_hit");
    // Not the same entry as "common_stockitem_awarded", which the first group gives.
    out.push_back("stockitem_awarded");  // passed as plain text
    return out;
}

}  // namespace

// Runs once, from `StaticCatalogue::table`.
Catalogue SFXTypes::build() {
    Catalogue t;
    t.put(PRE_ACTION, {{"path", "pre_action"}});
    t.put(STRIKER_CREATED, {{"path", "created"}});
    t.put(STRIKER_STRUCK, {{"path", "hit"}});
    return t;
}

std::string SFXTypes::path(int event) { return SFXTypesShim().grabText(event, "path"); }

const std::vector<std::string>& SFXTypes::shippedSounds() {
    // A function-local static: built by the first call, and the returned reference stays valid
    // until the program ends.
    static const std::vector<std::string> names = buildSounds();
    return names;
}

// Both results are dropped; the calls are made for the building they cause.
void SFXTypes::initer() {
    SFXTypesShim();
    shippedSounds();
}

}  // namespace gridvale::data
