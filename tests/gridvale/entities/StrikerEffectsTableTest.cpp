// Every added effect the striker table names is handled: the combatants'
// operations land on a combatant with their notice, and the two effects of
// the specks are left to the specks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "gridvale/data/AddedEffects.h"
#include "gridvale/entities/CombatFixture.h"

namespace entitytest {
namespace {

// The effects that strikers put on specks (petrify, transmute).
const std::set<std::string> specksEffects{"effect_petrify", "affect_transmute"};

// What each combatant effect shows when it lands on an unhurt, placed combatant.
const std::map<std::string, std::string> notices{
    {"affect_chicken", "effects/DUST/"},        {"affect_discard", "effects/DUST/"},
    {"affect_haste", "TURNCOUNT_MINUS"},       {"affect_turnCount", "TURNCOUNT_PLUS_"},
    {"affect_uncloak", "TURNCOUNT_PLUS_6+"},   {"effect_blind", "BLINDED+"},
    {"effect_celerity", "CELERITY"},           {"effect_cure", "PLUSHP"},
    {"effect_deflect", "DEFLECT+"},            {"effect_exposed", "EXPOSED+"},
    {"effect_freeze", "FROZEN+"},              {"effect_healOverTime", "HOT"},
    {"effect_invisible", "INVISIBLE"},         {"effect_nightmare", "NIGHTMARE+"},
    {"effect_panacea", "PANACEA"},             {"effect_plague", "PLAGUED+"},
    {"effect_poison", "POISONED+"},            {"effect_protect", "PROTECT"},
    {"effect_stun", "STUNNED+"},               {"effect_tar", "TAR+"},
    {"effect_throatstab", "THROAT_STAB+"},     {"effect_transfix", "TRANSFIXED+"},
    {"effect_vulnerable", "VULNERABLE+"},
};

class StrikerEffectsTable : public CombatTest {};

TEST_F(StrikerEffectsTable, TheCombatantsKnowExactlyTheAddedEffectsThatAreNotTheSpecks) {
    std::set<std::string> expected;
    for (const auto& [key, operation] : gridvale::data::AddedEffects::AddedEffectsShim())
        if (!specksEffects.count(operation)) expected.insert(operation);
    const std::vector<std::string> names = ActiveEntity::addedEffectNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    for (const std::string& name : names) EXPECT_TRUE(notices.count(name)) << name;
}

TEST_F(StrikerEffectsTable, EveryStrikersAddedEffectLandsOnACombatantOrIsASpecksEffect) {
    recordEnemies();
    int combatantEffects = 0;
    for (const auto& [kind, row] : StrikersData::StrikersDataShim().rows()) {
        const std::string name = row->get("addedEffect", "").asText();
        if (name.empty()) continue;
        if (specksEffects.count(name)) {
            EXPECT_GE(kind, 40) << name << ": a speck's effect comes from an enemy's striker";
            EXPECT_FALSE(ActiveEntity::handlesAddedEffect(name)) << name;
            continue;
        }
        ASSERT_TRUE(ActiveEntity::handlesAddedEffect(name)) << kind << " " << name;
        ++combatantEffects;
        Fighter* f = fighter({{"hp", 12}});
        f->set_hp(8);
        AStriker* s = striker(kind, f);
        takePopUps();
        effects.clear();
        drawsAll(0);  // hits, lands, least of every range
        EXPECT_TRUE(f->struck(s)) << kind;
        wait(3000);  // the special agent's effect comes last, 2800 ms after its hit
        std::vector<std::string> shown = popUps;
        shown.insert(shown.end(), effects.begin(), effects.end());
        const std::string& notice = notices.at(name);
        const bool found = std::any_of(shown.begin(), shown.end(),
                                       [&](const std::string& n) { return n.rfind(notice, 0) == 0; });
        EXPECT_TRUE(found) << "striker " << kind << " (" << name << ") showed no " << notice;
        if (!PLFighter::isFree(f)) f->Destroy();
    }
    EXPECT_GE(combatantEffects, 15);
    EXPECT_EQ(enemiesMade.size(), 1u);  // the one chicken
}

}  // namespace
}  // namespace entitytest
