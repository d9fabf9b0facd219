/*
 * Reads and writes the player's saved profile through `DataStore`, and asks for the achievements
 * and leaderboard entries that follow from it. Checked reads log a value of the wrong kind or
 * range and use a default in its place; the value itself stays in the store until its key is
 * written. Lists are read into new lists, so a change to one counts only after `DataStore::Put`.
 * At start-up `init` brings the profile to the current data version, repairs the campaign list and
 * then reads the stored keys it knows. In a tutorial, stock changes go to `LiveData` instead of
 * the store.
 */
#include "gridvale/data/StoredData.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GridVale.h"
#include "Oper.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/Achievements.h"
#include "gridvale/data/DonorList.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StockItems.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/data/Versions.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/ext/GooglePlayGamesConductor.h"
#include "gridvale/util/DataStore.h"

namespace gridvale::data {

using consts::VUNDERTHEHOOD;
using core::ListPtr;
using core::Value;
using ext::GameCenterConductor;
using util::DataStore;

namespace {

constexpr int kCampaignLevels = VUNDERTHEHOOD::num_levels_total;  // 36
// The top of the star range in both campaigns, and the value `checkPostLvWinAchievements` counts
// as a full result.
constexpr int kMaxStars = 6;
// The default stock lists below are written out with four entries and have to match this.
constexpr int kStockKinds = StockItems::KINDS;
// The default score lists hold this many zeros. `insertScore` needs at least one entry to compare
// with.
constexpr int kTopScores = 5;
constexpr int kMaxTint = 0xFFFFFF;
// Speck kinds whose creation counts lead to an achievement at 100.
constexpr std::array<int, 12> kCountedKinds{70, 71, 72, 73, 74, 75, 80, 81, 82, 83, 84, 85};

void earn(const char* id, int delayMs = 0) { GameCenterConductor::earnAchievement(id, delayMs); }

// A whole number in [lo, hi] read from a stored value, or nothing.
std::optional<int> intIn(const Value& v, int lo, int hi) {
    if (!v.isNumber()) return std::nullopt;
    const double x = v.asFloat();
    // Written as a negated test so that NaN is turned away as well. The upper bound is hi + 1 so
    // that a fraction above hi still counts, such as 6.5 for hi 6; it is added as a double because
    // hi can be the largest int.
    if (!(x >= lo && x < static_cast<double>(hi) + 1)) return std::nullopt;
    return core::Num::toInt(x);
}

// --- Values a read cannot take ---------------------------------------------------

// The stored value each key was last reported with, and its text: a key is
// reported once for each value it holds, however often it is read (start-up
// forgets them).
struct Reported {
    // Kept so that a repeated read is recognised without turning the value into text again.
    Value value;
    std::string text;
};
// Filled by `newlyFound` and emptied by `StoredData::init`.
std::unordered_map<std::string, Reported>& reported() {
    static std::unordered_map<std::string, Reported> keys;
    return keys;
}

// A stored value as a log line shows it: its JSON text, cut short.
std::string shown(const Value& v) {
    constexpr std::size_t kShown = 60;
    std::string text = core::Json::stringify(v);
    if (text.size() <= kShown) return text;
    // Byte 60 is the first one dropped. If it lies inside a UTF-8 character, the cut moves back to
    // where that character starts: with a two-byte character at 59 and 60 the cut becomes 59.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return text.substr(0, cut) + "...";
}

// The text of `found` when the key has not been reported with it yet (and
// now is), else nothing.
std::optional<std::string> newlyFound(const std::string& key, const Value& found) {
    auto& keys = reported();
    const auto known = keys.find(key);
    // The very value again (of the same kind; a list or a record: the same one).
    if (known != keys.end() && known->second.value.type() == found.type() && known->second.value == found)
        return std::nullopt;
    // A list that was loaded or built anew is another object with the same content, so the texts
    // are compared too. Long values that shorten to the same text count as one.
    std::string text = shown(found);
    if (known != keys.end() && known->second.text == text) return std::nullopt;
    keys[key] = Reported{found, text};
    return text;
}

// One log line: the key holds `found`, which the read cannot take, and
// `instead` says what is read in its place.
void fellBack(const std::string& key, const Value& found, const char* instead) {
    // The text is made only when there is something to log, so repeated reads of a bad value stay
    // quiet.
    if (const std::optional<std::string> text = newlyFound(key, found))
        core::Log::warn("StoredData: the saved \"" + key + "\" holds " + *text + ", which it cannot take; " + instead);
}

// The same, when `readAs` is read in its place.
void fellBack(const std::string& key, const Value& found, const Value& readAs) {
    // Takes the replacement as a Value, which callers build explicitly; a string literal picks the
    // overload above.
    if (const std::optional<std::string> text = newlyFound(key, found))
        core::Log::warn("StoredData: the saved \"" + key + "\" holds " + *text + ", which it cannot take; it reads as " +
                        core::Json::stringify(readAs));
}

// The integer in [lo, hi] that the key holds in `v`; its default otherwise.
int takeInt(const std::string& key, const Value& v, int fallback, int lo, int hi) {
    // Nothing is written here: a value out of range is replaced only in the result. With a range
    // of 0 to 3, a stored 7 gives the default and stays 7 in the store.
    if (const std::optional<int> n = intIn(v, lo, hi)) return *n;
    fellBack(key, v, Value(fallback));
    return fallback;
}

// The key's integer in [lo, hi]; its default (stored when absent) otherwise.
int readInt(const std::string& key, int fallback, int lo, int hi) {
    return takeInt(key, DataStore::Get(key, fallback), fallback, lo, hi);
}

// The key's boolean; its default (stored when absent) for any other kind.
bool readBool(const std::string& key, bool fallback) {
    const Value v = DataStore::Get(key, fallback);
    // Numbers are not taken as booleans: a stored 1 gives the default.
    if (v.isBool()) return v.asBool();
    fellBack(key, v, Value(fallback));
    return fallback;
}

// A stored count through its integer text (the original read counts
// through their text), or nothing for a text that is no count from 0.
std::optional<int> countFromText(const Value& v) {
    // Going through text lets a count saved as "3" pass like the number 3, while "-1" is parsed
    // and then refused.
    const std::optional<int> n = core::Num::parseInt(v.toString());
    if (n && *n >= 0) return n;
    return std::nullopt;
}

// Gives a new list, so a caller that changes it leaves the vector alone.
ListPtr intList(const std::vector<int>& values) {
    auto l = core::makeList();
    for (int v : values) l->push_back(v);
    return l;
}

// The list `found` stored under `key`, read element by element: as many as
// it holds, but at least `least` and at most `most` (a missing one is null).
// `take` gives what an element reads as, or nothing when the read cannot
// take it (it reads as 0). Nothing stored reads as `otherwise`, and so does
// another kind of value. What cannot be taken is logged.
template <class Take>
ListPtr readList(const std::string& key, const Value& found, std::size_t least, std::size_t most,
                 std::initializer_list<Value> otherwise, Take take) {
    const ListPtr stored = found.asList();
    if (!stored) {
        // A missing key is normal and gives the default without a log line; another kind of value
        // is logged.
        ListPtr list = core::makeList(otherwise);
        if (!found.isNull()) fellBack(key, found, Value(list));
        return list;
    }
    // The elements go into a new list, so changing the result does not touch the stored one.
    auto list = core::makeList();
    bool unreadable = false;
    // Needs least <= most. Stock passes 4 for both, so a stored {2, "x"} is read as {2, 0, 0, 0};
    // elements past `most` are dropped without a word.
    const std::size_t n = std::clamp(stored->size(), least, most);
    for (std::size_t i = 0; i < n; ++i) {
        std::optional<Value> v = take(i < stored->size() ? (*stored)[i] : Value());
        // Remembers a refused element but goes on, so one bad entry does not cost the player the
        // others.
        unreadable = unreadable || !v;
        list->push_back(v ? std::move(*v) : Value(0));
    }
    // One report for the whole list, however many elements were refused.
    if (unreadable) fellBack(key, found, "each element it cannot take reads as 0");
    return list;
}

// An element that reads as the whole number in [lo, hi] it holds, or as 0
// when missing.
std::optional<Value> entryIn(const Value& v, int lo, int hi) {
    // Null is a gap, not an error, so it is kept apart from the values that get logged.
    if (v.isNull()) return Value(0);
    if (const std::optional<int> n = intIn(v, lo, hi)) return Value(*n);
    return std::nullopt;
}

// Adds in 64 bits and clamps, because int overflow is undefined: the largest int plus 1 stays the
// largest int.
int saturatedAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// --- Campaign stars ------------------------------------------------------------

bool present(const core::List& l, int i) { return i >= 0 && i < static_cast<int>(l.size()) && !l[i].isNull(); }

// `i` must not be negative. Growing the list fills the slots in between with null, which the star
// list takes as levels not open yet.
void setAt(core::List& l, int i, const Value& v) {
    if (i >= static_cast<int>(l.size())) l.resize(static_cast<std::size_t>(i) + 1);
    l[static_cast<std::size_t>(i)] = v;
}

// --- Second campaign -----------------------------------------------------------

std::string expKey(int id) { return VUNDERTHEHOOD::dsid_explv + std::to_string(id); }

// -1 marks a level that is not open, 0 an open one without stars. The first level of each set
// starts open; the others are opened by `setExpLvStars`.
int expDefault(int id) {
    return id == VUNDERTHEHOOD::lvids_exp_classic_start || id == VUNDERTHEHOOD::lvids_exp_shadow_start ? 0 : -1;
}

// Stores without a range check; callers pass values from 0 to kMaxStars.
void storeExp(int id, int value) { DataStore::Put(expKey(id), value); }

// Shared by the single read and the start-up walk, so both judge a value alike.
int expStarsIn(int id, const Value& v) { return takeInt(expKey(id), v, expDefault(id), -1, kMaxStars); }

// --- Counters ------------------------------------------------------------------

int counterIn(const std::string& key, const Value& v) { return takeInt(key, v, 0, 0, std::numeric_limits<int>::max()); }

// Reading a counter that is absent also stores it as 0.
int counter(const std::string& key) { return counterIn(key, DataStore::Get(key, 0)); }

// Reads, adds one and writes back. A counter that cannot be read counts as 0, so the first
// increase replaces it with 1.
int increase(const std::string& key) {
    const int n = saturatedAdd(counter(key), 1);
    DataStore::Put(key, n);
    return n;
}

// The start-up walk recognises these keys by the same literal prefix; change both together.
std::string createdKey(const std::string& abbr) { return "num_cre_" + abbr; }

// The id of the hundred-specks achievement of a kind, or nothing.
std::optional<std::string> hundredSpecksId(const std::string& abbr) {
    // A kind whose name has no text entry among the achievements gives nothing, and callers then
    // skip the award.
    const Value id = Achievements::byName("FIRSTOCC_100_" + abbr);
    if (!id.isText()) return std::nullopt;
    return id.asText();
}

// --- Scores --------------------------------------------------------------------

const char* scoreKey(const Value& mode) {
    // Any mode other than the text "endless" falls to the assault list, also a value that is not
    // text.
    return mode.isText() && mode.asText() == "endless" ? VUNDERTHEHOOD::dsid_topscores
                                                       : VUNDERTHEHOOD::dsid_topscores_assault;
}

// Keeps the five best scores, highest first. With {50, 40, 30, 20, 10} a 25 beats the smallest, is
// appended and sorted in, and the 10 falls off the end: {50, 40, 30, 25, 20}.
void insertScore(const char* mode, const Value& score) {
    const ListPtr list = StoredData::getTopScores(mode);
    const auto smallest =
        std::min_element(list->begin(), list->end(), [](const Value& a, const Value& b) { return a.asFloat() < b.asFloat(); });
    // A score equal to the smallest does not enter, and neither does NaN. On a list of zeros only
    // a score above 0 gets in.
    if (!(score.asFloat() > smallest->asFloat())) return;
    list->push_back(score);
    // Stable, so a new score lands behind older equal ones. The sort must come before the resize,
    // which cuts the last entry.
    std::stable_sort(list->begin(), list->end(),
                     [](const Value& a, const Value& b) { return a.asFloat() > b.asFloat(); });
    list->resize(kTopScores);
    DataStore::Put(scoreKey(mode), list);
}

// Reads every value of the profile that the store holds, so that each one
// a read cannot take is named at the start.
void readEveryStoredValue();

// `can_submit_hs` is needed in each case; a version other than the iPhone one also needs Google
// Play Games to allow it.
bool leaderboardsOpen() {
    return LiveData::can_submit_hs &&
           (GridVale::version == Versions::IPHONE || ext::GooglePlayGamesConductor::get_allowed());
}

}  // namespace

// --- 1. Start-up -------------------------------------------------------------------

void StoredData::init() {
    // Comes first so that each start-up names the unreadable values again, even those an earlier
    // run of `init` reported.
    reported().clear();
    const Value version = DataStore::Get(VUNDERTHEHOOD::dsid_ds_ver, "");
    if (!version.isText()) fellBack(VUNDERTHEHOOD::dsid_ds_ver, version, "the profile is taken as an older one");
    // Compares for equality only, so a profile from a newer data version is treated like an older
    // one: the two mode explanations are marked as unseen. Stars, stock and scores are left alone.
    if (!version.isText() || version.asText() != datastore_version) {
        DataStore::Put(VUNDERTHEHOOD::dsid_endlessmode_explained, false);
        DataStore::Put(VUNDERTHEHOOD::dsid_assaultmode_explained, false);
        Oper::tr("[StoredData] [DataStore] ***[ Updated ]*** - from [" + version.toString() + "] to [" +
                 datastore_version + "]");
        // Written after the flags, so a start that stops before this line still meets the old
        // version next time.
        DataStore::Put(VUNDERTHEHOOD::dsid_ds_ver, datastore_version);
    }
    // The repair comes before the full read, which then sees the corrected list.
    assertLegalLevelsData();
    // Called for its side effect: outside a tutorial it stores the default stock when the key is
    // absent.
    getStockItemsCount();
    readEveryStoredValue();
}

// --- 2. Level progress and stars -------------------------------------------------

ListPtr StoredData::getStarsAwarded() {
    // With nothing stored the result is {0}: level 1 open without stars and no other level open.
    // At most 36 entries come back, which `checkPostLvWinAchievements` relies on for its page
    // index.
    return readList(VUNDERTHEHOOD::dsid_stars, DataStore::peek(VUNDERTHEHOOD::dsid_stars), 0, kCampaignLevels,
                    {0}, [](const Value& v) {
                        // A level not open yet stays null.
                        return v.isNull() ? std::optional<Value>(Value()) : entryIn(v, 0, kMaxStars);
                    });
}

int StoredData::getLevelData_starsAwarded(int level) {
    // Levels count from 1 and slots from 0. A level that is not open gives 0, the same as an open
    // one without stars; `hasUnlockedAllLevels` shows how to tell them apart.
    const ListPtr list = getStarsAwarded();
    return present(*list, level - 1) ? (*list)[static_cast<std::size_t>(level - 1)].asInt() : 0;
}

// Opens what follows the level and, if asked, stores its stars, all in one write.
void StoredData::setLevelCompleted(int level, bool storeStars, int stars) {
    // Completing level 35 opens level 36, the last one, so this is the moment all levels are open.
    if (level == 35) earn(Achievements::UNLOCKED_ALLLVS, Achievements::delay_lvcompscrn);
    if (level > kCampaignLevels || level < 1) return;
    const ListPtr list = getStarsAwarded();
    // Slot `level` belongs to the next level. It is set only when missing, so stars already won
    // there survive a replay. If level 5 is a puzzle level, completing level 4 opens 5 and 6.
    if (level < kCampaignLevels && !present(*list, level)) {
        setAt(*list, level, 0);
        // The level after a puzzle level opens with it.
        if (level + 1 < kCampaignLevels && LevelsData::levelIsPuzzleKind(level + 1) && !present(*list, level + 1))
            setAt(*list, level + 1, 0);
    }
    // Replaces the stored stars even when the new number is lower, unlike `setExpLvStars`, which
    // keeps the best.
    if (storeStars) setAt(*list, level - 1, std::clamp(stars, 0, kMaxStars));
    DataStore::Put(VUNDERTHEHOOD::dsid_stars, list);
}

// Reopens levels that should be open: wherever a level has stars and the next slot is missing, the
// next level is opened as in `setLevelCompleted`. A list {6} becomes {6, 0}, or {6, 0, 0} when
// level 2 is a puzzle level.
void StoredData::assertLegalLevelsData() {
    const ListPtr list = getStarsAwarded();
    bool changed = false;
    // Stops at slot 34 because the body writes slot j + 1. An empty list gives -1 and skips the
    // loop.
    const int last = std::min(static_cast<int>(list->size()) - 1, kCampaignLevels - 2);
    for (int j = 0; j <= last; ++j) {
        if (!present(*list, j) || (*list)[static_cast<std::size_t>(j)].asInt() <= 0 || present(*list, j + 1))
            continue;
        setAt(*list, j + 1, 0);
        changed = true;
        // Slot j + 1 holds level j + 2, so that is the level number to ask about, and slot j + 2
        // is the level behind it.
        if (j + 2 < kCampaignLevels && LevelsData::levelIsPuzzleKind(j + 2) && !present(*list, j + 2))
            setAt(*list, j + 2, 0);
    }
    // Writes only after a repair, so an intact list causes no store at start-up.
    if (changed) DataStore::Put(VUNDERTHEHOOD::dsid_stars, list);
}

// Tests that level 36 is open, not that it has been completed.
bool StoredData::hasUnlockedAllLevels() { return present(*getStarsAwarded(), kCampaignLevels - 1); }

void StoredData::cheat_unlockAllLevels() {
    // The hook may be unset, so it is tested before the call.
    if (sfxPlayerPlay) sfxPlayerPlay("statuses_PLUSHP");
    // Sets only the live flag; the stored stars stay as they are.
    LiveData::cheat_all_levels_unlocked = true;
}

void StoredData::setRegularGameBeaten() { DataStore::Put(VUNDERTHEHOOD::dsid_regulargame_beaten, true); }

bool StoredData::regularGameBeenBeaten() { return readBool(VUNDERTHEHOOD::dsid_regulargame_beaten, false); }

// Gives -1 for a level not open yet, so callers must not treat the result as a plain star count.
int StoredData::getExpLvStarData_translatedLvNum(int id) {
    return expStarsIn(id, DataStore::Get(expKey(id), expDefault(id)));
}

// `n` counts from 1 within its set; the translator offset turns it into the id used in the key.
int StoredData::getExpLvStarData_untranslatedLvNum(bool isNormal, int n) {
    return getExpLvStarData_translatedLvNum(
        n + (isNormal ? VUNDERTHEHOOD::lvids_exp_classic_translator : VUNDERTHEHOOD::lvids_exp_shadow_translator));
}

// Gives the 20 levels of one set in order, so level n is at index n - 1 and closed levels appear
// as -1.
ListPtr StoredData::getExpLvStars(bool isNormal) {
    auto list = core::makeList();
    for (int n = 1; n <= 20; ++n) list->push_back(getExpLvStarData_untranslatedLvNum(isNormal, n));
    return list;
}

void StoredData::setExpLvStars(int id, int stars) {
    Oper::tr("SETTING EXP LV STARS, [" + std::to_string(id) + "] Value : " + std::to_string(stars));
    // Keeps the best result: 2 stars over a stored 4 leave 4. A closed level (-1) completed with 0
    // stars becomes 0 and so counts as open.
    storeExp(id, std::max(getExpLvStarData_translatedLvNum(id), std::clamp(stars, 0, kMaxStars)));
    const int next = id + 1;
    // The limit id ends a set. Without this test the last level of a set would open an id that
    // does not belong to it.
    if (next == VUNDERTHEHOOD::lvids_exp_classic_limit || next == VUNDERTHEHOOD::lvids_exp_shadow_limit) return;
    // Only a closed level is set to 0, so stars won there earlier are kept.
    if (getExpLvStarData_translatedLvNum(next) == -1) storeExp(next, 0);
    // A puzzle level brings the level after it along, as in the first campaign.
    if (LevelsData::levelIsPuzzleKind(next) && getExpLvStarData_translatedLvNum(next + 1) == -1)
        storeExp(next + 1, 0);
}

void StoredData::setExpGameBeaten() { DataStore::Put(VUNDERTHEHOOD::dsid_exp_game_beaten, true); }

bool StoredData::expGameBeenBeaten() { return readBool(VUNDERTHEHOOD::dsid_exp_game_beaten, false); }

int StoredData::getLastLvSelTab() { return readInt(VUNDERTHEHOOD::dsid_lastlvtab, 0, 0, 3); }

// Stored unchecked: a tab outside 0-3 is refused by the next read, which then gives 0.
void StoredData::setLastLvSelTab(int tab) { DataStore::Put(VUNDERTHEHOOD::dsid_lastlvtab, tab); }

void StoredData::setLastLvSelTabBasedOnCurrLv() {
    const int lv = LiveData::current_level;
    // Nine levels to a tab: level 14 gives tab 1 and level 28 gives tab 3. Levels 1-9 and numbers
    // past 36 give tab 0.
    setLastLvSelTab(lv >= 10 && lv <= 18 ? 1 : lv >= 19 && lv <= 27 ? 2 : lv >= 28 && lv <= 36 ? 3 : 0);
}

// --- 3. Stock, scores and settings ---------------------------------------------------

namespace {

// The stored counts (the default stored when missing), four of them.
ListPtr storedStock() {
    return readList(VUNDERTHEHOOD::dsid_stock,
                    DataStore::Get(VUNDERTHEHOOD::dsid_stock, core::makeList({2, 2, 2, 2})), kStockKinds,
                    kStockKinds, {2, 2, 2, 2}, [](const Value& v) -> std::optional<Value> {
                        // A gap in the list counts as none in stock, without a log line.
                        if (v.isNull()) return Value(0);
                        if (const std::optional<int> count = countFromText(v)) return Value(*count);
                        return std::nullopt;
                    });
}

}  // namespace

ListPtr StoredData::getStockItemsCount() {
    // A copy: changing the returned list does not change the tutorial stock. `alterStockItemCount`
    // does that.
    if (LiveData::tutorial_mode) return intList(LiveData::tut_stock_items);
    return storedStock();
}

int StoredData::getStockItemCount(int kind) {
    // Read in a tutorial too, although the result then comes from the tutorial list; the read
    // still stores a missing default and reports bad entries.
    const ListPtr stored = storedStock();
    const ListPtr list = LiveData::tutorial_mode ? intList(LiveData::tut_stock_items) : stored;
    // The tutorial list may be shorter than the four kinds, so its real size is the bound.
    if (kind < 0 || kind >= static_cast<int>(list->size())) return 0;
    return countFromText((*list)[static_cast<std::size_t>(kind)]).value_or(0);
}

// Adds `amount`, which may be negative, to one kind. The result is held at 0 or above: 1 in stock
// with -3 gives 0.
void StoredData::alterStockItemCount(int kind, int amount) {
    if (kind < 0 || kind >= kStockKinds) {
        core::Log::warn("StoredData: no stock item of kind " + std::to_string(kind));
        return;
    }
    if (LiveData::tutorial_mode) {
        std::vector<int>& items = LiveData::tut_stock_items;
        // Grows a short tutorial list with zeros so that the kind has a slot to change.
        if (kind >= static_cast<int>(items.size())) items.resize(static_cast<std::size_t>(kind) + 1, 0);
        items[static_cast<std::size_t>(kind)] = std::max(0, saturatedAdd(items[static_cast<std::size_t>(kind)], amount));
        // Returns before the store is touched, so items used in a tutorial cost the player
        // nothing.
        return;
    }
    // All four counts are read and written back together; `storedStock` gives exactly four, so the
    // index is in range.
    const ListPtr list = storedStock();
    (*list)[static_cast<std::size_t>(kind)] = std::max(0, saturatedAdd((*list)[static_cast<std::size_t>(kind)].asInt(), amount));
    DataStore::Put(VUNDERTHEHOOD::dsid_stock, list);
}

ListPtr StoredData::getTopScores(const Value& mode) {
    return readList(scoreKey(mode), DataStore::Get(scoreKey(mode), core::makeList({0, 0, 0, 0, 0})), kTopScores,
                    kTopScores, {0, 0, 0, 0, 0}, [](const Value& v) -> std::optional<Value> {
                        // Numbers pass unchanged, fractions included, because assault scores are
                        // doubles.
                        if (v.isNumber()) return v;
                        if (v.isNull()) return Value(0);
                        return std::nullopt;
                    });
}

void StoredData::submitTopScore(int score) {
    // The local list is updated first and in every version, whatever becomes of the online
    // submission.
    insertScore("endless", score);
    if (GridVale::version == Versions::WEB || GridVale::version == Versions::WEB_DEBUG) {
        // The callback runs after this method has returned, so it holds its own copy of the score.
        Oper::evtOnceTimedSimple(core::Callback::fn([score] {
                                     Oper::dis(events::GameFlowEvt::REQ_HIGHSCORE_ENDLESS_SUBMIT,
                                               core::makeList({score}));
                                 }),
                                 1000);
    } else if (leaderboardsOpen()) {
        GameCenterConductor::submitScore("endless", score);
    }
}

void StoredData::submitAssaultTopScore(double score) {
    insertScore("assault", score);
    // The leaderboard gets the score times 100, the local list the score itself: 12.5 is kept as
    // 12.5 and submitted as 1250.
    if (leaderboardsOpen()) GameCenterConductor::submitScore("assault", score * 100);
}

bool StoredData::isSfxMuted() { return readBool(VUNDERTHEHOOD::dsid_sfx_muted, false); }
void StoredData::setSfxMuted(bool muted) { DataStore::Put(VUNDERTHEHOOD::dsid_sfx_muted, muted); }
bool StoredData::isMusicMuted() { return readBool(VUNDERTHEHOOD::dsid_music_muted, false); }
void StoredData::setMusicMuted(bool muted) { DataStore::Put(VUNDERTHEHOOD::dsid_music_muted, muted); }

bool StoredData::get_wasMidTut() { return readBool(VUNDERTHEHOOD::dsid_crash_during_tut, false); }
// Hands back the value it was given, so a caller can use the call as an expression.
bool StoredData::set_wasMidTut(bool value) {
    DataStore::Put(VUNDERTHEHOOD::dsid_crash_during_tut, value);
    return value;
}

bool StoredData::get_lastExpLvSelMode_isNormal() {
    // The default is true, so a profile without a stored choice starts in normal mode.
    return readBool(VUNDERTHEHOOD::dsid_last_explvselmode_isnormal, true);
}
bool StoredData::set_lastExpLvSelMode_isNormal(bool value) {
    DataStore::Put(VUNDERTHEHOOD::dsid_last_explvselmode_isnormal, value);
    return value;
}

// `init` sets this flag and the assault one back to false when the data version changes, so both
// explanations can appear again.
bool StoredData::endlessModeExplained() { return readBool(VUNDERTHEHOOD::dsid_endlessmode_explained, false); }
void StoredData::setEndlessModeExplained(bool explained) {
    DataStore::Put(VUNDERTHEHOOD::dsid_endlessmode_explained, explained);
}
bool StoredData::assaultModeExplained() { return readBool(VUNDERTHEHOOD::dsid_assaultmode_explained, false); }
void StoredData::setAssaultModeExplained(bool explained) {
    DataStore::Put(VUNDERTHEHOOD::dsid_assaultmode_explained, explained);
}

bool StoredData::seenIntroCS() { return readBool(VUNDERTHEHOOD::dsid_seencs_intro, false); }
void StoredData::setSeenIntroCS() { DataStore::Put(VUNDERTHEHOOD::dsid_seencs_intro, true); }

// One entry for each tutorial: 0 not done, 1 done, and 2 in the last slot when the tutorials were
// skipped. The callers that read slots 0 to 2 need `lvs_tutorial` to have at least three entries.
ListPtr StoredData::getTutorialsDone() {
    constexpr std::size_t kTutorials = VUNDERTHEHOOD::lvs_tutorial.size();
    return readList(VUNDERTHEHOOD::dsid_tutsdone, DataStore::Get(VUNDERTHEHOOD::dsid_tutsdone, core::makeList({0, 0, 0})),
                    kTutorials, kTutorials, {0, 0, 0}, [](const Value& v) { return entryIn(v, 0, 2); });
}

void StoredData::setTutorialDone(int index, bool done) {
    // Checked here so that a wrong index cannot write outside the tutorial slots.
    if (index < 0 || index >= static_cast<int>(VUNDERTHEHOOD::lvs_tutorial.size())) {
        core::Log::warn("StoredData: no tutorial " + std::to_string(index));
        return;
    }
    DataStore::PutIntoArrayAt(VUNDERTHEHOOD::dsid_tutsdone, index, done ? 1 : 0);
}

// The 2 makes `tutorialsExplained` true, yet it is not the 1 that `earnRetroactiveAchievements`
// looks for, so skipping earns nothing.
void StoredData::skippedTutorial() { DataStore::PutIntoArrayAt(VUNDERTHEHOOD::dsid_tutsdone, 2, 2); }

bool StoredData::tutorialsExplained() { return (*getTutorialsDone())[2].asInt() > 0; }

namespace {

// The gameplay track to play next, 0-2.
int storedBgm() { return readInt(VUNDERTHEHOOD::dsid_lastbgm, 0, 0, 2); }

}  // namespace

// Returns the stored track and stores the one after it, so the calls go 0, 1, 2, 0. Each call
// moves on; it cannot be used just to look.
int StoredData::getNextBgm() {
    const int v = storedBgm();
    DataStore::Put(VUNDERTHEHOOD::dsid_lastbgm, v + 1 > 2 ? 0 : v + 1);
    return v;
}

namespace {

// A tint is accepted from 0 to 0xFFFFFF; another value reads as 0.
int colModIn(const std::string& key, const Value& v) { return takeInt(key, v, 0, 0, kMaxTint); }

}  // namespace

int StoredData::getColMod(int n) {
    const std::string key = VUNDERTHEHOOD::dsid_colmodprefix + std::to_string(n);
    return colModIn(key, DataStore::Get(key, 0));
}

// Writes the live field and the store together. For a number without a live field `colmodField`
// gives null and only the store is written.
void StoredData::setColMod(int n, int value) {
    const std::string key = VUNDERTHEHOOD::dsid_colmodprefix + std::to_string(n);
    if (int* slot = LiveData::colmodField(key)) *slot = value;
    DataStore::Put(key, value);
}

// Copies the stored tint into the live state, or 0 when nothing usable is stored; the opposite
// direction of `setColMod`.
void StoredData::defaultColMod(int n) {
    const int value = getColMod(n);
    if (int* slot = LiveData::colmodField(VUNDERTHEHOOD::dsid_colmodprefix + std::to_string(n))) *slot = value;
}

void StoredData::defaultAllColMods() {
    // The same slots, 1 to 8, that `readEveryStoredValue` accepts.
    for (int n = 1; n <= 8; ++n) defaultColMod(n);
}

// --- 4. Achievement bookkeeping ------------------------------------------------------

namespace {

// Names a stored achievement record that is no record.
void checkAchievements() {
    // A missing record is normal for a profile without achievements, so only a value of another
    // kind is reported.
    if (const Value achs = DataStore::peek(VUNDERTHEHOOD::dsid_achievements); !achs.isNull() && !achs.isRecord())
        fellBack(VUNDERTHEHOOD::dsid_achievements, achs, "no achievement reads as earned");
}

}  // namespace

bool StoredData::hasAlreadyEarnedAchievement(const std::string& id) {
    // Only reports; the lookup below runs either way.
    checkAchievements();
    return DataStore::boolInDict(VUNDERTHEHOOD::dsid_achievements, id);
}

void StoredData::setAchievementEarned(const std::string& id) {
    DataStore::putTrueBoolIntoDict(VUNDERTHEHOOD::dsid_achievements, id);
}

// Clears the record of earned achievements but not the counters or stars, so
// `earnRetroactiveAchievements` can ask for the same ones again.
void StoredData::clearLocalAchievements() { DataStore::Put(VUNDERTHEHOOD::dsid_achievements, core::makeRecord()); }

int StoredData::getNum_merges() { return counter(VUNDERTHEHOOD::dsid_num_merges); }
int StoredData::getNum_usedMegaspecks() { return counter(VUNDERTHEHOOD::dsid_num_mss); }
int StoredData::getNum_usedVoids() { return counter(VUNDERTHEHOOD::dsid_num_voids); }
int StoredData::getNum_createdUnit(const std::string& abbr) { return counter(createdKey(abbr)); }

// Counts the merge, then asks for the award whose band holds the new total. The award is asked for
// at each merge in its band, so one missed at 50 gets further chances up to 99. From 2000 to 4999
// and from 6000 on nothing is asked; `checkFirstOccAchievements` has no upper bounds and covers
// those totals.
void StoredData::increaseNum_merges() {
    const int n = increase(VUNDERTHEHOOD::dsid_num_merges);
    if (n >= 50 && n <= 99) earn(Achievements::FIRSTOCC_50UNITS);
    else if (n >= 100 && n <= 499) earn(Achievements::FIRSTOCC_100UNITS);
    else if (n >= 500 && n <= 999) earn(Achievements::FIRSTOCC_500UNITS);
    else if (n >= 1000 && n <= 1999) earn(Achievements::FIRSTOCC_1000UNITS);
    else if (n >= 5000 && n <= 5999) earn(Achievements::FIRSTOCC_5000UNITS);
}

void StoredData::increaseNum_usedMegaspecks() {
    const int n = increase(VUNDERTHEHOOD::dsid_num_mss);
    // A band of 21 totals gives the award repeated chances without asking at each later use.
    if (n >= 250 && n <= 270) earn(Achievements::FIRSTOCC_250_MSS);
}

void StoredData::increaseNum_usedVoids() {
    const int n = increase(VUNDERTHEHOOD::dsid_num_voids);
    if (n >= 250 && n <= 270) earn(Achievements::FIRSTOCC_250_VOIDS);
}

void StoredData::increaseNum_createdUnit(const std::string& abbr) {
    const int n = increase(createdKey(abbr));
    // The count is already stored at this point; the band only limits when the achievement is
    // asked for.
    if (n < 100 || n > 110) return;
    if (const std::optional<std::string> id = hundredSpecksId(abbr)) GameCenterConductor::earnAchievement(*id, 0);
}

// Works from the stored stars alone, so it has to run after the stars of the level just won are
// stored. `earnRetroactiveAchievements` uses it as well.
void StoredData::checkPostLvWinAchievements() {
    const ListPtr list = getStarsAwarded();
    int threeStars = 0;
    std::array<int, 4> pages{};
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Only a full 6 counts; null, 0 and lower results are passed over.
        if ((*list)[i] != Value(kMaxStars)) continue;
        ++threeStars;
        // Nine levels to a page: index 9, which is level 10, falls on page 1. The list has at most
        // 36 entries, so the index stays within 0-3.
        ++pages[i / 9];
    }
    const int delay = Achievements::delay_lvcompscrn;
    if (getLevelData_starsAwarded(1) > 0) earn(Achievements::CLEARLV_1, delay);
    if (getLevelData_starsAwarded(35) > 0) earn(Achievements::UNLOCKED_ALLLVS, delay);
    // Nested because each step includes the one before: 12 full levels ask for THREESTAR_3 and
    // THREESTAR_10.
    if (threeStars >= 3) {
        earn(Achievements::THREESTAR_3, delay);
        if (threeStars >= 10) {
            earn(Achievements::THREESTAR_10, delay);
            if (threeStars >= 20) earn(Achievements::THREESTAR_20, delay);
        }
    }
    if (pages[0] == 9) earn(Achievements::THREESTAR_PG1, delay);
    if (pages[1] == 9) earn(Achievements::THREESTAR_PG2, delay);
    if (pages[2] == 9) earn(Achievements::THREESTAR_PG3, delay);
    // A complete set needs the last page, so the test for all pages sits in here. Its award has a
    // delay of its own.
    if (pages[3] == 9) {
        earn(Achievements::THREESTAR_PG4, delay);
        if (pages[0] == 9 && pages[1] == 9 && pages[2] == 9)
            earn(Achievements::THREESTAR_ALL, Achievements::delay_lvcompscrn_extra);
    }
}

