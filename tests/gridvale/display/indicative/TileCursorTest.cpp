// The tile cursor follows the speck being placed and reports after every
// hide and unhide how the speck in hand is to be shown. Each case is a
// sequence of hub events with the cursor's visibility, frame, place and
// broadcasts expected at the end.

#include <gtest/gtest.h>

#include <sstream>

#include "gridvale/display/BoardFixture.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"

namespace boardtest {
namespace {

using gridvale::data::UnitsData;
using gridvale::entities::Unit;

class TileCursorTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        b = make(UnitsData::SK_RANGED, 4, 4);
        anti = make(UnitsData::SK_ANTI, 3, 1, {{"cln", true}});
        a = make(UnitsData::SK_WISE, 1, 2, {{"autoInit", false}});  // the speck in hand
        // The guard is needed because the pointers are checked only further down.
        if (a) a->moveToTile(1, 2);
        other = seen(core::makeRecord({{"tileX", 0}, {"tileY", 0}}));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(a && b && anti && other);
        ASSERT_TRUE(anti->get_isAntispeck());
        ASSERT_EQ(a->get_currTileX(), 1);
        ASSERT_EQ(a->get_currTileY(), 2);
        ASSERT_EQ(anti->get_currTileX(), 3);
        freshCursor();
        listen({"UICmdEvt-x", "UICmdEvt-y", "UICmdEvt-z"});
    }

    // A new cursor where the game root keeps it.
    void freshCursor() {
        // Destroy comes before the pointer is replaced, so that the old cursor stops answering
        // events and the broadcasts heard come from the new one alone.
        cursor->Destroy();
        root->removeChild(cursor.get());
        cursor = std::make_shared<gridvale::display::indicative::TileCursor>();
        root->addChildAt(cursor, 0);
    }

    // Two different bad payloads are possible: "[]" gives a list with nothing in it, while "-" or
    // an unknown word gives no list at all. S gives a listed entity that is not a speck.
    core::ListPtr payload(const std::string& token) {
        if (token == "A") return core::makeList({core::Value(a)});
        if (token == "B") return core::makeList({core::Value(b)});
        if (token == "N") return core::makeList({core::Value(anti)});
        if (token == "S") return core::makeList({core::Value(other)});
        if (token == "[]") return core::makeList();
        return nullptr;
    }
    // Whatever is not A or B means the anti speck, so run has to deal with S, which is not a Unit,
    // before it asks here.
    Unit* unitOf(const std::string& token) { return token == "A" ? a : token == "B" ? b : anti; }

    // Steps: "<event type> <payload>" or "move <speck> <column> <row>".
    void run(const std::string& steps) {
        // "UICmdEvt-3 A;move A 2 3" becomes two steps: the event UICmdEvt-3 is sent with a list
        // holding a, then a is moved to column 2, row 3.
        std::istringstream in(steps);
        std::string step;
        while (std::getline(in, step, ';')) {
            std::istringstream words(step);
            std::string first, second;
            words >> first >> second;
            if (first == "move") {
                int column = 0, row = 0;
                words >> column >> row;
                if (second == "S") other->moveToTile(column, row);
                else unitOf(second)->moveToTile(column, row);
            } else {
                Oper::dis(first, payload(second));
            }
        }
    }
    // Keeps the last letter of each event heard, in order, so UICmdEvt-x followed by UICmdEvt-z
    // reads "xz".
    std::string broadcasts() const {
        std::string out;
        for (const auto& type : heardTypes()) out += type.substr(type.size() - 1);
        return out;
    }
    std::string frame() const {
        for (const char* name : {"ui/misc/cursor", "ui/misc/cursor_alt"})
            if (cursor->texture() == frameOf(name)) return name;
        return "?";
    }

    Unit* a = nullptr;
    Unit* b = nullptr;
    Unit* anti = nullptr;
    entitytest::Seen* other = nullptr;
};

