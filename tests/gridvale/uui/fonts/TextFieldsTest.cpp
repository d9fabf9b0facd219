// The eight text fields: what each constructor sets, the uniform scaleX of
// four of them, capitals, FntLineActIn's update, placement by centre or
// corner, and which fields take touches.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../WidgetFixture.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/fonts/Fnt11px18.h"
#include "gridvale/uui/fonts/Fnt11px3.h"
#include "gridvale/uui/fonts/FntEMTS.h"
#include "gridvale/uui/fonts/FntHighScore.h"
#include "gridvale/uui/fonts/FntHighScoreAM.h"
#include "gridvale/uui/fonts/FntKro65.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/uui/fonts/FntTopScore.h"
#include "platform/scene/MeshBatch.h"

using namespace gridvale::uui::fonts;
using platform::TextField;
using H = platform::HorizontalAlign;
using V = platform::VerticalAlign;

namespace {
// One table drives the checks that hold for all the text field classes, and the behaviour
// particular to a class has its own test below. Fields are made through functions and not stored,
// so a test that scales or rewrites a field cannot affect the next one.
class TextFieldsTest : public widgettest::WidgetFixture {};

// One row per constructor call: how to make the field and what it must hold straight afterwards,
// before any update().
struct Expected {
    const char* what;
    std::function<std::shared_ptr<TextField>()> make;
    double width, height;
    const char* text;
    const char* font;
    double size;
    std::uint32_t colour;
    platform::HorizontalAlign hAlign;
    platform::VerticalAlign vAlign;
    bool bold, border, touchable;
    // A pivot of half the box, 96 and 12 for 192 by 24, makes x and y the centre of the field; a
    // pivot of 0 makes them its top left corner.
    double pivotX, pivotY, x, y;
    // True where setScaleX() is expected to set scaleY as well.
    bool uniformScaleX;
};

const std::vector<Expected>& table() {
    // Built on first use, but the make functions run only when a test calls them, with the fixture
    // already set up. The FntKro65 rows pass the colours 0xBAEF6E and 0 and still expect 0xFFFFFF
    // in the format. The FntEMTS row holds only while current_stage is one that gives KroTS1, such
    // as 1.
    static const std::vector<Expected> rows = {
        {"FntHighScore", [] { return std::make_shared<FntHighScore>(10, 20); }, 192, 24, "0", "04b11Score", 24,
         0xFFFFFF, H::CENTER, V::CENTER, false, false, true, 96, 12, 10, 20, false},
        {"Fnt11px18 defaults", [] { return std::make_shared<Fnt11px18>(100, "Info"); }, 100, 24, "INFO", "11px16", 18,
         0, H::LEFT, V::CENTER, false, false, false, 0, 0, 0, 0, true},
        {"Fnt11px18", [] { return std::make_shared<Fnt11px18>(90, "x", 0x123456, true, true, false); }, 90, 24, "X",
         "11px16", 18, 0x123456, H::CENTER, V::CENTER, true, true, false, 0, 0, 0, 0, true},
        {"FntKro65", [] { return std::make_shared<FntKro65>(80, "Wave 1", 0xBAEF6E); }, 80, 12, "Wave 1", "kro65", 8,
         0xFFFFFF, H::RIGHT, V::CENTER, false, false, false, 0, 0, 0, 0, true},
        {"FntKro65 centred", [] { return std::make_shared<FntKro65>(80, "w", 0, true, true, false); }, 80, 12, "w",
         "kro65", 8, 0xFFFFFF, H::CENTER, V::CENTER, true, true, false, 0, 0, 0, 0, true},
        {"FntLineActIn", [] { return std::make_shared<FntLineActIn>(160, 42); }, 128, 32, "", "LineActIn", 18,
         0xFFFFFF, H::CENTER, V::CENTER, false, false, false, 0, 0, 160, 42, true},
        {"Fnt11px3", [] { return std::make_shared<Fnt11px3>(60, "3", 0xFF0000); }, 60, 18, "3", "11px3", 14, 0xFF0000,
         H::RIGHT, V::CENTER, false, false, false, 0, 0, 0, 0, true},
        {"Fnt11px3 centred", [] { return std::make_shared<Fnt11px3>(60, "", 0, false, true, false); }, 60, 18, "",
         "11px3", 14, 0, H::CENTER, V::CENTER, false, true, false, 0, 0, 0, 0, true},
        {"FntHighScoreAM", [] { return std::make_shared<FntHighScoreAM>(10, 20); }, 192, 24, "0", "11px16", 18,
         0xFFD43D, H::CENTER, V::CENTER, false, false, true, 96, 12, 10, 20, false},
        {"FntTopScore defaults", [] { return std::make_shared<FntTopScore>(5, 6); }, 124, 124, "", "11px16intro", 18,
         0xFFFFFF, H::LEFT, V::TOP, false, false, false, 0, 0, 5, 6, false},
        {"FntTopScore", [] { return std::make_shared<FntTopScore>(5, 6, 14, 200, "WAVE "); }, 200, 124, "",
         "11px16intro", 14, 0xFFFFFF, H::LEFT, V::TOP, false, false, false, 0, 0, 5, 6, false},
        {"FntEMTS", [] { return std::make_shared<FntEMTS>(); }, 72, 28, "-\n-", "KroTS1", 8, 0xFFFFFF, H::LEFT, V::TOP,
         false, false, false, 0, 0, 0, 0, false},
    };
    return rows;
}
}  // namespace

