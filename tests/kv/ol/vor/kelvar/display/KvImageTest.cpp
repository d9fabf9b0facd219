/*
 * Covers two image classes, a full one with collections, events and hit areas, and a lighter one
 * with little beyond centring and tweening. Creation events travel through the Oper hub to
 * listeners that record them, while Q holds the collection membership that Destroy must undo.
 * Other tests work out hit rectangles from position, pivot and offsets, and build images from
 * bitmaps. Images are held in shared pointers where they join a parent or get destroyed
 * explicitly, so their state can still be read after Destroy.
 */
#include <gtest/gtest.h>

#include "platform/textures/ConcreteTexture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../KelvarFixture.h"
#include "Q.h"
#include "core/Announced.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "kv/ol/vor/kelvar/display/Kvimg.h"
#include "platform/textures/Bitmap.h"
#include "platform/textures/BitmapData.h"
#include "platform/scene/Sprite.h"

using core::Callback;
using kv::ol::vor::kelvar::display::KvImage;
using kv::ol::vor::kelvar::display::Kvimg;

namespace {

class KvImageTest : public kelvar_test::KelvarFixture {
protected:
    // Q's collections are static state that would outlive a test. They are emptied here so that a
    // check such as a collection length of 1 doesn't depend on which tests ran before.
    void TearDown() override {
        Q::reset();
        KelvarFixture::TearDown();
    }
    bool alnum(const std::string& id) {
        for (char c : id)
            if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        return true;
    }
};

}  // namespace

TEST_F(KvImageTest, ATextureAloneGivesACentredPlainImage) {
    std::vector<core::ListPtr> announced;
    // The listener is registered before the image is made, otherwise an empty list would prove
    // nothing. A null caller ties it to no particular object.
    Oper::evtAlways(Oper::Caller(nullptr), "KvDisplayObjEvent-kvimgCre",
                    Callback::fn([&](platform::Event* e) { announced.push_back(e->passedArgs()); }));
    auto img = std::make_shared<KvImage>(kelvar_test::texture(40, 30));
    EXPECT_EQ(img->x(), 0);
    EXPECT_EQ(img->pivotX(), 20);
    EXPECT_EQ(img->pivotY(), 15);
    EXPECT_EQ(img->getId().size(), 5u);
    EXPECT_TRUE(alnum(img->getId()));
    EXPECT_FALSE(img->collectionTypes().has_value());
    EXPECT_TRUE(announced.empty());
    EXPECT_THROW(img->getHitArea(), std::logic_error);
    img->Destroy();
    // No texture (a frame missing from its atlas): an image that draws nothing.
    KvImage missing{std::shared_ptr<platform::Texture>()};
    EXPECT_LE(missing.width(), 1);
    auto* pixels = dynamic_cast<platform::ConcreteTexture*>(missing.texture().get());
    // A failed cast must end the test here, because the next line dereferences the pointer. Alpha
    // sits in the top eight bits of the pixel, so shifting right by 24 leaves alpha alone.
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->pixelAt(0, 0) >> 24, 0u) << "clear";
}

TEST_F(KvImageTest, CollectedImagesAnnounceThemselvesAndLeaveOnDestroy) {
    std::vector<std::string> heard;
    // Each entry joins the event type with the second passed argument, the collection name. One
    // list for both types also fixes their order: creation first, then destruction.
    for (const char* type : {"KvDisplayObjEvent-kvimgCre", "KvDisplayObjEvent-kvimgDstrin"}) {
        Oper::evtAlways(Oper::Caller(nullptr), type, Callback::fn([&heard](platform::Event* e) {
                            heard.push_back(e->type() + ":" + (*e->passedArgs())[1].toString());
                        }));
    }
    auto holder = std::make_shared<platform::Sprite>();
    // Made first, announced after: a listener may adopt it.
    auto img = core::makeAnnounced<KvImage>(kelvar_test::texture(10, 10), 0, 0, "", false, true, false);
    EXPECT_EQ(heard, std::vector<std::string>{"KvDisplayObjEvent-kvimgCre:KvImg"});
    holder->addChild(img);
    // This collected image gets a generated id of six characters, where the uncollected one made
    // from a texture alone gets five.
    EXPECT_EQ(img->getId().size(), 6u);
    EXPECT_EQ(Q::collectionLength("KvImg"), 1);
    EXPECT_EQ(img->getParamountCollection(), std::optional<std::string>("KvImg"));
    img->Destroy();
    img->Destroy();  // once per life
    EXPECT_EQ(heard, (std::vector<std::string>{"KvDisplayObjEvent-kvimgCre:KvImg", "KvDisplayObjEvent-kvimgDstrin:KvImg"}));
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_EQ(Q::collectionLength("KvImg"), 0);
}