TEST_F(TileCursorTest, StartsHiddenOnTheNormalFrameWithItsPivotAtTheCorner) {
    EXPECT_FALSE(cursor->visible());
    EXPECT_EQ(frame(), "ui/misc/cursor");
    // The picture is 60 wide and tiles lie 52 apart, so it is 8 wider than one tile step. The
    // pivot of 4 cancels the 4 in the cursor's x, which puts the left edge of the picture at 52
    // times the column.
    EXPECT_EQ(cursor->pivotX(), 4);
    EXPECT_EQ(cursor->pivotY(), 4);
    EXPECT_EQ(cursor->width(), 60);
}

TEST_F(TileCursorTest, EventSequences) {
    struct Case {
        const char* name;
        const char* steps;
        bool fullyHide, altTc, tutorial;
        bool visible;
        const char* frame;
        int column, row;  // where the cursor stands; -1: not checked
        const char* broadcasts;
    };
    // A soft unhide always reports, but it shows the cursor only if the matching hide found it
    // shown and no hard hide came first: u, d, g gives "xxx" and stays hidden. The fully hide flag
    // turns each x into y and leaves z alone. With the alternative flag nothing is remembered, so
    // d, g gives "xx". After a swap the old frame and place stay until the new speck moves.
    const Case cases[] = {
        {"shown over the speck in hand", "UICmdEvt-3 A", false, false, false, true, "ui/misc/cursor", 1, 2, ""},
        {"forced over a speck", "UICmdEvt-ww B", false, false, false, true, "ui/misc/cursor", 4, 4, ""},
        {"follows its speck", "UICmdEvt-3 A;move A 2 3", false, false, false, true, "ui/misc/cursor", 2, 3, ""},
        {"another entity moving moves nothing", "UICmdEvt-3 A;move S 5 5", false, false, false, true,
         "ui/misc/cursor", 1, 2, ""},
        {"placed: hidden", "UICmdEvt-3 A;UICmdEvt-5 A", false, false, false, false, "ui/misc/cursor", 1, 2, ""},
        {"another speck placed: still shown", "UICmdEvt-3 A;UICmdEvt-5 B", false, false, false, true,
         "ui/misc/cursor", 1, 2, ""},
        {"placed while hidden: nothing, still following", "UICmdEvt-3 A;UICmdEvt-u -;UICmdEvt-5 A;move A 0 3",
         false, false, false, false, "ui/misc/cursor", 0, 3, "x"},
        {"anti speck: the alternative frame", "UICmdEvt-3 N", false, false, false, true, "ui/misc/cursor_alt", 3, 1,
         ""},
        {"swap keeps frame and place", "UICmdEvt-3 N;UICmdEvt-6 A", false, false, false, true, "ui/misc/cursor_alt",
         3, 1, ""},
        {"after a swap the new speck's move is followed", "UICmdEvt-3 N;UICmdEvt-6 A;move A 2 2", false, false, false,
         true, "ui/misc/cursor", 2, 2, ""},
        {"soft hide and unhide restore", "UICmdEvt-3 A;UICmdEvt-d -;UICmdEvt-g -", false, false, false, true,
         "ui/misc/cursor", 1, 2, "xz"},
        {"soft pair, fully hidden", "UICmdEvt-3 A;UICmdEvt-d -;UICmdEvt-g -", true, false, false, true,
         "ui/misc/cursor", 1, 2, "yz"},
        {"hard hide outlasts the cover", "UICmdEvt-3 A;UICmdEvt-u -;UICmdEvt-d -;UICmdEvt-g -", false, false, false,
         false, "ui/misc/cursor", 1, 2, "xxx"},
        {"hard hide outlasts the cover, fully hidden", "UICmdEvt-3 A;UICmdEvt-uu -;UICmdEvt-d -;UICmdEvt-g -", true,
         false, false, false, "ui/misc/cursor", 1, 2, "yyy"},
        {"hard unhide", "UICmdEvt-u -;UICmdEvt-w -", false, false, false, true, "ui/misc/cursor", -1, -1, "xz"},
        {"tutorial unhide", "UICmdEvt-uu -;UICmdEvt-vv -", false, false, false, true, "ui/misc/cursor", -1, -1, "xz"},
        {"alternative soft pair records nothing", "UICmdEvt-3 A;UICmdEvt-d -;UICmdEvt-g -", false, true, false,
         false, "ui/misc/cursor", 1, 2, "xx"},
        {"alternative soft pair restores nothing", "UICmdEvt-u -;UICmdEvt-w -;UICmdEvt-d -;UICmdEvt-u -;UICmdEvt-g -",
         false, true, false, false, "ui/misc/cursor", -1, -1, "xzxxx"},
        {"level begins", "UICmdEvt-3 N;GameFlowEvt-0 -;GameFlowEvt-2 -", false, false, false, true, "ui/misc/cursor",
         3, 1, "xz"},
        {"tutorial level begins: normal frame, left hidden, silent", "UICmdEvt-3 N;GameFlowEvt-0 -;GameFlowEvt-2 -",
         false, false, true, false, "ui/misc/cursor", 3, 1, "x"},
        {"bad payloads are ignored",
         "UICmdEvt-3 [];UICmdEvt-3 -;UICmdEvt-3 S;UICmdEvt-ww S;UICmdEvt-6 S;UICmdEvt-5 S;UICmdEvt-3 A;EntityEvt-mv "
         "[];UICmdEvt-5 [];UICmdEvt-6 -",
         false, false, false, true, "ui/misc/cursor", 1, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before the new cursor exists, so it does not see this move. The other entity is not
        // put back after its move, as no expectation depends on where it stands.
        a->moveToTile(1, 2);  // where the earlier cases found it
        freshCursor();
        LiveData::forced_fullyhide_currplace = c.fullyHide;
        LiveData::tutorial_alt_tc = c.altTc;
        LiveData::tutorial_mode = c.tutorial;
        // Cleared last, so that nothing sent while the case was being set up counts among its
        // broadcasts.
        heard.clear();
        run(c.steps);
        EXPECT_EQ(cursor->visible(), c.visible);
        EXPECT_EQ(frame(), c.frame);
        if (c.column >= 0) {
            // Column 2, row 3 gives x 4 + 104 = 108 and y 106 + 156 = 262.
            EXPECT_EQ(cursor->x(), 4 + 52 * c.column);
            EXPECT_EQ(cursor->y(), 106 + 52 * c.row);
        }
        EXPECT_EQ(broadcasts(), c.broadcasts);
        // Each look carries its mode: semi-hidden 0, fully hidden 2, shown 1.
        for (const auto& h : heard) {
            const char code = h.type.back();
            // This has to stop the test, because the next line reads the first argument.
            ASSERT_EQ(h.args.size(), 1u) << h.type;
            EXPECT_EQ(h.args[0], core::Value(code == 'x' ? 0 : code == 'y' ? 2 : 1)) << h.type;
        }
        // Switched off here so that the next case moves its speck and builds its cursor outside
        // tutorial mode, whatever it sets afterwards.
        LiveData::tutorial_mode = false;
    }
}

// A destroyed cursor holds nothing and follows nothing any more.
TEST_F(TileCursorTest, ADestroyedCursorFollowsNothing) {
    Oper::dis("UICmdEvt-3", payload("A"));
    cursor->Destroy();
    EXPECT_EQ(cursor->showOver(), nullptr);
    // Taken after Destroy, with the cursor last shown at column 1. Following B to column 4 would
    // give x 212, and following a to column 0 would give 4.
    const double x = cursor->x();
    Oper::dis("UICmdEvt-3", payload("B"));
    a->moveToTile(0, 0);
    EXPECT_EQ(cursor->showOver(), nullptr);
    EXPECT_EQ(cursor->x(), x);
}

}  // namespace
}  // namespace boardtest
