/*
 * Checks a saved game's record and gives access by key to the typed form. `check` goes in stages:
 * level and mode, the common fields, the lists, the fields of the mode, then the optional extras.
 * A stage that fails ends the check, because later ones rely on what earlier ones proved.
 * `Checker` carries the first fault from the field tests back to `check`. `get` and `set` share
 * one key table in `visit` and do no range checks.
 */
#include "gridvale/data/GameState.h"

#include <cmath>
#include <functional>

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"

namespace gridvale::data {

using core::Value;

namespace {

// Far beyond anything a level counts, far below the integer range.
constexpr int kMaxCount = 1000000;
// Below the 32-bit limit of 2147483647, so a number that passes `whole` can be turned into an
// `int`.
constexpr int kMaxScore = 2000000000;

// Refers to the record without owning it, so the record has to outlive the checker. The tests
// return false after noting a fault, which lets callers chain them with `&&` and read `fault` at
// the end.
struct Checker {
    const core::Record& r;
    std::optional<std::string> fault;

    bool fail(const std::string& why) {
        // Keeps the first fault, the one nearest the cause.
        if (!fault) fault = why;
        return false;
    }
    // Goes by value and not by how the number is stored: 3.0 passes, while 3.5, NaN and infinity
    // do not.
    static bool whole(const Value& v) {
        return v.isNumber() && std::isfinite(v.asFloat()) && v.asFloat() == std::floor(v.asFloat()) &&
               std::fabs(v.asFloat()) <= kMaxScore;
    }
    // Both bounds are inclusive, and the key has to be present.
    bool integer(const char* key, int least, int most) {
        const Value v = r.get(key);
        if (!r.has(key)) return fail(std::string("missing ") + key);
        if (!whole(v)) return fail(std::string(key) + " is not a whole number");
        const int n = v.asInt();
        if (n < least || n > most) return fail(std::string(key) + " out of range");
        return true;
    }
    bool flag(const char* key) {
        if (!r.has(key)) return fail(std::string("missing ") + key);
        if (!r.get(key).isBool()) return fail(std::string(key) + " is not a flag");
        return true;
    }
    bool number(const char* key, double least, double most) {
        if (!r.has(key)) return fail(std::string("missing ") + key);
        const Value v = r.get(key);
        // NaN has to be refused here: it compares false with both bounds and would pass the range
        // test below.
        if (!v.isNumber() || !std::isfinite(v.asFloat())) return fail(std::string(key) + " is not a number");
        if (v.asFloat() < least || v.asFloat() > most) return fail(std::string(key) + " out of range");
        return true;
    }
    // A null result means that a fault has been noted. An empty list is accepted.
    core::ListPtr list(const char* key) {
        if (!r.has(key)) {
            fail(std::string("missing ") + key);
            return nullptr;
        }
        core::ListPtr l = r.get(key).asList();
        if (!l) fail(std::string(key) + " is not a list");
        return l;
    }
    bool ints(const char* key, int least, int most) {
        core::ListPtr l = list(key);
        if (!l) return false;
        for (const Value& v : *l)
            if (!whole(v) || v.asInt() < least || v.asInt() > most) return fail(std::string(key) + " holds a bad entry");
        return true;
    }
};

using VU = consts::VUNDERTHEHOOD;
// The highest coordinate, not a count: tiles run from 0 to this value inclusive.
constexpr int kLastTile = VU::unitboard_tiles;

bool onBoard(int x, int y) { return x >= 0 && x <= kLastTile && y >= 0 && y <= kLastTile; }
// Storage is a single place with coordinates of its own, accepted as an alternative to the board.
bool inStorage(int x, int y) { return x == VU::unitboard_storage_x && y == VU::unitboard_storage_y; }

// One element record of a list, checked field by field.
bool eachRecord(Checker& c, const char* key, const std::function<bool(Checker&)>& element) {
    core::ListPtr l = c.list(key);
    if (!l) return false;
    for (const Value& v : *l) {
        const core::RecordPtr& e = v.asRecord();
        if (!e) return c.fail(std::string(key) + " holds something that is not a record");
        // Each element gets its own checker, so its fault names only the field. The list's key is
        // then put in front, as in "vips: hp out of range".
        Checker inner{*e, std::nullopt};
        if (!element(inner)) return c.fail(std::string(key) + ": " + inner.fault.value_or("bad record"));
    }
    return true;
}

// An enemy's walk-in, turn and caster state, each optional (older records
// lack some, a caster lacks the walk-in, an ordinary enemy the cycle).
constexpr struct {
    const char* key;
    // Inclusive bounds, handed to `Checker::integer`.
    int least, most;
} kEnemyCounts[] = {{"debugTurnCount", -1000, 1000}, {"turnCount", -1000, 1000},   {"origTurnCount", -1000, 1000},
                    {"walkInItr", -1000, 1000},      {"setWalkYPerTurn", 0, 1000},  {"showUp0", -1000, 1000},
                    {"showUp1", -1000, 1000},        {"reappear0", -1000, 1000},    {"reappear1", -1000, 1000},
                    {"turnsToCast", -1000, 1000},    {"turnsToHide", -1000, 1000},  {"hideInTurns", -1000, 1000},
                    {"appearInTurns", -1000, 1000}};
constexpr const char* kEnemyFlags[] = {"immediateInit", "isCharged", "forcedQuickEntry", "transformedFromCaster"};

// Used for both `enemies` and `casters`, which is why so many of its fields may be absent.
bool enemyRecord(Checker& e) {
    const Value kind = e.r.get("kind");
    if (!Checker::whole(kind) || !EnemiesData::EnemiesDataShim().has(kind.asInt())) return e.fail("unknown enemy kind");
    // No column (null) while the enemy waits for one to come free.
    if (e.r.has("tileX") && !e.r.get("tileX").isNull() && !e.integer("tileX", -1, 3)) return false;
    // An absent key is skipped, but one that is present has to hold a whole number; null is not
    // accepted here as it is for `tileX`.
    for (const auto& [key, least, most] : kEnemyCounts)
        if (e.r.has(key) && !e.integer(key, least, most)) return false;
    for (const char* key : kEnemyFlags)
        if (e.r.has(key) && !e.flag(key)) return false;
    // Both are required and may be fractions. `hp` may be below zero and is not compared with
    // `hpOrig`, unlike a protectee's.
    return e.number("hp", -kMaxCount, kMaxCount) && e.number("hpOrig", 0, kMaxCount);
}

bool protecteeRecord(Checker& p) {
    const Value kind = p.r.get("kind");
    if (!Checker::whole(kind) || !ProtecteesData::ProtecteesDataShim().has(kind.asInt()))
        return p.fail("unknown protectee kind");
    if (!p.integer("tileX", 0, kLastTile) || !p.integer("tileY", 0, kLastTile)) return false;
    if (!p.number("hpOrig", 1, kMaxCount) || !p.number("hp", 0, kMaxCount)) return false;
    // Comes after the two number tests, which prove that both values are there and finite.
    if (p.r.get("hp").asFloat() > p.r.get("hpOrig").asFloat()) return p.fail("more hit points than full health");
    return true;
}

bool speckRecord(Checker& u) {
    // `readCloneRecord` takes a `Value`, so the record is copied into a shared one for it. The
    // coordinates are read only once it has accepted the record.
    if (!entities::Unit::readCloneRecord(Value(std::make_shared<core::Record>(u.r)))) return u.fail("refused speck");
    const int x = u.r.get("tileX").asInt(), y = u.r.get("tileY").asInt();
    if (!onBoard(x, y) && !inStorage(x, y)) return u.fail("speck off the board");
    return true;
}

}  // namespace

// Tells `check` whether an extra key is to be tested as a flag or as a whole number.
bool GameState::isExtraFlag(std::string_view key) {
    for (const char* flag : extraFlags)
        if (key == flag) return true;
    return false;
}

bool GameState::resumableLevel(int lv) {
    // The range is tested first, so `levelIsPuzzleKind` is asked only about levels 1 to 36.
    if (lv >= 1 && lv <= 36) return !LevelsData::levelIsPuzzleKind(lv);
    return (lv >= 201 && lv <= 220) || (lv >= 301 && lv <= 320) || lv == 77 || lv == 78 || lv == 99;
}

// An empty result means that the record passed; otherwise it holds the first fault as text.
std::optional<std::string> GameState::check(const Value& value) {
    const core::RecordPtr& record = value.asRecord();
    if (!record) return "not a record";
    Checker c{*record, std::nullopt};
    // These two come first because the remaining rules depend on the level and its mode.
    const bool base = c.integer("lv", 0, 1000) && c.integer("gm", 1, 3);
    if (!base) return c.fault;
    const int lv = record->get("lv").asInt();
    const int gm = record->get("gm").asInt();
    if (!resumableLevel(lv)) return "level " + std::to_string(lv) + " cannot be resumed";
    // Level 77 needs mode 2, level 78 mode 3 and every other level mode 1. Level 78 with mode 2
    // gives "mode 2 does not fit the level".
    if (gm != (lv == 77 ? 2 : lv == 78 ? 3 : 1)) return "mode " + std::to_string(gm) + " does not fit the level";

    // The chain's result is not used: it stops at the first false, and the next line picks up the
    // fault.
    c.integer("currPlX", -1, kLastTile) && c.integer("currPlY", -1, kLastTile) && c.integer("currPlKind", 0, 1000) &&
        c.integer("ap", 0, 10000) && c.integer("wv", 0, 1000) && c.integer("iat", -99, 1000) &&
        c.integer("sil", -100, 100) && c.integer("ttt", 0, kMaxCount) && c.flag("cfqe") &&
        c.integer("clan", -1000, kMaxCount) && c.integer("cpcs", 0, kMaxCount) && c.flag("fiat") &&
        c.integer("flin", 0, 8) && c.integer("nlai", 0, kMaxCount) && c.integer("cmnsn", -1000, kMaxCount) &&
        c.integer("ulmv", 0, kMaxCount) && c.integer("ulsc", 0, kMaxCount) && c.integer("wvel", 0, 1000) &&
        c.integer("flinfor", 0, 1000);
    if (c.fault) return c.fault;
    const int x = record->get("currPlX").asInt(), y = record->get("currPlY").asInt();
    // The range above lets -1 through for either coordinate, so the position as a pair is judged
    // here.
    if (!onBoard(x, y) && !inStorage(x, y)) return "the speck in hand is off the board";
    if (!UnitsData::unitsDataShim().has(record->get("currPlKind").asInt())) return "unknown kind in hand";

    // The same pattern as above: a fault in one list keeps the later lists from being looked at.
    eachRecord(c, "units", speckRecord) && eachRecord(c, "vips", protecteeRecord) &&
        eachRecord(c, "enemies", enemyRecord) && eachRecord(c, "casters", enemyRecord);
    if (c.fault) return c.fault;

    // Fields that modes 2 and 3 share; a record of mode 1 may lack them.
    if (gm != 1) {
        c.integer("ampstc", -1000, kMaxCount) && c.integer("ampssi", -1000, kMaxCount) && c.integer("bg", 0, 6) &&
            c.ints("amlins", 1, 8) && c.ints("lineages", 1, 8) && c.ints("protectees", 0, 4);
        if (c.fault) return c.fault;
    }
    if (gm == 3)
        c.integer("amcw", 0, 46) && c.integer("amfl", 0, kMaxCount) && c.integer("amwvthp", 0, kMaxCount) &&
            c.integer("amwvchp", -kMaxCount, kMaxCount);
    // `nhst` may be as large as 1e12, beyond an `int`, so it is tested as a number and not as an
    // integer.
    if (gm == 2)
        c.integer("empts", 0, kMaxScore) && c.number("nhst", 0, 1e12) && c.flag("emtladd");
    if (c.fault) return c.fault;

    // Extras may be missing, but one that is present has to fit its type.
    for (const char* key : extraKeys)
        if (record->has(key) && !(isExtraFlag(key) ? c.flag(key) : c.integer(key, -1000, kMaxCount))) return c.fault;
    // Zero or an absent key means that no kind is forced; any other value has to be a known unit
    // kind.
    if (const int next = record->has("forceNextUnitToBe") ? record->get("forceNextUnitToBe").asInt() : 0;
        next != 0 && !UnitsData::unitsDataShim().has(next))
        return "unknown kind to issue next";
    return std::nullopt;
}

// --- The typed form ---------------------------------------------------------

namespace {

// Finds the field for a key, calls `f` with a reference to it and returns what `f` returns. `f`
// has to accept an `int`, a `bool` and a list pointer, since each branch is compiled whatever the
// key is.
template <class F>
bool visit(GameState& s, std::string_view key, F&& f) {
    struct IntField {
        const char* name;
        int GameState::*field;
    };
    // Maps each key to a pointer to member, so "ap" leads to `s.ap`. A new integer field needs
    // only a row here to be reached by both `get` and `set`.
    static constexpr IntField ints[] = {
        {"currPlX", &GameState::currPlX}, {"currPlY", &GameState::currPlY}, {"ap", &GameState::ap},
        {"gm", &GameState::gm},           {"lv", &GameState::lv},           {"wv", &GameState::wv},
        {"iat", &GameState::iat},         {"sil", &GameState::sil},         {"ttt", &GameState::ttt},
        {"clan", &GameState::clan},       {"cpcs", &GameState::cpcs},       {"flin", &GameState::flin},
        {"nlai", &GameState::nlai},       {"cmnsn", &GameState::cmnsn},     {"ulmv", &GameState::ulmv},
        {"ulsc", &GameState::ulsc},       {"wvel", &GameState::wvel},       {"flinfor", &GameState::flinfor},
        {"currPlKind", &GameState::currPlKind}};
    for (const IntField& i : ints)
        if (key == i.name) return f(s.*(i.field));
    if (key == "cfqe") return f(s.cfqe);
    if (key == "fiat") return f(s.fiat);
    if (key == "units") return f(s.units);
    if (key == "enemies") return f(s.enemies);
    if (key == "vips") return f(s.vips);
    if (key == "casters") return f(s.casters);
    // Fields of a single mode, such as "ampstc", end here too, so `set` returns false for them and
    // `get` gives an empty value.
    return false;
}

}  // namespace

Value GameState::get(std::string_view key) const {
    Value out;
    // `visit` takes a changeable state because `set` needs one. The cast does no harm here, as
    // this lambda only reads the field.
    visit(const_cast<GameState&>(*this), key, [&out](auto& field) {
        out = Value(field);
        return true;
    });
    return out;
}

bool GameState::set(std::string_view key, const Value& value) {
    return visit(*this, key, [&value](auto& field) {
        using T = std::decay_t<decltype(field)>;
        // The choice has to be made at compile time: each field type compiles only its own branch,
        // and a list could not be assigned to an `int`.
        if constexpr (std::is_same_v<T, int>) {
            field = value.asInt();
        } else if constexpr (std::is_same_v<T, bool>) {
            field = value.asBool();
        } else {
            // A value that is not a list leaves the field null.
            field = value.asList();
        }
        return true;
    });
}

}  // namespace gridvale::data
