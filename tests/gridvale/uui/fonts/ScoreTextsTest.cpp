// What the score fields make of their numbers and records: grouped scores,
// the stage's font, top-score lines, and the supporters list.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../WidgetFixture.h"
#include "gridvale/uui/fonts/FntEMTS.h"
#include "gridvale/uui/fonts/FntHighScore.h"
#include "gridvale/uui/fonts/FntHighScoreAM.h"
#include "gridvale/uui/fonts/FntTopScore.h"

using namespace gridvale::uui::fonts;
using gridvale::data::LiveData;

namespace {
// Score fields are built in memory and their text and font name compared with tables of expected
// results. Several cases first overwrite the font with "elsewhere", so a font check after update()
// passes only if update() itself put the name back. The stage comes in through
// LiveData::current_stage, which has to be set before a field that depends on it is built.
class ScoreTextsTest : public widgettest::WidgetFixture {};

const std::string& fontOf(const platform::TextField& f) { return f.format().font; }

// Builds the list that setDonators() takes, one record per name. The names are Values rather than
// strings so that a case can pass a number as a username.
core::ListPtr supporters(std::vector<core::Value> names) {
    auto list = core::makeList();
    for (const auto& n : names) list->push_back(core::makeRecord({{"username", n}, {"is_subscribed", true}}));
    return list;
}
}  // namespace

TEST_F(ScoreTextsTest, HighScoreShowsTheScoreGroupedInItsOwnFont) {
    FntHighScore f(0, 0);
    // The rows sit on both sides of the first separator (999 and 1000), and the negative one shows
    // that the sign stays outside the grouping.
    const std::pair<int, const char*> rows[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1000000, "1,000,000"}, {-1234, "-1,234"}};
    for (const auto& [score, text] : rows) {
        f.format().font = "elsewhere";
        f.update(score);
        EXPECT_EQ(f.text(), text);
        EXPECT_EQ(fontOf(f), "04b11Score");
    }
    // This class gets its text ready made: update() takes a string and shows it as it is, so "WAVE
    // 12.07" keeps its two decimals.
    FntHighScoreAM am(0, 0);
    am.format().font = "elsewhere";
    am.update("WAVE 12.07");
    EXPECT_EQ(am.text(), "WAVE 12.07");
    EXPECT_EQ(fontOf(am), "11px16");
}

TEST_F(ScoreTextsTest, EndlessTopScoresUseTheStagesFontAndADashForNone) {
    struct Row {
        int stage, first, second;
        const char* font;
        const char* text;
        bool logs;
    };
    // A score of 0 reads as a dash. Stages 1 to 4 have a font each; a stage outside that range
    // takes the font of the nearer end and logs a message, so 0 gives KroTS1 and 9 gives KroTS4.
    const Row rows[] = {
        {1, 0, 0, "KroTS1", "-\n-", false},          {2, 1200, 0, "KroTS2", "1,200\n-", false},
        {3, 0, 15300, "KroTS3", "-\n15,300", false}, {4, 5, 1000000, "KroTS4", "5\n1,000,000", false},
        {0, 7, 8, "KroTS1", "7\n8", true},           {9, 7, 8, "KroTS4", "7\n8", true},
    };
    for (const Row& r : rows) {
        // Emptied for each row, since a message left by an earlier stage would count for this one.
        logged.clear();
        // Must come before the constructor, which already picks the font and writes both lines.
        LiveData::current_stage = r.stage;
        FntEMTS f(r.first, r.second);
        EXPECT_EQ(fontOf(f), r.font) << r.stage;
        EXPECT_EQ(f.text(), r.text) << r.stage;
        EXPECT_EQ(!logged.empty(), r.logs) << r.stage;
        // The scores are swapped to show that the font depends on the stage and not on the values.
        f.update(r.second, r.first);
        EXPECT_EQ(fontOf(f), r.font) << r.stage;
    }
}