TEST_F(KvImageTest, IdLessImagesKeepTheirHubRegistrationsApart) {
    auto a = std::make_shared<KvImage>(kelvar_test::texture(10, 10), 0, 0, "", false, false, false);
    auto b = std::make_shared<KvImage>(kelvar_test::texture(10, 10), 0, 0, "", false, false, false);
    EXPECT_EQ(a->getId(), "");
    EXPECT_NE(Oper::callerToStr(a.get()), Oper::callerToStr(b.get()));
    int heardA = 0, heardB = 0;
    Oper::evtAlways(a.get(), "KvDisplayObjEvent-kvimgDstrd", Callback::bound(a.get(), [&] { ++heardA; }));
    Oper::evtAlways(b.get(), "KvDisplayObjEvent-kvimgDstrd", Callback::bound(b.get(), [&] { ++heardB; }));
    a->Destroy();
    // The event is sent after a is destroyed, so a's count stays 0 only if Destroy dropped a's
    // registrations. b's count of 1 shows that two objects with empty ids don't share one hub key,
    // since otherwise b's listener would have gone too.
    Oper::dis("KvDisplayObjEvent-kvimgDstrd");
    EXPECT_EQ(heardA, 0);
    EXPECT_EQ(heardB, 1);
    b->Destroy();
}

TEST_F(KvImageTest, HitAreaFollowsTheImageAndKeepsOffsetsGivenBefore) {
    auto img = std::make_shared<KvImage>(kelvar_test::texture(40, 30), 100, 50);
    img->setHitArea(40, 30, 5, -5);
    // Leaving the offsets out keeps 5 and -5. With the centred pivot (20, 15) the rectangle starts
    // at 100 - 20 + 5 = 85 and 50 - 15 - 5 = 30.
    img->setHitArea(40, 30);
    EXPECT_EQ(img->hitPosOffsetX(), 5);
    EXPECT_EQ(img->hitPosOffsetY(), -5);
    auto* r = img->getHitArea();
    EXPECT_EQ(*r, platform::Rectangle(85, 30, 40, 30));
    // Scale doesn't enter the hit rectangle: its size stays 40 x 30 and x becomes 0 - 20 + 5 =
    // -15. The pointer taken earlier must stay valid, as getHitArea updates one rectangle in
    // place.
    img->setScale(2);
    img->setX(0);
    EXPECT_EQ(img->getHitArea(), r);
    EXPECT_EQ(*r, platform::Rectangle(-15, 30, 40, 30));
    auto plain = std::make_shared<KvImage>(kelvar_test::texture(40, 30), 0, 0, "", false, false, true, false);
    EXPECT_EQ(plain->hitPosX(), 0);
    img->Destroy();
    plain->Destroy();
}

TEST_F(KvImageTest, BitmapsBecomeTexturesWithAnOptionalHitArea) {
    auto data = std::make_shared<platform::BitmapData>(30, 20);
    auto img = std::make_shared<KvImage>(platform::Bitmap(data), 50, 50, "", true);
    EXPECT_EQ(img->width(), 30);
    // The area takes the bitmap's size and is centred on the position: 50 - 30 / 2 = 35 and 50 -
    // 20 / 2 = 40.
    EXPECT_EQ(*img->getHitArea(), platform::Rectangle(35, 40, 30, 20));
    auto noArea = std::make_shared<KvImage>(*data);
    EXPECT_THROW(noArea->getHitArea(), std::logic_error);
    EXPECT_THROW(KvImage(platform::Bitmap()), std::invalid_argument);
    img->Destroy();
    noArea->Destroy();
}

TEST_F(KvImageTest, LightImageCentresAtScaleOneAndStaysAttachedOnDestroy) {
    auto holder = std::make_shared<platform::Sprite>();
    auto plain = std::make_shared<Kvimg>(kelvar_test::texture(52, 40));
    EXPECT_EQ(plain->pivotX(), 0);
    EXPECT_EQ(plain->scaleX(), 1);
    EXPECT_EQ(plain->id().size(), 5u);
    auto big = std::make_shared<Kvimg>(kelvar_test::texture(52, 40), 100, 100, true, 2);
    holder->addChild(big);
    EXPECT_EQ(big->pivotX(), 26);
    EXPECT_EQ(big->pivotY(), 20);
    // The pivot is in unscaled pixels, so the scale of 2 doubles its effect: 100 - 26 * 2 = 48 and
    // 100 - 20 * 2 = 60, with a size of 104 x 80.
    EXPECT_EQ(big->getBounds(holder.get()), platform::Rectangle(48, 60, 104, 80));
    big->toX(0, 100, "", Callback::bound(big.get(), [] { FAIL() << "a destroyed image's tween called back"; }));
    big->Destroy();
    EXPECT_EQ(big->parent(), holder.get());
    // Twice the tween's length passes, so a tween that was still alive would have moved x to 0 and
    // failed the test through its callback.
    frames(200);
    EXPECT_EQ(big->x(), 100);
    plain->Destroy();
}
