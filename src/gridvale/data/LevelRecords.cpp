/*
 * Turns compact text notations for waves, casters, boards and start ranges into records, and
 * gathers them in one `Catalogue` keyed by level id. `LevelRecords::build` is the entry point:
 * ordinary levels go through the chained setters of `Level`, puzzle levels through `puzzle`, and
 * both hand their texts to the parsers `enemies`, `casters` and `board`. These parsers share
 * `split` and `number`, and they report bad text by throwing, so a typing slip in the tables stops
 * the build and no catalogue is returned. A setter that isn't called leaves its keys out of the
 * record, so an absent key and an empty list are different results. Within `build` the order of
 * the last puts matters, because the puzzle levels overwrite placeholders.
 */
#include "gridvale/data/LevelRecords.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/CompilerAlarms.h"

namespace gridvale::data {

namespace {

using core::ListPtr;
using core::RecordPtr;
using core::Value;

// Ends parsing with a `std::logic_error` that quotes the offending piece. It never returns, so
// code after a failed check may rely on the checked condition.
[[noreturn]] void malformed(std::string_view what, std::string_view text) {
    throw std::logic_error("Level records: malformed " + std::string(what) + " \"" + std::string(text) + "\"");
}

// Strips plain spaces only; a tab or line break stays in the text and later fails in `number`. The
// result is a view into the caller's text, not a copy.
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The pieces of `s` between separators, trimmed; none for an empty text.
std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
    // The pieces are views into `s`, so the text must outlive them. Whatever is to be kept has to
    // be copied or converted, as `fills` and `number` do.
    std::vector<std::string_view> parts;
    // Without this early return a blank text would give one empty piece. Returning none is what
    // lets `enemies("")` and `casters("")` produce an empty list instead of an error.
    if (trim(s).empty()) return parts;
    // Each pass takes one piece, and the pass that finds no further separator takes the rest and
    // ends, so n separators give n + 1 pieces. Empty pieces are kept: "1, ,2" gives "1", "" and
    // "2", and a trailing separator gives an empty last piece. Callers that count pieces or parse
    // them can therefore notice a stray separator.
    for (std::size_t at = 0;;) {
        std::size_t next = s.find(sep, at);
        parts.push_back(trim(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at)));
        if (next == std::string_view::npos) break;
        at = next + sep.size();
    }
    return parts;
}

// A whole decimal number and nothing else.
int number(std::string_view token, std::string_view text) {
    token = trim(token);
    // Digits start after an optional minus sign; a plus sign isn't accepted.
    std::size_t i = (!token.empty() && token.front() == '-') ? 1 : 0;
    // Catches both an empty token (0 == 0) and a lone "-" (1 == 1). Past this line the token has
    // at least one character, which the `front` call in the return needs.
    if (i == token.size()) malformed("number in", text);
    int value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') malformed("number in", text);
        value = value * 10 + (token[i] - '0');
    }
    return token.front() == '-' ? -value : value;
}

// Builds a new list on each call, so no two levels share their lineage, protectee or issue lists.
ListPtr intList(std::initializer_list<int> values) {
    auto list = core::makeList();
    for (int v : values) list->push_back(v);
    return list;
}

// One level record, field by field.
class Level {
public:
    // These three keys are in every record made through `level`; everything else depends on which
    // setters are chained. The setters return the same object, and apart from `stars` and
    // `shadowStars` they write separate keys, so their order in a chain has no effect on the
    // values.
    Level(int bg, std::initializer_list<int> lineages, std::initializer_list<int> protectees) {
        r_->set("bg", bg);
        r_->set("lineages", intList(lineages));
        r_->set("protectees", intList(protectees));
    }
    // The five start-board ranges: obstacles of the two stage kinds, then
    // tier-1, tier-2 and tier-3 specks.
    Level& fills(const char* text) {
        static const char* const names[] = {"initial_obs_1s", "initial_obs_2s", "initial_lv1s", "initial_lv2s",
                                            "initial_lv3s"};
        // The ranges are matched to keys by position alone. "1-2 / 1-1 / 1-3 / 1-1 / 0-0" stores
        // "1-2" under `initial_obs_1s` and "1-3" under `initial_lv1s`.
        std::vector<std::string_view> ranges = split(text, "/");
        if (ranges.size() != 5) malformed("start-board ranges", text);
        // Each range stays text, such as "1-2", and isn't parsed here; the copy into `std::string`
        // frees the record from the notation's storage.
        for (std::size_t i = 0; i < 5; ++i) r_->set(names[i], std::string(ranges[i]));
        return *this;
    }
    // The health threshold is a `Value` so that a level can give a fraction such as 0.8 or a plain
    // 1.
    Level& stars(int movesTaken, int unitsValue, Value protsHealth) {
        r_->set("star3thresh_movesTaken", movesTaken);
        r_->set("star3thresh_unitsValue", unitsValue);
        r_->set("star3thresh_protsHealth", protsHealth);
        return *this;
    }
    // The shadow levels' counterpart of `stars`. Both write the moves and protectee health keys,
    // so a chain should use one of them. This one writes no `star3thresh_unitsValue`, and adds the
    // two perfect-clear bounds and `lineActsNum`.
    Level& shadowStars(int movesTaken, Value protsHealth, int perfectClearsFull, int perfectClearsNone,
                       int lineActs) {
        r_->set("star3thresh_movesTaken", movesTaken);
        r_->set("star3thresh_protsHealth", protsHealth);
        r_->set("star3thresh_perfectClears_fullStar", perfectClearsFull);
        r_->set("star3thresh_perfectClears_noStar", perfectClearsNone);
        r_->set("lineActsNum", lineActs);
        return *this;
    }
    Level& eypt(int entranceYPerTurn) {
        r_->set("entranceYPerTurn", entranceYPerTurn);
        return *this;
    }
    Level& packedness(int addedPackedness) {
        r_->set("addedPackedness", addedPackedness);
        return *this;
    }
    // The key is written only as true; levels without this call have no `preconf` key at all.
    Level& preconf() {
        r_->set("preconf", true);
        return *this;
    }
    Level& enemies(const char* text) {
        // The class name is needed here: inside `Level` a bare `enemies` would find this setter
        // and not the parser. The same holds for `casters` below.
        r_->set("enemies", LevelRecords::enemies(text));
        return *this;
    }
    Level& casters(const char* text) {
        r_->set("casters", LevelRecords::casters(text));
        return *this;
    }
    // Hands out the shared pointer, so the record outlives the temporary `Level` that the chain in
    // `build` runs on. That temporary lives until the end of the full expression, which is why the
    // setters may return references to it.
    RecordPtr done() { return r_; }

private:
    RecordPtr r_ = core::makeRecord();
};

