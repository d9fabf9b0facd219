/*
 * Builds the content tables in a fixed order, then cross-checks them against each other: ids that
 * one table names must exist in another, and fields that belong together must appear together.
 * Four check functions, for units, actions, strikers and the rest, write their findings into one
 * shared collector. Where NDEBUG is not defined, start-up throws when there is any finding; the
 * list of findings can also be asked for directly in any build.
 */
#include "gridvale/data/ContentCatalogues.h"

#include <set>
#include <span>
#include <stdexcept>
#include <string_view>

#include "core/Num.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/AddedEffects.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/EnemyActionsData.h"
#include "gridvale/data/EntityMotionTypes.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/SFXTypes.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StockItems.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/data/StrikersAnimTrailTypes.h"
#include "gridvale/data/StrikersData.h"
#include "gridvale/data/UnitActionsData.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/data/VisualEffectTypes.h"

namespace gridvale::data {

namespace {

// Collects failures as text instead of stopping at the first, so one run reports them all. A check
// that fails must therefore not be relied on as a guard: the code after it still runs.
class Checker {
public:
    void require(bool ok, const std::string& what) {
        if (!ok) out.push_back(what);
    }
    void listIn(std::span<const int> list, const Catalogue& table, const std::string& listName) {
        for (int id : list) require(table.has(id), listName + " names " + num(id) + ", which has no record");
    }
    static std::string num(int v) { return core::Num::toString(v); }