TEST_F(ScoreTextsTest, TopScoreLinesGroupedOrWithTwoDecimalsEachEndingInABreak) {
    struct Row {
        const char* prefix;
        core::ListPtr scores;
        const char* text;
    };
    // The prefix chooses the number format. Without one, fractions are dropped and thousands
    // grouped: 12.7 gives "12". With one, there are at least two decimals: 7 gives "7.00", while
    // 4.125 keeps its three. Zero and null leave an empty line without the prefix, so later scores
    // stay on their own lines.
    const Row rows[] = {
        {"", core::makeList({15300, 2000, 950, 0, 0}), "15,300\n2,000\n950\n\n\n"},
        {"", core::makeList({12.7, core::Value(), -5, 1234567}), "12\n\n-5\n1,234,567\n"},
        {"WAVE ", core::makeList({12.5, 7, 0}), "WAVE 12.50\nWAVE 7.00\n\n"},
        {"WAVE ", core::makeList({3.25, 0.0, core::Value(), 4.125}), "WAVE 3.25\n\n\nWAVE 4.125\n"},
        {"", core::makeList(), ""},
    };
    for (const Row& r : rows) {
        FntTopScore f(0, 0, 18, 124, r.prefix);
        f.format().font = "elsewhere";
        f.update(r.scores);
        EXPECT_EQ(f.text(), r.text);
        EXPECT_EQ(fontOf(f), "11px16intro");
    }
    // The field first shows "5" so that the empty text afterwards proves that a null list clears
    // it.
    FntTopScore f(0, 0);
    f.update(core::makeList({5}));
    f.format().font = "elsewhere";
    f.update(nullptr);
    EXPECT_EQ(f.text(), "");
    EXPECT_EQ(fontOf(f), "elsewhere");  // a null list touches nothing else
}

TEST_F(ScoreTextsTest, SupportersAreRankedInCapitalsAtMostEightWithLongNamesCut) {
    FntTopScore f(0, 0);
    // Null and an empty list mean different things here: null stands for a request still running,
    // an empty list for one that brought nothing.
    f.setDonators(nullptr);
    EXPECT_EQ(f.text(), "Loading...");
    f.setDonators(core::makeList());
    EXPECT_EQ(f.text(), "NOT AVAILABLE");  // a failed request is not shown as progress

    // Ten names go in and eight come out. Unlike the lines update() writes, the last one here has
    // no break after it.
    f.setDonators(supporters({"ann", "bo", "cy", "di", "ed", "flo", "gus", "hal", "ivy", "jo"}));
    EXPECT_EQ(f.text(), "1. ANN\n2. BO\n3. CY\n4. DI\n5. ED\n6. FLO\n7. GUS\n8. HAL");

    struct Row {
        core::Value name;
        const char* shown;
    };
    // Length is counted in characters, not bytes: a name over 20 keeps its first 17 and gets
    // "...", so the three four-byte characters of the fourth row count as 3 and leave room for 14
    // letters. Only ASCII letters become capitals; control characters are dropped, and a name made
    // of nothing else still keeps its rank. Some literals are split because a hex escape would
    // otherwise swallow a following letter from a to f.
    const Row rows[] = {
        {"abcdefghijklmnopqrst", "1. ABCDEFGHIJKLMNOPQRST"},               // 20: whole
        {"abcdefghijklmnopqrstu", "1. ABCDEFGHIJKLMNOPQ..."},              // 21: 17 and "..."
        {"\xC3\xA9l\xC3\xA8ve-\xC3\xA5ngstr\xC3\xB6m-m\xC3\xBCller",  // 21 characters, 28 bytes
         "1. \xC3\xA9L\xC3\xA8VE-\xC3\xA5NGSTR\xC3\xB6M-M\xC3\xBC..."},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "abcdefghijklmnopqr",
         "1. \xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "ABCDEFGHIJKLMN..."},
        {"two\nlines\tand\x7F" "bell\x07", "1. TWOLINESANDBELL"},
        {"\r\n\x1B", "1. "},
        {42, "1. 42"},
    };
    for (const Row& r : rows) {
        f.setDonators(supporters({r.name}));
        EXPECT_EQ(f.text(), r.shown);
    }
    // A record without a username and an entry that is null both keep their rank with an empty
    // name, so the numbering still matches the list.
    auto list = supporters({"ann", "bo"});
    list->push_back(core::makeRecord({{"total_lifetime_donations", 5}}));
    list->push_back(core::Value());
    f.setDonators(list);
    EXPECT_EQ(f.text(), "1. ANN\n2. BO\n3. \n4. ");
}
