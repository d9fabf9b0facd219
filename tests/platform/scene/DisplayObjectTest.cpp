/*
 * Checks how display objects place, size, name and hit-test themselves, with numbers worked out by
 * hand. The tests build small trees of Sprite and Quad, set transforms through the setters or by
 * property name, then read back bounds, points or the object hit. Parents hold their children by
 * shared_ptr, while tweens and hit tests deal in raw pointers, so each test keeps its objects in
 * locals until its last check. The rotation test also swaps the process-wide log sink and must put
 * it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <memory>

#include "core/Log.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/animation/Tween.h"

using namespace platform;

namespace {
constexpr double kPi = 3.141592653589793;

// The tolerance is needed because a quarter turn built from kPi leaves tiny remainders: cos(kPi /
// 2) is about 6e-17, not 0.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}
}  // namespace

// A strip of n tiles (a 312 x 52 picture scaled to 52 n long) in a container
// at the casting tile's corner, turned by pivot, rotation and horizontal
// scale so that it runs away from the tile in each direction.
TEST(DisplayObject, PivotScaleRotationTranslationPlaceALineStrip) {
    struct Case {
        double pivotX, pivotY, rotationDeg, scaleX;
        double x, y, w, h;  // expected area for n = 3 from tile (2, 3)
    };
    // The order is pivot, scale, rotation, then translation. For "up", corner (156, 52) less pivot
    // (0, 52) is (156, 0), mirrored to (-156, 0), turned to (0, -156) and moved by (104, 156) to
    // (104, 0). Corner (0, 0) ends at (156, 156), so the area is 52 wide and 156 high from (104,
    // 0).
    const Case cases[] = {
        {0, 52, 90, -1, 104, 0, 52, 156},     // up
        {-52, 0, 0, 1, 156, 156, 156, 52},    // right
        {-52, 52, 90, 1, 104, 208, 52, 156},  // down
        {0, 0, 0, -1, -52, 156, 156, 52},     // left
    };
    for (const Case& c : cases) {
        Sprite board;
        auto strip = std::make_shared<Sprite>();
        auto picture = std::make_shared<Quad>(78, 13);
        picture->setScale(4);
        // Must follow setScale, which writes both axes. For three tiles the factor is 2, and 78 *
        // 2 = 156 = 3 * 52, while the height stays 13 * 4 = 52.
        picture->setScaleX(3.0 / 6 * 4);
        strip->addChild(picture);
        strip->setX(52 * 2);
        strip->setY(52 * 3);
        strip->setPivotX(c.pivotX);
        strip->setPivotY(c.pivotY);
        strip->setRotation(c.rotationDeg * kPi / 180);
        strip->setScaleX(c.scaleX);
        board.addChild(strip);
        // Folds both pivots into one number that differs for each case: 52, -52000, -51948 and 0.
        SCOPED_TRACE(c.pivotX * 1000 + c.pivotY);
        expectRect(strip->getBounds(&board), c.x, c.y, c.w, c.h);
    }
}

TEST(DisplayObject, LocalAndGlobalPointsRoundTripThroughNestedTransforms) {
    Stage stage(100, 100);
    auto outer = std::make_shared<Sprite>();
    outer->setX(10);
    outer->setScale(2);
    auto inner = std::make_shared<Quad>(10, 10);
    inner->setY(5);
    inner->setRotation(kPi / 2);
    outer->addChild(inner);
    stage.addChild(outer);
    // From the inside out: (1, 0) turned a quarter is (0, 1), moved down 5 is (0, 6), doubled by
    // the outer sprite is (0, 12), and moved right 10 is (10, 12).
    Point g = inner->localToGlobal(Point(1, 0));
    EXPECT_NEAR(g.x, 10, 1e-9);
    EXPECT_NEAR(g.y, 12, 1e-9);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // Goes up to the outer sprite and leaves out that sprite's own scale and offset, so y is 6
    // here and not 12.
    Matrix m = inner->getTransformationMatrix(outer.get());
    EXPECT_NEAR(m.transformPoint(1, 0).y, 6, 1e-9);
}

TEST(DisplayObject, SettingWidthAndHeightScales) {
    Sprite parent;
    auto q = std::make_shared<Quad>(20, 10);
    parent.addChild(q);
    // A size is stored as a scale of the unscaled size: 60 / 20 = 3 across and 5 / 10 = 0.5 down.
    q->setWidth(60);
    q->setHeight(5);
    EXPECT_DOUBLE_EQ(q->scaleX(), 3);
    EXPECT_DOUBLE_EQ(q->scaleY(), 0.5);
    // With a scale of 0 the current width is 0 too, so a new scale can't be had from the ratio of
    // new to current width. The setter must still find the unscaled 20 and arrive at 40 / 20 = 2.
    q->setScaleX(0);
    q->setWidth(40);
    EXPECT_DOUBLE_EQ(q->scaleX(), 2);
}

namespace {
// A subclass that overrides a setter, as the game's displays do.
class Mirrored : public Quad {
public:
    Mirrored() : Quad(10, 10) {}
    // Doubling makes a bypassed override visible: a write that went straight to Quad would leave
    // the plain value in x.
    void setX(double v) override {
        ++xSets;
        Quad::setX(v * 2);
    }
    int xSets = 0;
};
}  // namespace

TEST(DisplayObject, TweensAndPropertyWritesGoThroughTheVirtualSetters) {
    auto m = std::make_shared<Mirrored>();
    EXPECT_TRUE(m->setProperty("x", 5));
    EXPECT_DOUBLE_EQ(m->x(), 10);
    Juggler j;
    auto t = std::make_shared<Tween>(m.get(), 1.0);
    t->animate("x", 20);
    j.add(t);
    j.advanceTime(1.0);
    // The property write above accounts for one call, so a count above 1 shows that the tween came
    // through the override as well. Its end value 20 is then stored as 40.
    EXPECT_GT(m->xSets, 1);
    EXPECT_DOUBLE_EQ(m->x(), 40);
    EXPECT_DOUBLE_EQ(m->getProperty("alpha")->asFloat(), 1.0);
    m->setProperty("scale", 3);
    EXPECT_DOUBLE_EQ(m->scaleY(), 3);
    // An unknown name gives an empty optional, not a zero that could pass for a value.
    EXPECT_FALSE(m->getProperty("bumpr").has_value());
}

// The quad covers 10 to 30 on both axes, so (15, 15) lies inside it in every case and the flags
// alone decide. An untouchable parent shuts out its children even when they are touchable
// themselves.
TEST(DisplayObject, HitTestsOnBoundsIncludingTransparentButNotInvisibleOrUntouchable) {
    struct Case {
        const char* what;
        double alpha;
        bool visible, touchable, parentTouchable;
        bool hit;
    };
    const Case cases[] = {
        {"plain", 1, true, true, true, true},
        {"alpha 0", 0, true, true, true, true},
        {"invisible", 1, false, true, true, false},
        {"untouchable", 1, true, false, true, false},
        {"untouchable parent", 1, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(100, 100);
        auto layer = std::make_shared<Sprite>();
        auto q = std::make_shared<Quad>(20, 20);
        q->setX(10);
        q->setY(10);
        q->setAlpha(c.alpha);
        q->setVisible(c.visible);
        q->setTouchable(c.touchable);
        layer->setTouchable(c.parentTouchable);
        layer->addChild(q);
        stage.addChild(layer);
        DisplayObject* hit = stage.hitTest(Point(15, 15));
        EXPECT_EQ(hit == q.get(), c.hit);
        if (!c.hit) {
            EXPECT_EQ(hit, &stage);  // the stage takes what nothing else does
        }
    }
}

TEST(DisplayObject, TopMostChildWinsAndMasksLimitHits) {
    Sprite s;
    auto below = std::make_shared<Quad>(20, 20);
    auto above = std::make_shared<Quad>(20, 20);
    above->setX(10);
    s.addChild(below);
    s.addChild(above);
    // The quads cover 0 to 20 and 10 to 30 across, so x = 15 lies in both and the child added
    // later wins.
    EXPECT_EQ(s.hitTest(Point(15, 5)), above.get());
    EXPECT_EQ(s.hitTest(Point(5, 5)), below.get());
    // The mask lies in the coordinates of the quad it is set on, so it leaves 10 to 15 across and
    // 0 to 5 down. The point (18, 2) is inside the upper quad but outside its mask, and falls
    // through to the lower one.
    above->setMask(std::make_shared<Quad>(5, 5));
    EXPECT_EQ(s.hitTest(Point(12, 2)), above.get());
    EXPECT_EQ(s.hitTest(Point(18, 2)), below.get());
    // A plain sprite gives null where nothing is hit, unlike the stage.
    EXPECT_EQ(s.hitTest(Point(50, 50)), nullptr);
}

// Rotation is kept within -pi..pi. Huge turns come back in one step; an
// angle that is not a number (x / 0 under the number rules gives infinity)
// is refused, the rotation stays as it was and a line is logged.
TEST(DisplayObject, RotationIsNormalisedAndANonFiniteAngleIsRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        double out;
    };
    // Both ends of the range are kept apart by sign: 3 pi comes back as pi and -3 pi as -pi.
    // Taking 2 pi from 1e300 gives the same double again, so a loop of subtractions would not end;
    // std::remainder supplies the expected value in one step.
    const Case cases[] = {
        {kPi / 2, kPi / 2},     {3 * kPi, kPi},         {-3 * kPi, -kPi},           {7 * kPi / 2, -kPi / 2},
        {-5 * kPi / 2, -kPi / 2}, {kPi, kPi},           {-kPi, -kPi},               {2 * kPi, 0},
        {1e300, std::remainder(1e300, 2 * kPi)},        {-1e18, std::remainder(-1e18, 2 * kPi)},
    };
    for (const auto& c : cases) {
        Quad q(1, 1);
        q.setRotation(c.in);
        EXPECT_NEAR(q.rotation(), c.out, 1e-9) << c.in;
        EXPECT_GE(q.rotation(), -kPi) << c.in;
        EXPECT_LE(q.rotation(), kPi) << c.in;
    }

    std::vector<std::string> log;
    // The sink captures the local log by reference and copies each message, since a string_view
    // owns no text.
    core::Log::setSink([&](core::Log::Level, std::string_view m) { log.emplace_back(m); });
    Quad q(1, 1);
    q.setRotation(0.5);
    for (double bad : {inf, -inf, std::nan("")}) q.setRotation(bad);
    // Taken out before the checks, because a failed ASSERT leaves the function at once and the
    // sink would then point at a dead vector.
    core::Log::setSink(nullptr);
    EXPECT_DOUBLE_EQ(q.rotation(), 0.5);
    // ASSERT and not EXPECT: the lines below index the log and would read past its end if it were
    // shorter.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("rotation"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("Infinity"), std::string::npos) << log[0];
    EXPECT_NE(log[2].find("NaN"), std::string::npos) << log[2];
}