    std::vector<std::string> out;
};

// Action types the turn engine carries out for a unit, and for an enemy.
const std::set<int> kUnitActionTypes{ActionTypes::TARGETS_ENEMY, ActionTypes::TARGETS_SELF,
                                     ActionTypes::TARGETS_PROTECTEE};
// Differs from the unit set: an enemy may aim at units and tiles but not at itself. A type added
// to the turn handling has to be added here too, or its rows are reported.
const std::set<int> kEnemyActionTypes{ActionTypes::TARGETS_ENEMY, ActionTypes::TARGETS_UNIT,
                                      ActionTypes::TARGETS_PROTECTEE, ActionTypes::TARGETS_TILE};

// Checks each unit kind against the lineage, action and stock tables, then checks the lists that
// name unit kinds.
void checkUnits(Checker& c) {
    const Catalogue& units = UnitsData::unitsDataShim();
    std::set<int> colours;
    for (const auto& [id, record] : units.rows()) {
        const std::string kind = "unit kind " + Checker::num(id);
        c.require(record->has("abbr") && record->has("type") && record->has("kindCol") && record->has("upsTo"),
                  kind + " lacks abbr, type, kindCol or upsTo");
        int upsTo = units.grabInt(id, "upsTo", 0);
        // 0 means the kind merges into nothing; any other value must be an existing kind.
        c.require(upsTo == 0 || units.has(upsTo), kind + " merges into " + Checker::num(upsTo) + ", no kind");
        int colour = units.grabInt(id, "kindCol", 0);
        // Black and white are refused as empty-tile colours. A row without kindCol reads as 0, so
        // it is reported here as well as above.
        c.require(colour != 0 && colour != 0xFFFFFF, kind + " has an empty-tile colour");
        // insert().second is false when the colour is already in the set, so the later of two
        // kinds sharing a colour is the one reported.
        c.require(colours.insert(colour).second, kind + " shares its colour");
        if (record->has("lineage")) {
            int lineage = units.grabInt(id, "lineage", 0);
            c.require(LineageTypes::metadata().has(lineage), kind + " names lineage " + Checker::num(lineage));
            c.require(UnitsData::unitExistsInLineage(lineage, id), kind + " is missing from its lineage");
        }
        // Compares two yes/no answers, so it catches both directions: an ACTION kind with no
        // action record, and an action record for a kind of another type.
        bool acts = units.grabInt(id, "type", -1) == UnitTypes::ACTION;
        c.require(acts == UnitActionsData::UnitActionsDataShim().has(id),
                  kind + (acts ? " acts but has no action" : " has an action but does not act"));
    }
    for (const auto& [lineage, kinds] : UnitsData::lineages()) {
        // Lineage 0 is exempt from the count; every other lineage needs exactly five kinds.
        c.require(lineage == 0 || kinds.size() == 5, "lineage " + Checker::num(lineage) + " lacks a level");
        c.listIn(kinds, units, "lineage " + Checker::num(lineage));
    }
    for (int level = 1; level <= 5; ++level) c.listIn(UnitsData::lvList(level), units, "level list");
    for (int stage = 1; stage <= 6; ++stage) {
        for (int id : UnitsData::obsList(stage))
            c.require(UnitsData::isObstacle(id), "stage list names " + Checker::num(id) + ", no obstacle");
    }
    for (int id : UnitsData::obs_all)
        c.require(units.grabInt(id, "type", -1) == UnitTypes::OBSTACLE,
                  "obstacle " + Checker::num(id) + " is not of type OBSTACLE");
    c.listIn(UnitsData::all_nonbufftype, units, "all_nonbufftype");
    c.listIn(UnitsData::all_forintro, UnitActionsData::UnitActionsDataShim(), "unit intro list");
    c.listIn(UnitsData::allexp_forintro, UnitActionsData::UnitActionsDataShim(), "unit intro list");
    for (int item = 0; item < 2; ++item)
        c.require(units.has(StockItems::getUnitId(item, 0)), "stock item " + Checker::num(item) + " places no kind");
}

// Checks that action records use a handled target type and launch an existing striker. The striker
// default of -1 stands for a missing field, which is reported unless the striker table has a row
// -1.
void checkActions(Checker& c) {
    const Catalogue& strikers = StrikersData::StrikersDataShim();
    for (const auto& [id, record] : UnitActionsData::UnitActionsDataShim().rows()) {
        const std::string kind = "unit kind " + Checker::num(id);
        c.require(kUnitActionTypes.count(UnitActionsData::type(id).asInt()) == 1,
                  kind + " has an action type the turn engine does not handle");
        c.require(strikers.has(UnitActionsData::grab(id, "striker", -1).asInt()), kind + " launches no striker");
    }
    const Catalogue& enemies = EnemiesData::EnemiesDataShim();
    const Catalogue& actions = EnemyActionsData::EnemyActionsDataDataShim();
    // ids() is ascending, so comparing the two vectors compares the sets of ids. An enemy without
    // an action, or an action without an enemy, makes them differ.
    c.require(enemies.ids() == actions.ids(), "enemy kinds and enemy actions differ");
    for (const auto& [id, record] : actions.rows()) {
        const std::string kind = "enemy kind " + Checker::num(id);
        int type = EnemyActionsData::type(id).asInt();
        int striker = EnemyActionsData::grab(id, "striker", -1).asInt();
        c.require(kEnemyActionTypes.count(type) == 1, kind + " has an action type the enemy does not handle");
        c.require(strikers.has(striker), kind + " launches no striker");
        // The default "" makes a missing added effect and an empty one fail alike. The rule holds
        // only for enemies that aim at units.
        if (type == ActionTypes::TARGETS_UNIT)
            c.require(!StrikersData::grab(striker, "addedEffect", "").asText().empty(),
                      kind + " strikes units with striker " + Checker::num(striker) + ", which has no added effect");
    }
}

// Checks each striker's required fields, its flight rule, the groups of fields that must come
// whole, and its lists.
void checkStrikers(Checker& c) {
    const Catalogue& strikers = StrikersData::StrikersDataShim();
    std::set<std::string> operations;
    // Collects the table's values, not its keys, because the strikers store the operation name:
    // "effect_poison" passes where "POISON" would be reported.
    for (const auto& entry : AddedEffects::AddedEffectsShim()) operations.insert(entry.second);
    for (const auto& [id, r] : strikers.rows()) {
        const std::string kind = "striker " + Checker::num(id);
        for (const char* field : {"abbr", "type", "baseAmnt", "critAmnt", "critChance", "acc", "trails", "animFps"})
            c.require(r->has(field), kind + " lacks " + field);
        bool single = r->has("mvSpeedMultiplier") && r->has("mvTransition");
        bool twoAxis = r->has("mvSpeedMultiplierX") && r->has("mvSpeedMultiplierY") && r->has("mvTransitionX") &&
                       r->has("mvTransitionY");
        // Inequality of two booleans works as an exclusive or: a striker with both complete sets
        // of flight fields fails, and so does one with neither.
        c.require(single != twoAxis, kind + " has no single flight rule");
        c.require(strikers.grabInt(id, "critChance", 0) <= 0 ||
                      strikers.grabInt(id, "type", -1) == StrikerTypes::DAMAGER,
                  kind + " can be critical but is no DAMAGER");
        if (r->has("addedEffect")) {
            c.require(r->has("addedEffectAcc"), kind + " has an added effect without a chance");
            c.require(operations.count(strikers.grabText(id, "addedEffect")) == 1, kind + " has an unknown effect");
        }
        // Passes when none or all of the group's fields are present. With exitAnimMs alone, n is 1
        // of 4 and the striker is reported under the group's first name. `row = r` copies the
        // structured binding into the lambda, since capturing such a binding directly is not
        // allowed before C++20.
        auto together = [&, row = r](std::initializer_list<const char*> fields) {
            std::size_t n = 0;
            for (const char* f : fields) n += row->has(f) ? 1 : 0;
            c.require(n == 0 || n == fields.size(), kind + " has only part of the group of " + *fields.begin());
        };
        together({"exitAnimMs", "exitAnimScale", "exitAnimAlpha", "exitAnimTrns"});
        together({"growMs", "growTransition"});
        together({"animRotEveryMs", "animRotAmnt"});
        // Every list field of a striker must have one element per shot: with multiFires 3, a list
        // of two is reported. Without multiFires the count is 0, so only an empty list passes.
        int fires = strikers.grabInt(id, "multiFires", 0);
        for (const auto& [name, value] : r->fields()) {
            if (value.isList())
                c.require(static_cast<int>(value.asList()->size()) == fires, kind + " has a " + name + " of other length");
        }
        c.require(StrikersAnimTrailTypes::StrikersAnimTrailTypesShim().has(strikers.grabInt(id, "trails", -1)),
                  kind + " has an unknown trail kind");
    }
}

// Checks the status, enemy, lineage and protectee lists against the tables they point into.
void checkOthers(Checker& c) {
    c.listIn(StatusTypes::affects_enemies, StatusTypes::StatusTypesShim(), "affects_enemies");
    c.listIn(StatusTypes::affects_prots, StatusTypes::StatusTypesShim(), "affects_prots");
    c.listIn(EnemiesData::all_forintro, EnemiesData::EnemiesDataShim(), "enemy intro list");
    c.listIn(EnemiesData::allexp_forintro, EnemiesData::EnemiesDataShim(), "enemy intro list");
    for (const auto& [id, r] : EnemiesData::EnemiesDataShim().rows()) {
        const std::string kind = "enemy kind " + Checker::num(id);
        // A missing motionType reads as STILL and passes.
        int motion = EnemiesData::grab(id, "motionType", EntityMotionTypes::STILL).asInt();
        c.require(motion == EntityMotionTypes::STILL || motion == EntityMotionTypes::LOOPING,
                  kind + " has an unknown motion type");
        // Boss kinds must be exactly those with ids from BOSS_DEMON up. An ordinary enemy given
        // such an id, or a boss placed below it, is reported.
        c.require(EnemiesData::grab(id, "isBoss", false).asBool() == (id >= EnemiesData::BOSS_DEMON),
                  kind + " is a boss by the wrong id");
    }
    const Catalogue& lineages = LineageTypes::metadata();
    for (auto list : {std::span<const int>(LineageTypes::all), std::span<const int>(LineageTypes::all_for_am),
                      std::span<const int>(LineageTypes::all_for_em), std::span<const int>(LineageTypes::all_gen_debug)})
        c.listIn(list, lineages, "lineage list");
    c.listIn(ProtecteesData::all, ProtecteesData::ProtecteesDataShim(), "protectee list");
    // Colours are compared among protectees only; a protectee may share one with a unit kind.
    std::set<int> colours;
    for (int kind : ProtecteesData::all)
        c.require(colours.insert(ProtecteesData::kindCol(kind)).second,
                  "protectee kind " + Checker::num(kind) + " shares its colour");
}

}  // namespace

void ContentCatalogues::initer() {
    // The added-effect table before the strikers, which copy its operation
    // names; the hit kinds build their shared record first themselves.
    AddedEffects::initer();
    StrikerTypes::initer();
    StrikersAnimTrailTypes::initer();
    StrikersData::initer();
    UnitActionsData::initer();
    EnemyActionsData::initer();
    UnitsData::initer();
    EnemiesData::initer();
    StatusTypes::initer();
    StockItems::initer();
    VisualEffectTypes::initer();
    LineageTypes::initer();
    ProtecteesData::initer();
    SFXTypes::initer();
#ifndef NDEBUG
    // Has to come after all the tables are built. The exception's text holds every problem on its
    // own line.
    std::vector<std::string> found = problems();
    if (!found.empty()) {
        std::string text = "Content tables are inconsistent:";
        for (const std::string& problem : found) text += "\n  " + problem;
        throw std::logic_error(text);
    }
#endif
}

// Starts with a fresh collector each time, so repeated calls don't add up. An empty result means
// every check passed.
std::vector<std::string> ContentCatalogues::problems() {
    Checker c;
    checkUnits(c);
    checkActions(c);
    checkStrikers(c);
    checkOthers(c);
    return c.out;
}

}  // namespace gridvale::data