TEST_F(TextFieldsTest, EachConstructorSetsItsBoxFontColourAlignmentFlagsAndPlace) {
    for (const Expected& e : table()) {
        SCOPED_TRACE(e.what);
        auto f = e.make();
        EXPECT_EQ(f->width(), e.width);
        EXPECT_EQ(f->height(), e.height);
        EXPECT_EQ(f->text(), e.text);
        // as_const selects the read-only format(); the other overload is the one tests write
        // through.
        const platform::TextFormat& fmt = std::as_const(*f).format();
        EXPECT_EQ(fmt.font, e.font);
        EXPECT_EQ(fmt.size, e.size);
        EXPECT_EQ(fmt.color, e.colour);
        EXPECT_EQ(fmt.horizontalAlign, e.hAlign);
        EXPECT_EQ(fmt.verticalAlign, e.vAlign);
        EXPECT_EQ(fmt.bold, e.bold);
        // Auto scale off and word wrap on are the same for every row, so the table has no columns
        // for them.
        EXPECT_FALSE(f->autoScale());
        EXPECT_TRUE(f->wordWrap());
        EXPECT_EQ(f->border(), e.border);
        EXPECT_EQ(f->touchable(), e.touchable);
        EXPECT_EQ(f->pivotX(), e.pivotX);
        EXPECT_EQ(f->pivotY(), e.pivotY);
        EXPECT_EQ(f->x(), e.x);
        EXPECT_EQ(f->y(), e.y);
        // A field whose font is not registered has no vertices, so this catches a misspelt or
        // unregistered font name. Empty texts have nothing to draw in either case and are left
        // out.
        if (*e.text) {
            EXPECT_GT(f->meshBatch().numVertices(), 0);  // the font is found
        }
    }
}

TEST_F(TextFieldsTest, ScaleXScalesUniformlyInFourClassesOnly) {
    for (const Expected& e : table()) {
        auto f = e.make();
        // On a uniform class 1.5 must appear on both axes; on the others scaleY stays 1.
        f->setScaleX(1.5);
        EXPECT_EQ(f->scaleX(), 1.5) << e.what;
        EXPECT_EQ(f->scaleY(), e.uniformScaleX ? 1.5 : 1.0) << e.what;
        // The coupling runs one way: setting scaleY to 2 afterwards must leave scaleX at 1.5 in
        // every class.
        f->setScaleY(2);
        EXPECT_EQ(f->scaleX(), 1.5) << e.what;
    }
}

TEST_F(TextFieldsTest, Fnt11px18HoldsAndShowsCapitals) {
    Fnt11px18 f(100, "");
    // Called through the base class on purpose: the capitals must also come out when the caller
    // knows only a TextField. Digits and punctuation pass unchanged.
    TextField& plain = f;
    plain.setText("Move ahead, 2x");
    EXPECT_EQ(f.text(), "MOVE AHEAD, 2X");
    // Setting the text by property name has to take the same path as setText(), and reading it
    // back gives the capitals, not the text that was passed.
    f.setProperty("text", core::Value("scare"));
    EXPECT_EQ(f.getProperty("text")->asText(), "SCARE");
    f.setText("");
    EXPECT_EQ(f.text(), "");
}

TEST_F(TextFieldsTest, FntLineActInUpdateWithoutTextKeepsTheTextOnShow) {
    FntLineActIn f(0, 0);
    f.setText("12");
    // A wrong font makes visible that update() without an argument still does something: it
    // restores the font and leaves the text alone.
    f.format().font = "other";
    f.update();
    EXPECT_EQ(f.text(), "12");
    EXPECT_EQ(std::as_const(f).format().font, "LineActIn");
    // An empty string counts as no text here, so update() cannot clear the field; setText("") is
    // the way to do that.
    f.update("");
    EXPECT_EQ(f.text(), "12");
    f.update("7/9");
    EXPECT_EQ(f.text(), "7/9");
}

TEST_F(TextFieldsTest, ScoreFieldsArePlacedByTheirCentreOthersByTheirCorner) {
    // With the pivot in the middle, the 192 by 24 box reaches from 64 to 256 across and from 30 to
    // 54 down.
    FntHighScore score(160, 42);
    platform::Rectangle b = score.getBounds(nullptr);
    EXPECT_EQ(b.x + b.width / 2, 160);
    EXPECT_EQ(b.y + b.height / 2, 42);
    FntLineActIn line(160, 42);
    b = line.getBounds(nullptr);
    EXPECT_EQ(b.x, 160);
    EXPECT_EQ(b.y, 42);
}

TEST_F(TextFieldsTest, TouchesPassThroughTheValueFieldsButNotThroughTheScore) {
    int pressed = 0;
    using gridvale::uui::btns::BtnUIRendered;
    onStage(std::make_shared<BtnUIRendered>(100, 100, "menu", core::Callback::fn([&] { ++pressed; })));
    // At its corner (60, 84) the 128 by 32 field covers 60 to 188 across and 84 to 116 down, so
    // the tap at (100, 100) lands on it and must still reach the button below.
    onStage(std::make_shared<FntLineActIn>(60, 84));
    tap(100, 100);
    wait(20);
    EXPECT_EQ(pressed, 1);
    // This one is added last and centred on the tap point, so it lies over the button and takes
    // the touch: the count must stay at 1.
    auto* score = onStage(std::make_shared<FntHighScore>(100, 100));
    EXPECT_EQ(starling->stage().hitTest(platform::Point(100, 100)), score);
    tap(100, 100);
    wait(20);
    EXPECT_EQ(pressed, 1);
}
