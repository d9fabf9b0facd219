/*
 * Covers general helpers for sorting display objects by depth, for hit positions and for creating
 * text fields. The comparators order by a coordinate first and fall back on the child index, so
 * siblings at the same depth keep a definite order. Real sprites under a real parent are used,
 * since that index comes from the display list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "kv/ol/vor/kelvar/util/KvUtil.h"
#include "platform/scene/Sprite.h"
#include "platform/text/TextField.h"

using kv::ol::vor::kelvar::util::KvUtil;

TEST(KvUtil, NumberOrderIsStrict) {
    EXPECT_EQ(KvUtil::simpleNumSortAsc(2, 3), -1);
    EXPECT_EQ(KvUtil::simpleNumSortAsc(3, 2), 1);
    EXPECT_EQ(KvUtil::simpleNumSortAsc(3, 3), 0);
}

TEST(KvUtil, DepthComparatorsOrderByKeyThenChildIndex) {
    auto parent = std::make_shared<platform::Sprite>();
    std::vector<std::shared_ptr<platform::Sprite>> kids;
    // The objects a, b and c get the keys 20, 10 and 10 with child indexes 0, 1 and 2. x equals y,
    // so the same expectations fit the comparators for either axis.
    for (double y : {20.0, 10.0, 10.0}) {
        auto s = std::make_shared<platform::Sprite>();
        s->setY(y);
        s->setX(y);
        parent->addChild(s);
        kids.push_back(s);
    }
    auto* a = kids[0].get();
    auto* b = kids[1].get();
    auto* c = kids[2].get();
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and couldn't share one initializer list.
    for (auto cmp : {+[](platform::DisplayObject* p, platform::DisplayObject* q) { return double(KvUtil::simpleZSortOnY(p, q)); },
                     +[](platform::DisplayObject* p, platform::DisplayObject* q) { return KvUtil::simpleZSortOnX(p, q); },
                     +[](platform::DisplayObject* p, platform::DisplayObject* q) { return KvUtil::zSortOnBottomY(p, q); }}) {
        EXPECT_EQ(cmp(b, a), -1);
        EXPECT_EQ(cmp(a, b), 1);
        EXPECT_EQ(cmp(b, c), -1);  // equal keys: lower child index first
        EXPECT_EQ(cmp(c, b), 1);
        EXPECT_EQ(cmp(a, a), 0);
    }
    // Without a parent an object counts as index 0.
    platform::Sprite loose;
    loose.setY(20);
    // Both keys are 20 and both indexes count as 0, so two different objects compare equal.
    // Against b, which is child 1, the tie resolves to -1.
    EXPECT_EQ(KvUtil::simpleZSortOnY(&loose, a), 0);  // a is child 0
    loose.setY(10);
    EXPECT_EQ(KvUtil::simpleZSortOnY(&loose, b), -1);
}

TEST(KvUtil, BottomDepthUsesTheCachedHeightAndVisibleOffset) {
    platform::Sprite s;
    s.setY(100);
    s.setPivotY(20);
    s.setHitPosOffsetY(-5);
    s.setVisibleOffsetY(3);
    // The hit position is 100 - 20 - 5 = 75. The bottom adds the height 0 and the visible offset
    // 3, which gives 78.
    EXPECT_EQ(s.hitPosY(), 75);
    EXPECT_EQ(s.hitPosBottomY(), 78);  // an empty sprite: height 0
}

TEST(KvUtil, TextFieldHouseDefaults) {
    // Fractional sizes are cut and not rounded, so 100.9 becomes 100.
    auto f = KvUtil::generateTextField(100.9, 20);
    EXPECT_EQ(f->width(), 100);
    EXPECT_EQ(f->height(), 20);
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(f->format().font, "Verdana");
    EXPECT_EQ(f->format().size, 12);
    EXPECT_EQ(f->format().color, 0xFFFFFFu);
    EXPECT_EQ(f->format().horizontalAlign, platform::HorizontalAlign::CENTER);
    EXPECT_EQ(f->format().verticalAlign, platform::VerticalAlign::CENTER);
    EXPECT_FALSE(f->touchable());
    EXPECT_FALSE(f->border());
    EXPECT_FALSE(f->autoScale());
    auto g = KvUtil::generateTextField(-3.7, 10, "hi", "kro65", 16, 0x112233, true, true, true, true, false);
    EXPECT_EQ(g->width(), 0);  // a negative width counts as none
    EXPECT_EQ(g->format().font, "kro65");
    EXPECT_TRUE(g->touchable());
    EXPECT_TRUE(g->border());
}