Level level(int bg, std::initializer_list<int> lineages, std::initializer_list<int> protectees) {
    return Level(bg, lineages, protectees);
}

// Puzzle records have their own set of keys: one `lineage` number where `level` writes a
// `lineages` list, a start cell, a `board` and `issues`, and no waves or casters. The `puzzle`
// flag marks them. The first four arguments are all ints, so a swapped pair compiles without
// complaint.
RecordPtr puzzle(int bg, int lineage, int startX, int startY, std::initializer_list<int> issues,
                 const char* board) {
    auto r = core::makeRecord();
    r->set("puzzle", true);
    r->set("bg", bg);
    r->set("lineage", lineage);
    r->set("startX", startX);
    r->set("startY", startY);
    r->set("board", LevelRecords::board(board));
    r->set("issues", intList(issues));
    return r;
}

RecordPtr empty() { return core::makeRecord(); }

}  // namespace

// Parses "w1: 30 d0 t20, 30 d2 t20; w2: ...": waves are parted by semicolons, entries by commas,
// fields by spaces. The result is one flat list in written order, where each entry carries its
// wave number in `wv`. Entries aren't sorted by delay, and equal entries stay separate records.
ListPtr LevelRecords::enemies(const char* text) {
    // Entry fields by their notation letters, in the order an entry keeps them.
    static const std::pair<std::string_view, const char*> fields[] = {
        {"d", "delay"}, {"x", "tileX"}, {"hp", "moddedHp"}, {"t", "moddedInitTurnCount"}, {"w", "setWalkYPerTurn"}};
    auto list = core::makeList();
    for (std::string_view wave : split(text, ";")) {
        std::size_t colon = wave.find(':');
        // The colon test comes first because an empty wave, as after a trailing semicolon, has no
        // front character to look at.
        if (colon == std::string_view::npos || wave.front() != 'w') malformed("wave", wave);
        // The wave number is what lies between the "w" and the colon: in "w12: 3 d0" the colon is
        // at 3, so two characters from position 1 give 12. The number is taken from the text, not
        // from the wave's position.
        const int wv = number(wave.substr(1, colon - 1), wave);
        for (std::string_view entry : split(wave.substr(colon + 1), ",")) {
            std::vector<std::string_view> tokens = split(entry, " ");
            // A blank entry, such as one left by a doubled or trailing comma, has no kind and is
            // refused here, before `tokens[0]` is used.
            if (tokens.empty()) malformed("enemy", entry);
            // One slot per notation field, null until the entry gives it. A field written twice
            // keeps its last value.
            Value given[std::size(fields)];
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                std::string_view token = tokens[i];
                // A token splits where its number begins, with a minus sign counted as part of the
                // number: "hp10" gives key "hp" and 10, "d-1" would give "d" and -1.
                std::size_t digits = token.find_first_of("-0123456789");
                std::string_view key = token.substr(0, digits);
                std::size_t f = 0;
                while (f < std::size(fields) && fields[f].first != key) ++f;
                // The second test refuses a bare letter such as "d", which matches a field name
                // but has no number. It must come before the next line, where `substr` with `npos`
                // as its start would throw an unrelated exception.
                if (f == std::size(fields) || digits == std::string_view::npos) malformed("enemy field", entry);
                given[f] = number(token.substr(digits), entry);
            }
            auto e = core::makeRecord();
            e->set("wv", wv);
            e->set("kind", number(tokens[0], entry));
            // Writes the given fields in the table's order, whatever order the text had, and
            // leaves the others out. "17 d0 hp6 t6" in wave 4 becomes `wv` 4, `kind` 17, `delay`
            // 0, `moddedHp` 6, `moddedInitTurnCount` 6, with no `tileX` or `setWalkYPerTurn`.
            for (std::size_t f = 0; f < std::size(fields); ++f)
                if (!given[f].isNull()) e->set(fields[f].second, given[f]);
            list->push_back(e);
        }
    }
    return list;
}