// Asks for every award the counters have reached, not just the highest: 600 merges ask for the 50,
// 100 and 500 ones. It changes no total.
void StoredData::checkFirstOccAchievements() {
    const int m = getNum_merges();
    if (m >= 50) {
        earn(Achievements::FIRSTOCC_50UNITS);
        if (m >= 100) {
            earn(Achievements::FIRSTOCC_100UNITS);
            if (m >= 500) {
                earn(Achievements::FIRSTOCC_500UNITS);
                if (m >= 1000) {
                    earn(Achievements::FIRSTOCC_1000UNITS);
                    if (m >= 5000) earn(Achievements::FIRSTOCC_5000UNITS);
                }
            }
        }
    }
    const int s = getNum_usedMegaspecks();
    const int v = getNum_usedVoids();
    if (s >= 1) earn(Achievements::FIRSTOCC_USE_MS);
    if (v >= 1) earn(Achievements::FIRSTOCC_USE_VOID);
    if (s >= 250) earn(Achievements::FIRSTOCC_250_MSS);
    if (v >= 250) earn(Achievements::FIRSTOCC_250_VOIDS);
    // The abbreviation leads to the same key that `increaseNum_createdUnit` writes, and the
    // threshold of 100 is the same as there.
    for (int kind : kCountedKinds) {
        const std::string abbr = UnitsData::abbr(kind);
        if (getNum_createdUnit(abbr) < 100) continue;
        if (const std::optional<std::string> id = hundredSpecksId(abbr)) GameCenterConductor::earnAchievement(*id, 0);
    }
}

