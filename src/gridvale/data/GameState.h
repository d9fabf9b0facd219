#pragma once
// The unfinished-level record: the running level as one JSON object kept in
// the store under "unfings" (the empty text: none). `GameState` is its typed
// form: the 25 base keys in their declaration order, read and written by
// key name. Records themselves are open records (`core::Record`) built by
// the level-state capture; readers look keys up by name.
//
// Reading a stored record is reading outside input: `check` answers what is
// wrong with it, or nothing, before anything is built from it:
// - every base key is present with its JSON type (whole numbers for ints,
//   true/false for flags, arrays for lists);
// - `lv` names a resumable level: a first-campaign level other than the
//   puzzles, a second-campaign level, the generated, endless or assault
//   level, never the staged level, a tutorial or a menu code; `gm` is 2 for
//   the endless level, 3 for the assault level and 1 otherwise;
// - the speck in hand and every speck stand on the board (or in the
//   storage slot), of known kinds, each speck record passing the speck's
//   own check; protectees stand on the board with known kinds and hit
//   points within their full health; enemies have known kinds, an entry
//   column (or none while waiting for one) and finite hit points, and
//   their walk-in, turn and caster counts, when present, are whole numbers
//   in range and their flags true/false;
// - lineages are 1 to 8, counts lie in their ranges, the mode's added keys
//   are there with their types, and the optional extra keys (the
//   spacing counters, the highest created value, the latest merge value,
//   the line-act group, the next-speck repeat chance) are whole numbers in
//   range when present, and the repeat flags of the next-speck draw are
//   true/false when present. A record without them (written by an older
//   game) resumes with the draw's state a fresh level has.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace gridvale::data {

class GameState {
public:
    static constexpr std::array<const char*, 25> baseKeys{
        "units", "enemies", "vips", "casters", "currPlX", "currPlY", "ap",      "gm",    "lv",
        "wv",    "iat",     "sil",  "ttt",     "cfqe",    "clan",    "cpcs",    "fiat",  "flin",
        "nlai",  "cmnsn",   "ulmv", "ulsc",    "wvel",    "flinfor", "currPlKind"};
    // Keys of both modes, of the assault mode and of the endless mode.
    static constexpr std::array<const char*, 6> modeKeys{"ampstc", "ampssi", "bg", "amlins", "lineages", "protectees"};
    static constexpr std::array<const char*, 4> assaultKeys{"amcw", "amfl", "amwvthp", "amwvchp"};
    static constexpr std::array<const char*, 3> endlessKeys{"empts", "nhst", "emtladd"};
    // What a resume needs beyond the base record: counters, the two repeat
    // flags of the next-speck draw (`extraFlags`), and the kind the next
    // issue repeats (0: none, the next is drawn).
    static constexpr std::array<const char*, 9> extraKeys{
        "highest_createdunit_value", "last_megaspeck_at", "last_antispeck_at",    "latestMergeValue",
        "lineact_group",             "cloneLastLineageP", "cloneLastLineage",     "cloneLastLineageAgain",
        "forceNextUnitToBe"};
    static constexpr std::array<const char*, 2> extraFlags{"cloneLastLineage", "cloneLastLineageAgain"};
    static bool isExtraFlag(std::string_view key);

    // What is wrong with the record, or nothing when it can be resumed.
    static std::optional<std::string> check(const core::Value& record);
    // Whether a record of level `lv` may be stored and resumed.
    static bool resumableLevel(int lv);

    // The typed form: fields by key name.
    core::Value get(std::string_view key) const;
    bool set(std::string_view key, const core::Value& value);
    static std::array<const char*, 25> keyNames() { return baseKeys; }

    core::ListPtr units, enemies, vips, casters;
    int currPlX = 0, currPlY = 0, ap = 0, gm = 0, lv = 0, wv = 0, iat = 0, sil = 0, ttt = 0;
    bool cfqe = false;
    int clan = 0, cpcs = 0;
    bool fiat = false;
    int flin = 0, nlai = 0, cmnsn = 0, ulmv = 0, ulsc = 0, wvel = 0, flinfor = 0, currPlKind = 0;
};

}  // namespace gridvale::data
