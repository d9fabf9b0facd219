/*
 * Checks how text becomes placed glyphs, first on the font alone and then through a text field.
 * The font tests compare the positions arrangeChars returns with worked-out coordinates. The field
 * tests register a font under a name, build a field that refers to that name, and read back its
 * mesh, bounds and size. Registration is static state shared by all fields, so each test that
 * registers a font also unregisters it before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "core/Log.h"
#include "platform/text/BitmapFont.h"
#include "platform/scene/MeshBatch.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

using namespace platform;

namespace {
// Drops everything but x and y, in layout order, so a case can be compared as a plain list.
std::vector<std::pair<double, double>> positions(const std::vector<CharLocation>& locs) {
    std::vector<std::pair<double, double>> out;
    for (const auto& l : locs) out.emplace_back(l.x, l.y);
    return out;
}
using P = std::vector<std::pair<double, double>>;
}  // namespace

TEST(BitmapFont, ReadsTheFontAndLaysOutWithKerningAlignmentAndWrapping) {
    auto atlas = displaytest::loadAtlas();
    auto font = displaytest::loadFont(*atlas);
    EXPECT_EQ(font->name(), "TestFont");
    EXPECT_EQ(font->lineHeight(), 10);
    EXPECT_EQ(font->baseline(), 8);
    ASSERT_NE(font->getChar('A'), nullptr);
    EXPECT_EQ(font->getChar('Z'), nullptr);

    TextFormat left("TestFont", 8, 0xFFFFFF, HorizontalAlign::LEFT, VerticalAlign::TOP);
    struct Case {
        const char* what;
        const char* text;
        double w, h;
        TextFormat format;
        P expected;
    };
    TextFormat centred = left;
    centred.horizontalAlign = HorizontalAlign::CENTER;
    centred.verticalAlign = VerticalAlign::BOTTOM;
    TextFormat big = left;
    big.size = 16;
    TextFormat spaced = left;
    spaced.letterSpacing = 2;
    spaced.leading = 3;
    // At size 8 a second A starts 8 after the first, plus any letter spacing: 1 + 8 + 2 = 11. B
    // follows A at 8 rather than 9, even across a skipped glyph. A new line adds the line height
    // of 10 plus leading: 1 + 10 + 3 = 14. In the wrap case the first AB ends at 14, inside 16,
    // and the second moves down whole; the space yields no location.
    const Case cases[] = {
        {"kerning", "AB", 100, 100, left, {{1, 1}, {8, 1}}},
        {"missing glyphs are skipped", "A?Bé", 100, 100, left, {{1, 1}, {8, 1}}},
        {"space", "A A", 100, 100, left, {{1, 1}, {13, 1}}},
        {"wrap at the space", "AB AB", 16, 100, left, {{1, 1}, {8, 1}, {1, 11}, {8, 11}}},
        {"newline", "A\nB", 100, 100, left, {{1, 1}, {1, 11}}},
        {"centre and bottom", "A", 20, 20, centred, {{7.5, 11}}},
        {"double size", "AB", 100, 100, big, {{2, 2}, {16, 2}}},
        {"letter spacing and leading", "A\nAA", 100, 100, spaced, {{1, 1}, {1, 14}, {11, 14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(positions(font->arrangeChars(c.w, c.h, c.text, c.format)), c.expected);
    }
}

TEST(BitmapFont, AutoScaleShrinksTheTextUntilItFits) {
    auto atlas = displaytest::loadAtlas();
    auto font = displaytest::loadFont(*atlas);
    TextFormat f("TestFont", 16, 0xFFFFFF, HorizontalAlign::LEFT, VerticalAlign::TOP);
    auto locs = font->arrangeChars(20, 10, "AB", f, true, false);
    // Asserted, not expected, because the next lines index both locations.
    ASSERT_EQ(locs.size(), 2u);
    EXPECT_LE(locs[0].scale, 1.0);
    // B is 6 units wide at scale 1. Unshrunk, size 16 would put it at 16 to 28, past the width of
    // 20.
    EXPECT_LE((locs[1].x + 6 * locs[1].scale), 20.0);
}

TEST(TextField, ComposesWithTheRegisteredFontAndRecomposesWhenItIsRegisteredAgain) {
    auto atlas = displaytest::loadAtlas();
    TextField::registerCompositor(displaytest::loadFont(*atlas), "TestFont");
    TextField field(40, 20, "AB", TextFormat("TestFont", 8, 0xFF0000, HorizontalAlign::LEFT, VerticalAlign::TOP));
    // Four vertices for each of the two glyphs.
    EXPECT_EQ(field.meshBatch().numVertices(), 8);
    EXPECT_EQ(field.meshBatch().color(), 0xFF0000u);
    EXPECT_EQ(field.width(), 40);
    Rectangle tb = field.textBounds();
    EXPECT_EQ(tb.x, 1);
    // B starts at 8 and is 6 wide, so the bounds end at 14, well inside the field's own width of
    // 40.
    EXPECT_EQ(tb.right(), 14);

    // The font goes (atlas switch) and comes back on another page.
    auto oldPage = field.meshBatch().texture();
    TextField::unregisterCompositor("TestFont");
    EXPECT_EQ(field.meshBatch().numVertices(), 0);
    auto other = displaytest::loadAtlas();
    TextField::registerCompositor(displaytest::loadFont(*other), "TestFont");
    // The count goes 8, 0, 8 with no call on the field itself.
    EXPECT_EQ(field.meshBatch().numVertices(), 8);
    EXPECT_NE(field.meshBatch().texture()->root(), oldPage->root());
    TextField::unregisterCompositor("TestFont");
}

TEST(TextField, AnUnregisteredFontDrawsNothingAndLogsOnce) {
    std::vector<std::string> lines;
    core::Log::setSink([&](core::Log::Level, std::string_view m) { lines.emplace_back(m); });
    TextField a(40, 20, "AB", TextFormat("NoSuchFont", 8));
    TextField b(40, 20, "AB", TextFormat("NoSuchFont", 8));
    EXPECT_EQ(a.meshBatch().numVertices(), 0);
    EXPECT_EQ(b.meshBatch().numVertices(), 0);
    // The sink holds a reference to the local lines, so it must be removed before they go out of
    // scope.
    core::Log::setSink(nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(TextField, AutoSizeAndBorder) {
    auto atlas = displaytest::loadAtlas();
    TextField::registerCompositor(displaytest::loadFont(*atlas), "TestFont");
    TextField field(5, 5, "ABA", TextFormat("TestFont", 8));
    field.setAutoSize("bothDirections");
    EXPECT_EQ(field.width(), 22);
    EXPECT_EQ(field.height(), 9);
    field.setBorder(true);
    field.recompose();
    EXPECT_EQ(field.numChildren(), 2);
    field.setText("A");
    // A single A spans 1 to 7, and the new width shows without an explicit recompose.
    EXPECT_EQ(field.width(), 7);
    TextField::unregisterCompositor("TestFont");
}