// Asks again for what the stored progress already justifies, from stars, counters and tutorials.
void StoredData::earnRetroactiveAchievements() {
    checkPostLvWinAchievements();
    checkFirstOccAchievements();
    const ListPtr tutorials = getTutorialsDone();
    // Only the value 1 counts as done, so a skipped last tutorial is left out. Slot 0 leads to
    // "tut_1".
    for (int k = 0; k < 3; ++k)
        if ((*tutorials)[static_cast<std::size_t>(k)] == Value(1))
            GameCenterConductor::earnAchievement("tut_" + std::to_string(k + 1), Achievements::delay_lvcompscrn);
}

namespace {

// The number that follows `prefix` in `key`, written as the profile writes
// it (no sign, no leading zero), or nothing.
std::optional<int> numberAfter(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix)) return std::nullopt;
    const std::string digits(key.substr(prefix.size()));
    const std::optional<int> n = core::Num::parseInt(digits);
    // Turning the number back into text must give the same digits. "07" parses as 7 but is
    // refused, since the accessors would look under "7" and never read that key.
    if (!n || std::to_string(*n) != digits) return std::nullopt;
    return n;
}

// Walks the stored keys once and runs the matching read for its log line; the results are dropped.
// Keys it does not know are ignored, and absent ones are not visited.
void readEveryStoredValue() {
    using V = VUNDERTHEHOOD;
    // The read of each key that holds one value, through its own accessor
    // (the data version is read before this).
    static const std::unordered_map<std::string_view, void (*)()> reads = {
        {V::dsid_stars, [] { StoredData::getStarsAwarded(); }},
        {V::dsid_stock, [] { storedStock(); }},
        {V::dsid_topscores, [] { StoredData::getTopScores("endless"); }},
        {V::dsid_topscores_assault, [] { StoredData::getTopScores("assault"); }},
        {V::dsid_tutsdone, [] { StoredData::getTutorialsDone(); }},
        {V::dsid_sfx_muted, [] { StoredData::isSfxMuted(); }},
        {V::dsid_music_muted, [] { StoredData::isMusicMuted(); }},
        {V::dsid_endlessmode_explained, [] { StoredData::endlessModeExplained(); }},
        {V::dsid_assaultmode_explained, [] { StoredData::assaultModeExplained(); }},
        {V::dsid_regulargame_beaten, [] { StoredData::regularGameBeenBeaten(); }},
        {V::dsid_exp_game_beaten, [] { StoredData::expGameBeenBeaten(); }},
        {V::dsid_seencs_intro, [] { StoredData::seenIntroCS(); }},
        {V::dsid_crash_during_tut, [] { StoredData::get_wasMidTut(); }},
        {V::dsid_last_explvselmode_isnormal, [] { StoredData::get_lastExpLvSelMode_isNormal(); }},
        {V::dsid_lastbgm, [] { storedBgm(); }},
        {V::dsid_lastlvtab, [] { StoredData::getLastLvSelTab(); }},
        {V::dsid_achievements, checkAchievements},
        {V::dsid_num_merges, [] { StoredData::getNum_merges(); }},
        {V::dsid_num_mss, [] { StoredData::getNum_usedMegaspecks(); }},
        {V::dsid_num_voids, [] { StoredData::getNum_usedVoids(); }},
    };
    // The keys of one value first: their reads may store a value, and the
    // record is not walked while it changes. The keys numbered after a
    // prefix, of which a file may hold any number, are taken as they are
    // walked (they store nothing), so the start stays linear in the size of
    // the file. A key holding null reads as its default without a word, so
    // it is left for its first read.
    std::vector<void (*)()> fixed;
    for (const auto& [key, value] : DataStore::get_i().so().data()->fields()) {
        if (value.isNull()) continue;
        if (const auto read = reads.find(key); read != reads.end()) {
            // Only noted here; the reads run after the walk.
            fixed.push_back(read->second);
        } else if (key.starts_with("num_cre_")) {
            // Judges the value at hand instead of calling `counter`, whose `Get` may write to the
            // store during the walk.
            counterIn(key, value);
        } else if (const std::optional<int> slot = numberAfter(key, V::dsid_colmodprefix)) {
            // The slots the live state keeps.
            if (*slot >= 1 && *slot <= 8) colModIn(key, value);
        } else if (const std::optional<int> id = numberAfter(key, V::dsid_explv)) {
            // Only ids inside one of the two sets are checked; a number outside both is passed
            // over.
            const bool normal = *id >= V::lvids_exp_classic_start && *id <= V::lvids_exp_classic_end;
            const bool shadow = *id >= V::lvids_exp_shadow_start && *id <= V::lvids_exp_shadow_end;
            if (normal || shadow) expStarsIn(*id, value);
        }
    }
    // The walk has ended, so these reads may now store defaults.
    for (void (*read)() : fixed) read();
}

}  // namespace

// --- 5. The donor list -----------------------------------------------------------------

void StoredData::getTopDonators(int limit, const core::Callback& callback) { DonorList::request(limit, callback); }

}  // namespace gridvale::data
