// The stock menu's widgets: the row button's strip lit between press and
// release, a trigger anywhere on the row sending its id 20 ms after the
// release (none from a disabled button), and the count's bounce, which ends
// at scale 1 after 600 ms and which Destroy cancels.

#include <gtest/gtest.h>

#include "StockFixture.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/stock/UIStockBtnGo.h"
#include "gridvale/uui/stock/UIStockFntNum.h"
#include "platform/scene/Image.h"

using gridvale::events::UICmdEvt;
using gridvale::uui::stock::UIStockBtnGo;
using gridvale::uui::stock::UIStockFntNum;

namespace {

class UIStockWidgetsTest : public stocktest::StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        watch({UICmdEvt::REQ_SHOW_STOCKITEM});
    }
};

TEST_F(UIStockWidgetsTest, TheStripLightsFromPressToRelease) {
    auto* b = onStage(std::make_shared<UIStockBtnGo>(2, 269, 214));
    ASSERT_NE(b->addedArea, nullptr);
    EXPECT_EQ(frameOf(b->addedArea.get()), "ui/stock/highlight");
    EXPECT_DOUBLE_EQ(b->addedArea->alpha(), 0);
    touch(platform::TouchPhase::BEGAN, 120, 214);  // on the strip, far left of the button
    EXPECT_DOUBLE_EQ(b->addedArea->alpha(), 0.25);
    touch(platform::TouchPhase::ENDED, 120, 214);
    EXPECT_DOUBLE_EQ(b->addedArea->alpha(), 0);
    wait(19);
    EXPECT_EQ(count(UICmdEvt::REQ_SHOW_STOCKITEM), 0);
    wait(2);
    ASSERT_EQ(count(UICmdEvt::REQ_SHOW_STOCKITEM), 1);
    EXPECT_EQ(sent.back().args->at(0).asInt(), 2);
}

TEST_F(UIStockWidgetsTest, EachRowSendsItsOwnIdAndADisabledOneNothing) {
    std::vector<UIStockBtnGo*> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(onStage(std::make_shared<UIStockBtnGo>(i, 269, 70 + 72 * i)));
    rows[1]->setEnabled(false);
    for (int i = 0; i < 4; ++i) {
        tap(60, 70 + 72 * i);
        wait(25);
    }
    std::vector<int> ids;
    for (const auto& s : sent) ids.push_back(s.args->at(0).asInt());
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3}));
}

TEST_F(UIStockWidgetsTest, TheCountBouncesBackToScaleOne) {
    auto* n = onStage(std::make_shared<UIStockFntNum>(0, 49, 72));
    EXPECT_EQ(n->text(), "0");
    n->update(12);
    EXPECT_EQ(n->text(), "12");
    n->bounce();
    wait(200);
    EXPECT_NEAR(n->scaleX(), 2.5, 1e-9);
    wait(395);
    wait(10);
    EXPECT_DOUBLE_EQ(n->scaleX(), 1);
    EXPECT_DOUBLE_EQ(n->scaleY(), 1);
}

TEST_F(UIStockWidgetsTest, DestroyCancelsABounce) {
    auto shared = std::make_shared<UIStockFntNum>(3, 49, 72);
    auto* n = onStage(shared);
    n->bounce();
    wait(100);
    const double mid = n->scaleX();
    n->Destroy();
    wait(700);
    EXPECT_DOUBLE_EQ(n->scaleX(), mid);
}

}  // namespace