// Parses "kind (field, field, ...)" items parted by semicolons. The fields may come in any order;
// `up`, `back`, `cast` and `hide` are required, `hp` and `x` are optional.
ListPtr LevelRecords::casters(const char* text) {
    auto list = core::makeList();
    for (std::string_view caster : split(text, ";")) {
        std::size_t open = caster.find('(');
        // Finding "(" first guarantees a character for `back` to read. With a closing ")" as well,
        // the text is at least `open` + 2 long, so the length computed below can't wrap around.
        if (open == std::string_view::npos || caster.back() != ')') malformed("caster", caster);
        Value upFrom, upTo, backFrom, backTo, cast, hide, hp, x;
        // Cuts out the text between the brackets: "4 (x 0)" has size 7 and `open` 2, so 3
        // characters from position 3 give "x 0".
        for (std::string_view field : split(caster.substr(open + 1, caster.size() - open - 2), ",")) {
            std::vector<std::string_view> kv = split(field, " ");
            // A field is exactly a name and one token, so a pair must be written without spaces:
            // "up 10/10" passes, "up 10 / 10" has four pieces and fails.
            if (kv.size() != 2) malformed("caster field", caster);
            std::vector<std::string_view> pair = split(kv[1], "/");
            // A name with the wrong number of parts, such as "up 10", fails this test and the ones
            // after it and ends in the final `malformed`. For the single-number fields a "3/4" is
            // refused by `number`.
            if (kv[0] == "up" && pair.size() == 2) {
                upFrom = number(pair[0], caster);
                upTo = number(pair[1], caster);
            } else if (kv[0] == "back" && pair.size() == 2) {
                backFrom = number(pair[0], caster);
                backTo = number(pair[1], caster);
            } else if (kv[0] == "cast") {
                cast = number(kv[1], caster);
            } else if (kv[0] == "hide") {
                hide = number(kv[1], caster);
            } else if (kv[0] == "hp") {
                hp = number(kv[1], caster);
            } else if (kv[0] == "x") {
                x = number(kv[1], caster);
            } else {
                malformed("caster field", caster);
            }
        }
        // Testing the first half of each pair is enough, since both halves are set together.
        if (upFrom.isNull() || backFrom.isNull() || cast.isNull() || hide.isNull()) malformed("caster", caster);
        auto c = core::makeRecord();
        c->set("kind", number(caster.substr(0, open), caster));
        c->set("showUp0", upFrom);
        c->set("showUp1", upTo);
        c->set("reappear0", backFrom);
        c->set("reappear1", backTo);
        c->set("turnsToCast", cast);
        c->set("turnsToHide", hide);
        // Optional fields are left out when not given, so a reader can tell "no override" from a
        // number, including `x 0`.
        if (!hp.isNull()) c->set("moddedHp", hp);
        if (!x.isNull()) c->set("tileX", x);
        list->push_back(c);
    }
    return list;
}

// Flattens a 6 by 6 board row by row into 36 numbers: the cell at row r and column c, both from 0,
// lands at index r * 6 + c. Only the shape and the number format are checked here, not which
// values a cell may hold.
ListPtr LevelRecords::board(const char* text) {
    auto list = core::makeList();
    std::vector<std::string_view> rows = split(text, "/");
    if (rows.size() != 6) malformed("board", text);
    for (std::string_view row : rows) {
        // Cells are parted by exactly one space; a doubled space adds an empty piece, makes the
        // count 7 and fails the check below.
        std::vector<std::string_view> cells = split(row, " ");
        if (cells.size() != 6) malformed("board row", row);
        GRIDVALE_GCC_FALSE_ALARM("-Wmaybe-uninitialized")  // moving a value that may hold a string
        for (std::string_view cell : cells) list->push_back(number(cell, row));
        GRIDVALE_GCC_FALSE_ALARM_END
    }
    return list;
}

