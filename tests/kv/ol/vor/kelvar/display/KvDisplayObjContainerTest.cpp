/*
 * Exercises a display container and a clipped image against hand-computed positions. Placement
 * comes first: a container's hit rectangle is derived from its position, pivot and stored offsets,
 * then compared with another container's. Teardown follows, where destroying one container must
 * silence its own timers and tweens and leave another container's running. The last test follows a
 * clip window from the image's local position through its parent to the scaled render rectangle.
 * The fixture's clock moves only through frames(), so timed work advances between checks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../KelvarFixture.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/ScizImage.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

using core::Callback;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;
using kv::ol::vor::kelvar::display::ScizImage;

namespace {
class KvDisplayObjContainerTest : public kelvar_test::KelvarFixture {};
}  // namespace

TEST_F(KvDisplayObjContainerTest, ConstructionAndHitAreaNumbers) {
    auto c = std::make_shared<KvDisplayObjContainer>(100, 50);
    EXPECT_EQ(c->id().size(), 5u);
    EXPECT_EQ(c->name(), "");
    EXPECT_EQ(c->getHitArea(), nullptr);
    EXPECT_FALSE(c->kvHitTest(c.get()));
    c->setPivotX(20);
    c->setPivotY(10);
    c->setHitArea(40, 20, 5);
    // The second call gives no offset, and the 5 from the first must survive it. The rectangle's
    // left edge is then 100 - 20 + 5 = 85 and its top is 50 - 10 + 0 = 40.
    c->setHitArea(40, 20);
    EXPECT_EQ(c->hitPosOffsetX(), 5);
    EXPECT_EQ(*c->getHitArea(), platform::Rectangle(85, 40, 40, 20));
    auto other = std::make_shared<KvDisplayObjContainer>(0, 0, "other");
    EXPECT_EQ(other->name(), "other");
    other->setHitArea(10, 10);
    other->setX(85 + 40);  // edge to edge
    other->setY(40);
    EXPECT_FALSE(c->kvHitTest(other.get()));
    other->setX(124.5);
    EXPECT_TRUE(c->kvHitTest(other.get()));
    c->Destroy();
    other->Destroy();
}

TEST_F(KvDisplayObjContainerTest, DestroyDisposesChildrenAndEndsItsOwnLifeOnly) {
    auto a = std::make_shared<KvDisplayObjContainer>(0, 0, "", false);
    auto b = std::make_shared<KvDisplayObjContainer>(0, 0, "", false);
    EXPECT_EQ(a->id(), "");
    EXPECT_NE(Oper::callerToStr(a.get()), Oper::callerToStr(b.get()));
    auto child = std::make_shared<platform::Image>(kelvar_test::texture(4, 4));
    a->addChild(child);
    int timedA = 0, timedB = 0, done = 0;
    Oper::evtOnceTimed(a.get(), Callback::bound(a.get(), [&] { ++timedA; }), 50);
    Oper::evtOnceTimed(b.get(), Callback::bound(b.get(), [&] { ++timedB; }), 50);
    a->toX(100, 100, "", Callback::bound(a.get(), [&] { ++done; }));
    // Stopping at 20 leaves both 50-long timers and the 100-long tween pending. The 200 that
    // follow would be enough for all of them to finish, so the zero counts for a come from Destroy
    // and not from too short a wait.
    frames(20);
    a->Destroy();
    a->Destroy();
    EXPECT_TRUE(a->destroying());
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_TRUE(child->isDisposed());
    frames(200);
    EXPECT_EQ(timedA, 0);
    EXPECT_EQ(timedB, 1);
    EXPECT_EQ(done, 0);
    EXPECT_LT(a->x(), 100);
    b->Destroy();
}

TEST_F(KvDisplayObjContainerTest, ClippedImageWindowNumbers) {
    starling->setContentScaleFactor(2);
    platform::Sprite parent;
    parent.setX(10);
    parent.setY(200);
    auto img = std::make_shared<ScizImage>(kelvar_test::texture(300, 60),
                                           std::make_shared<platform::Rectangle>(40, 0, 100, 60));
    parent.addChild(img);
    double movedTo = -1;
    img->onMoveX = [&](double x) { movedTo = x; };
    // The image shifts left by the window's x, so the visible part starts at the parent's origin:
    // 10 + (-40) + 40 = 10. r() is the same rectangle times the content scale of 2, which turns
    // (10, 200, 100, 60) into (20, 400, 200, 120).
    img->updateRenderRect();
    EXPECT_EQ(img->x(), -40);
    EXPECT_EQ(img->y(), 0);
    EXPECT_EQ(img->renderRect(), platform::Rectangle(10, 200, 100, 60));
    EXPECT_EQ(img->r(), platform::Rectangle(20, 400, 200, 120));
    EXPECT_EQ(movedTo, 40);
    img->setRectPosX(80);
    EXPECT_EQ(img->x(), -80);
    EXPECT_EQ(img->renderRect(), platform::Rectangle(10, 200, 100, 60));
    EXPECT_EQ(movedTo, 80);
    auto plain = std::make_shared<ScizImage>(kelvar_test::texture(30, 30));
    EXPECT_EQ(*plain->clipRect(), platform::Rectangle(0, 0, 20, 20));
    EXPECT_EQ(plain->r(), platform::Rectangle());
    EXPECT_EQ(plain->renderRect(), platform::Rectangle(0, 0, 20, 20));  // computed on first read
    img->Destroy();
    EXPECT_TRUE(img->isDestroying());
    img->setRectPosX(5);  // disposed: nothing moves, nothing breaks
}