// Every text is parsed during this call, so a malformed one anywhere in the tables throws from
// here and not when its level is first looked up.
Catalogue LevelRecords::build() {
    Catalogue t;
    t.put(99, empty());
    // The empty text still stores an `enemies` key with an empty list, while `casters` is never
    // called and stays absent. The same goes for levels 77 and 78.
    t.put(98, level(4, {1, 4}, {0}).enemies("").done());
    t.put(97, level(4, {1, 2, 4}, {0}).eypt(60).enemies("w1: 3 d0, 1 d0").done());
    t.put(96, level(4, {3, 4}, {2}).eypt(20).enemies("w1: 3 d0 x0; w2: 1 d0 x0").done());
    t.put(77, level(4, {1, 2, 4}, {0}).enemies("").done());
    t.put(78, level(4, {1, 2, 4}, {0}).fills("1-2 / 1-2 / 1-2 / 0-1 / 0-0").enemies("").done());

    // Second campaign.
    t.put(201, level(5, {8, 8, 3}, {0}).fills("1-1 / 1-1 / 1-1 / 0-0 / 0-0").stars(200, 4, 0.8)
                   .enemies("w1: 30 d0 t20, 30 d2 t20, 30 d4 t20; w2: 2 d0, 2 d3; w3: 12 d0, 12 d1; "
                            "w4: 17 d0 hp6 t6")
                   .casters("19 (up 10/10, back 28/33, cast 3, hide 1, hp 8)")
                   .done());
    t.put(202, level(2, {7, 7, 7}, {1}).fills("3-4 / 3-4 / 5-6 / 2-2 / 0-0").stars(220, 5, 1)
                   .enemies("w1: 23 d0; w2: 1 d0, 1 d1, 2 d2; w3: 24 d0, 1 d2, 1 d4; "
                            "w4: 10 d0 hp10, 1 d3, 1 d3")
                   .casters("20 (up 20/20, back 25/25, cast 1, hide 2, hp 10)")
                   .done());
    // Delays needn't rise within a wave: the entries of wave 4 have delays 9, 0, 4 and 9 and stay
    // in that order in the list, so a reader mustn't take list order for time order.
    t.put(203, level(6, {4, 4, 3}, {0, 2}).fills("0-1 / 0-1 / 2-2 / 1-2 / 0-0").stars(260, 5, 1)
                   .enemies("w1: 13 d0 x0; w2: 2 d0 x1, 23 d1 x0, 23 d2 x2; w3: 1 d0, 1 d1, 1 d2, 1 d3; "
                            "w4: 1 d9 x0, 9 d0 x1, 12 d4 x2, 1 d9 x3")
                   .casters("")
                   .done());
    t.put(204, level(1, {5, 5, 2}, {1}).fills("1-2 / 1-2 / 3-4 / 2-2 / 0-0").stars(300, 5, 1)
                   .enemies("w1: 1 d0; w2: 11 d0, 11 d8; w3: 2 d0 x1, 23 d1 x2; w4: 8 d2 x2, 8 d2 x0, 1 d0 x1; "
                            "w5: 18 d0 x2 hp8 t8, 1 d0 x1, 1 d0 x3")
                   .casters("")
                   .done());
    t.put(205, level(3, {7, 8}, {3, 2}).fills("1-2 / 1-1 / 1-3 / 1-1 / 0-0").stars(200, 5, 1)
                   .enemies("w1: 3 d0; w2: 25 d0; w3: 51 d0 x2 t35")
                   .casters("")
                   .done());
    // Read by position: `bg` 5, `lineage` 8, `startX` 2, `startY` 1, and an `issues` list holding
    // just 15. The 4 in the third row is in the second column, so it lands at index 2 * 6 + 1 = 13
    // of `board`.
    t.put(206, puzzle(5, 8, 2, 1, {15},
                  "2 2 0 0 0 1 / 0 0 0 0 2 1 / 0 4 0 3 0 0 / 0 0 3 0 4 0 / 1 2 0 0 0 0 / 1 0 0 0 2 2"));
    t.put(207, level(4, {4, 4, 1}, {1}).fills("1-1 / 0-0 / 3-3 / 1-1 / 0-0").stars(280, 5, 1)
                   .enemies("w1: 28 d0; w2: 29 d0; w3: 7 d0 x1, 7 d8 x2, 1 d2 x0; "
                            "w4: 30 d0 x1, 30 d0 x2, 30 d0 x3; w5: 26 d0 x1, 1 d0 x0, 30 d0 x2")
                   .casters("4 (up 30/30, back 40/42, cast 3, hide 3, hp 6)")
                   .done());
    // The caster here gives no `hp` or `x`. Its record holds `kind` 5, `showUp0` and `showUp1` 15,
    // `reappear0` 30, `reappear1` 40, `turnsToCast` 3 and `turnsToHide` 3, without `moddedHp` or
    // `tileX`.
    t.put(208, level(2, {6, 6, 2}, {0, 1}).fills("1-1 / 0-0 / 3-3 / 1-1 / 0-0").stars(280, 5, 1)
                   .enemies("w1: 11 d0; w2: 27 d0; w3: 17 d0 x0 hp6; w4: 18 d0 x0 hp6; w5: 26 d0, 26 d0")
                   .casters("5 (up 15/15, back 30/40, cast 3, hide 3)")
                   .done());
    t.put(209, level(6, {8}, {3, 0, 2}).fills("1-1 / 0-0 / 3-3 / 1-1 / 0-0").stars(280, 5, 1)
                   .enemies("w1: 9 d0 hp6, 9 d6 hp6, 9 d12 hp6, 3 d20; "
                            "w2: 30 d0 x0, 30 d1 x1, 30 d1 x2, 30 d0 x3; "
                            "w3: 2 d0 x0, 23 d1 x1, 23 d1 x2, 2 d0 x3; w4: 26 d0 x0 t70")
                   .casters("")
                   .done());
    // Two casters of the same kind give two records; here they differ in `showUp0`, `showUp1` and
    // in `tileX`, 0 and 3.
    t.put(210, level(5, {7}, {3, 4}).fills("2-2 / 0-0 / 1-1 / 0-0 / 0-0").stars(300, 4, 0.75)
                   .enemies("w1: 52 d0 t99")
                   .casters("19 (up 30/30, back 40/40, cast 1, hide 1, hp 8, x 0); "
                            "19 (up 50/50, back 40/40, cast 1, hide 1, hp 8, x 3)")
                   .done());
    t.put(211, puzzle(6, 7, 3, 1, {15},
                  "0 3 3 0 0 4 / 0 1 0 0 1 0 / 0 1 3 0 1 0 / 1 2 1 1 2 1 / 0 1 0 0 1 0 / 0 1 0 0 1 0"));
    t.put(212, level(2, {2, 2, 5}, {4}).fills("2-2 / 2-2 / 1-1 / 0-0 / 0-0").stars(280, 5, 1)
                   .enemies("w1: 9 d0 hp8; w2: 18 d0 hp10 t18; w3: 32 d0 x1; w4: 24 d0 x0 hp12")
                   .casters("6 (up 20/20, back 20/24, cast 3, hide 1, hp 16)")
                   .done());
    t.put(213, level(4, {1}, {0}).fills("2-2 / 4-4 / 2-2 / 0-0 / 0-0").stars(255, 5, 1)
                   .enemies("w1: 1 d0; w2: 3 d0; w3: 17 d0; w4: 18 d0; w5: 25 d0; w6: 26 d0")
                   .casters("19 (up 20/20, back 25/25, cast 1, hide 1, hp 12); "
                            "21 (up 37/37, back 25/25, cast 1, hide 1, hp 12)")
                   .done());
    t.put(214, level(3, {4, 7, 6}, {2}).fills("0-0 / 0-0 / 3-3 / 1-1 / 0-0").stars(360, 5, 1)
                   .enemies("w1: 1 d0, 1 d3, 1 d6; w2: 1 d0, 1 d3, 1 d6, 1 d9; w3: 3 d0, 24 d0; "
                            "w4: 31 d0, 25 d0; w5: 30 d0, 30 d0, 30 d0, 30 d0; "
                            "w6: 32 d0 x1, 32 d0 x2, 32 d0 x3")
                   .casters("")
                   .done());
    t.put(215, level(6, {8, 8, 3}, {3, 2}).fills("2-2 / 1-1 / 4-4 / 1-1 / 0-0").stars(340, 5, 1)
                   .enemies("w1: 32 d0 x2; w2: 13 d0 x1, 13 d4 x2; w3: 54 d0 t80, 9 d2 x0, 9 d4 x3")
                   .casters("")
                   .done());
    t.put(216, puzzle(4, 5, 0, 0, {15},
                  "0 0 0 1 1 0 / 0 2 0 2 0 1 / 2 0 2 0 2 1 / 3 2 0 2 0 0 / 2 0 2 0 2 0 / 3 2 3 2 0 0"));
    t.put(217, level(3, {2, 2, 3}, {3}).fills("2-2 / 1-1 / 3-3 / 1-1 / 1-1").stars(320, 5, 1)
                   .enemies("w1: 2 d8, 23 d0; w2: 30 d0, 32 d4; w3: 30 d0, 30 d4, 18 d8; w4: 29 d0; "
                            "w5: 23 d0 x1, 23 d0 x3, 10 d0 x2")
                   .casters("22 (up 40/40, back 30/36, cast 1, hide 1, hp 14)")
                   .done());
    t.put(218, level(1, {5, 5, 7}, {4, 3, 2, 1, 0}).fills("0-0 / 1-1 / 1-1 / 0-0 / 0-0").stars(330, 5, 1)
                   .enemies("w1: 23 d0 t25, 23 d3 t25; w2: 27 d0; w3: 1 d0, 1 d0; w4: 8 d0, 8 d0; "
                            "w5: 27 d0, 27 d0")
                   .casters("19 (up 25/25, back 35/35, cast 1, hide 1, hp 8, x 0); "
                            "19 (up 25/25, back 35/35, cast 1, hide 1, hp 8, x 3)")
                   .done());
    t.put(219, level(2, {4, 8, 5}, {4}).fills("1-1 / 1-1 / 5-5 / 1-1 / 0-0").stars(375, 5, 1)
                   .enemies("w1: 30 d0, 30 d0; w2: 23 d0; w3: 25 d0; w4: 32 d0, 32 d0; w5: 27 d0, 27 d0; "
                            "w6: 25 d0 x1 hp12 t40, 25 d0 x2 hp12 t40, 25 d0 x3 hp12 t40")
                   .casters("")
                   .done());
    t.put(220, level(5, {6, 8, 7}, {4, 3}).fills("1-2 / 1-1 / 1-3 / 1-1 / 0-0").stars(300, 5, 1).eypt(1)
                   .enemies("w1: 53 d0 x2 t30")
                   .casters("14 (up 40/40, back 17/17, cast 4, hide 1, hp 14, x 0); "
                            "15 (up 40/40, back 17/17, cast 4, hide 1, hp 14, x 3)")
                   .done());

    // Shadow variant of the second campaign.
    t.put(301, level(6, {8, 8, 2}, {0}).fills("0-0 / 1-1 / 1-1 / 2-2 / 1-1").shadowStars(250, 0.6, 1, 0, 12).eypt(15)
                   .enemies("w1: 1 d0, 1 d1; w2: 1 d0, 1 d1, 1 d2; w3: 1 d0, 1 d1, 1 d2, 1 d3; w4: 13 d0; "
                            "w5: 17 d0 hp10 t14")
                   .casters("")
                   .done());
    t.put(302, level(3, {7, 7, 7}, {1}).fills("1-2 / 1-2 / 1-2 / 0-1 / 0-0").shadowStars(250, 0.8, 2, 0, 10).eypt(15)
                   .enemies("w1: 1 d0, 1 d1, 1 d0; w2: 30 d0, 30 d1, 30 d2; w3: 2 d0, 2 d1, 2 d2; w4: 13 d0")
                   .casters("19 (up 12/12, back 35/45, cast 1, hide 1, hp 8)")
                   .done());
    t.put(303, level(1, {4, 4, 3}, {2}).fills("0-0 / 9-9 / 1-1 / 0-0 / 0-0").shadowStars(333, 0.8, 1, 0, 3).eypt(15)
                   .enemies("w1: 29 d0 t60; w2: 3 d0 t60; w3: 31 d0 x1 t65, 31 d4 x2 t65")
                   .casters("4 (up 60/60, back 45/45, cast 6, hide 3, hp 8)")
                   .done());
    // From this level to 320 no chain calls `eypt`, so these records have no `entranceYPerTurn`
    // key, unlike 301 to 303, which set it to 15.
    t.put(304, level(2, {5, 1, 1}, {3}).fills("1-1 / 3-3 / 1-1 / 1-1 / 1-1").shadowStars(290, 1, 1, 0, 9)
                   .enemies("w1: 1 d0, 1 d1, 1 d2, 1 d3; w2: 11 d0, 1 d3, 1 d3; w3: 23 d0, 23 d0, 23 d0; "
                            "w4: 26 d0 x2 t45")
                   .casters("")
                   .done());
    t.put(305, level(5, {7, 8}, {3, 2}).fills("0-0 / 3-3 / 1-1 / 1-1 / 0-0").shadowStars(230, 1, 1, 0, 6)
                   .enemies("w1: 3 d0; w2: 25 d0; w3: 51 d0 x2 t20")
                   .casters("")
                   .done());
    // The three waves differ only in the walk field. The first entry becomes `wv` 1, `kind` 26,
    // `delay` 0, `moddedInitTurnCount` 65 and `setWalkYPerTurn` 15; the next two have 10 and 4 in
    // the last key.
    t.put(306, level(4, {8, 8, 8}, {3}).fills("0-0 / 1-1 / 2-2 / 0-0 / 0-0").shadowStars(390, 1, 1, 0, 7)
                   .enemies("w1: 26 d0 t65 w15; w2: 26 d0 t65 w10; w3: 26 d0 t65 w4")
                   .casters("")
                   .done());
    t.put(307, level(2, {6, 6, 2}, {2}).fills("0-0 / 0-0 / 8-8 / 0-0 / 0-0").shadowStars(280, 1, 3, 1, 6)
                   .enemies("w1: 7 d0; w2: 30 d0; w3: 12 d0; w4: 29 d0")
                   .casters("4 (up 8/8, back 28/38, cast 5, hide 2, hp 8); "
                            "4 (up 11/11, back 28/38, cast 5, hide 2, hp 8); "
                            "4 (up 14/14, back 28/38, cast 5, hide 2, hp 8)")
                   .done());
    t.put(308, level(1, {2, 2, 2}, {1}).fills("1-1 / 2-2 / 3-3 / 1-1 / 1-1").shadowStars(320, 0.8, 1, 0, 9)
                   .enemies("w1: 11 d0 t65, 11 d0 t65; w2: 32 d0, 32 d0; w3: 27 d0 x1")
                   .casters("6 (up 65/65, back 40/40, cast 6, hide 3, hp 8); "
                            "6 (up 65/65, back 40/40, cast 6, hide 3, hp 8)")
                   .done());
    t.put(309, level(5, {4, 4, 5}, {4}).fills("0-0 / 1-1 / 2-2 / 1-1 / 0-0").shadowStars(270, 1, 1, 0, 10)
                   .enemies("w1: 2 d0; w2: 17 d0 w20; w3: 17 d0 w10, 17 d0 w10; w4: 17 d0 w6, 17 d0 w6; "
                            "w5: 24, 24")
                   .casters("")
                   .done());
    t.put(310, level(6, {7, 7, 7}, {2}).fills("0-0 / 0-0 / 2-2 / 0-0 / 0-0").shadowStars(295, 1, 2, 0, 4)
                   .enemies("w1: 23 d0 x2 w30; w2: 23 d0 x2 w30, 23 d0 x3 w30; w3: 52 d0 x2 t15 w1")
                   .casters("")
                   .done());
    // Wave 1 repeats one entry four times and gives four equal records. The entries of wave 4 are
    // bare kinds, so they carry only `wv` and `kind`, with no `delay` key, which isn't the same
    // record as one written with d0.
    t.put(311, level(1, {1, 1, 1}, {4, 3, 1}).fills("0-0 / 0-0 / 2-2 / 0-0 / 0-0").shadowStars(315, 1, 1, 0, 7)
                   .enemies("w1: 1 d0 t30 w5, 1 d0 t30 w5, 1 d0 t30 w5, 1 d0 t30 w5; "
                            "w2: 2 d0 x0 w4, 2 d0 x1 w4, 2 d0 x2 w4; w3: 13 d0 x2; w4: 26, 26, 26")
                   .casters("")
                   .done());
    t.put(312, level(2, {2, 2, 4}, {3}).fills("2-2 / 3-3 / 1-1 / 0-0 / 1-1").shadowStars(350, 1, 2, 0, 7)
                   .enemies("w1: 1 d0; w2: 3 d0; w3: 17 d0; w4: 18 d0; w5: 26 d0")
                   .casters("19 (up 20/20, back 25/25, cast 3, hide 1, hp 12); "
                            "21 (up 45/45, back 25/25, cast 3, hide 1, hp 12)")
                   .done());
    t.put(313, level(5, {8, 8, 5}, {0}).fills("1-1 / 2-2 / 3-3 / 0-0 / 0-0").shadowStars(300, 1, 1, 0, 8)
                   .enemies("w1: 1 d0, 1 d0, 1 d0; w2: 18 d0, 18 d0; w3: 31 d0 t70, 31 d0 t70; "
                            "w4: 27 d0 hp10 t40, 27 d0 hp10 t40, 27 d0 hp10 t40, 27 d0 hp10 t40")
                   .casters("")
                   .done());
    t.put(314, level(4, {3, 4, 4}, {3, 2, 1, 0}).fills("0-0 / 0-0 / 1-1 / 0-0 / 1-1").shadowStars(265, 1, 3, 1, 8)
                   .enemies("w1: 30 d0 w12, 30 d0 w12; w2: 30 d0 w6, 30 d0 w6, 30 d0 w6; "
                            "w3: 30 d0 w3, 30 d0 w3, 30 d0 w3, 30 d0 w3; w4: 3 d0; "
                            "w5: 32 d0 x2, 17 d0 x1, 17 d0 x3")
                   .casters("")
                   .done());
    t.put(315, level(3, {8, 8, 8}, {4, 3}).fills("0-0 / 1-1 / 3-3 / 1-1 / 0-0").shadowStars(320, 1, 1, 0, 4)
                   .enemies("w1: 30 d0 x1 t6 w30, 30 d0 x2 t6 w30; "
                            "w2: 54 d0 x2 hp64 t75 w1, 9 d1 x0 hp14 w2, 9 d0 x3 hp14 w2")
                   .casters("")
                   .done());
    t.put(316, level(6, {8, 7, 5}, {2}).fills("1-1 / 1-1 / 1-1 / 1-1 / 1-1").shadowStars(285, 1, 1, 0, 7)
                   .enemies("w1: 30 d0 w4, 30 d0 w4, 30 d0 w4; w2: 8 d0, 8 d0, 8 d0; "
                            "w3: 9 d4 x0, 32 d0 x1 t30, 9 d8 x2; "
                            "w4: 23 d0 t35, 23 d0 t35, 23 d0 t35, 23 d0 t35")
                   .casters("")
                   .done());
    t.put(317, level(1, {5, 4, 3}, {3}).fills("0-0 / 11-11 / 2-2 / 0-0 / 0-0").shadowStars(325, 1, 1, 0, 1)
                   .enemies("w1: 32 d0 x2 w30; w2: 8 d0 x2, 8 d0 x2, 8 d0 x2; w3: 3 d0 x2 t30; w4: 29 hp16 t30")
                   .casters("")
                   .done());
    t.put(318, level(2, {2, 2, 7}, {4}).fills("0-0 / 1-1 / 3-3 / 1-1 / 0-0").shadowStars(360, 1, 2, 0, 6)
                   .enemies("w1: 17 d0 x2 w4; w2: 18 d0 x3 w6; w3: 25 d0 x3 t40 w5; "
                            "w4: 30 d0 x3 w5, 23 d0 x3 w4; w5: 32 d0 x3 t20 w2, 27 d0 x3 t20 w3")
                   .casters("20 (up 50/50, back 32/32, cast 3, hide 1, hp 8); "
                            "22 (up 50/50, back 45/45, cast 3, hide 1, hp 12)")
                   .done());
    t.put(319, level(4, {8, 8, 8}, {2}).fills("0-0 / 5-5 / 1-1 / 0-0 / 1-1").shadowStars(375, 1, 1, 0, 6)
                   .enemies("w1: 51 d0 x2 t30 w4; w2: 54 d0 x2 t30 w3; w3: 52 d0 x2 hp32 t80 w3")
                   .casters("")
                   .done());
    t.put(320, level(5, {2, 3, 7}, {4}).fills("0-0 / 0-0 / 1-1 / 3-3 / 0-0").shadowStars(444, 1, 2, 0, 6)
                   .enemies("w1: 17 d0 x1 w4; w2: 18 d0 x1 w4, 18 d0 x2 w4; w3: 53 d0 x2 t49 w15")
                   .casters("22 (up 50/50, back 40/40, cast 3, hide 1, hp 12, x 0); "
                            "22 (up 50/50, back 40/40, cast 3, hide 1, hp 12, x 3)")
                   .done());

    // The staged level; the first campaign's ordinary levels are completed
    // from the level file, the puzzle levels replace their empty records.
    t.put(66, empty());
    // Gives each first-campaign id up to 35 its own empty record to be filled in later. This must
    // run before the puzzle puts below, or it would replace the puzzles with empty records.
    for (int id = 1; id <= 35; ++id) t.put(id, empty());
    // Lies just past the loop's range, so it is defined in full here. It is the only level that
    // uses `packedness` and `preconf`.
    t.put(36, level(3, {2, 2, 3}, {0, 1, 2, 3}).fills("2-2 / 2-2 / 2-2 / 2-2 / 1-1").stars(279, 5, 0.8).eypt(10)
                   .packedness(2).preconf()
                   .enemies("w1: 50 d0 x1")
                   .casters("")
                   .done());
    // The puzzles take every fourth id from 4 to 32, each putting its record over the empty one
    // from the loop. A puzzle added at another id up to 35 also belongs after the loop.
    t.put(4, puzzle(4, 3, 3, 2, {15},
                  "0 0 4 0 0 0 / 0 5 0 3 0 0 / 0 0 0 0 0 0 / 0 0 0 0 1 1 / 0 0 1 0 0 0 / 0 0 1 0 0 0"));
    t.put(8, puzzle(3, 1, 5, 5, {15},
                  "0 1 0 0 0 0 / 0 0 1 4 3 0 / 2 0 2 1 1 1 / 1 1 1 2 0 2 / 0 3 4 1 0 0 / 0 0 0 0 1 0"));
    t.put(12, puzzle(1, 4, 5, 1, {15},
                  "1 0 0 1 1 0 / 0 1 0 0 0 0 / 2 0 4 2 0 0 / 0 0 2 4 0 2 / 0 0 0 0 1 0 / 0 1 1 0 0 1"));
    t.put(16, puzzle(4, 2, 4, 4, {15},
                  "1 0 2 0 0 0 / 1 0 2 0 2 2 / 3 3 0 4 0 3 / 2 0 1 0 0 3 / 3 0 1 0 0 0 / 0 0 0 0 0 0"));
    t.put(20, puzzle(2, 5, 3, 0, {15},
                  "2 0 0 0 0 0 / 2 6 0 0 6 7 / 6 3 1 0 1 1 / 7 0 0 2 6 7 / 2 7 1 0 1 1 / 2 0 4 3 0 0"));
    t.put(24, puzzle(3, 6, 3, 2, {15},
                  "2 0 2 2 0 0 / 2 3 0 0 2 2 / 0 0 3 0 0 0 / 2 2 0 0 3 0 / 3 0 0 2 3 0 / 2 2 0 2 2 0"));
    t.put(28, puzzle(1, 3, 3, 2, {15},
                  "1 0 1 1 2 0 / 1 0 0 0 2 0 / 0 2 0 0 0 0 / 0 2 0 0 3 0 / 1 0 0 0 3 0 / 1 2 3 4 0 0"));
    t.put(32, puzzle(4, 1, 5, 0, {15},
                  "0 2 0 0 0 0 / 0 2 0 0 0 0 / 1 1 0 1 7 1 / 3 0 0 6 6 0 / 1 1 0 1 7 1 / 3 3 0 0 3 3"));
    return t;
}

}  // namespace gridvale::data
