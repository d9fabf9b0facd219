// The confirm page: the item's picture and caption per item, the obstacle
// pair of every stage with the choice starting on entry 0 at each showing,
// and the page's slides.

#include <gtest/gtest.h>

#include "StockFixture.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/stock/UIStockMenuConfirmer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"

using gridvale::data::LiveData;
using gridvale::uui::stock::UIStockMenuConfirmer;

namespace {

// Drives the confirm page directly, without the menu around it, by calling show, hide and the two
// obstacle switches and reading its public parts. LiveData's level and stage have to be set before
// show, which picks the pictures from them. A showing slides the page to x 0 and hiding puts it at
// x 320, so the tests wait out each slide before they read positions.
class UIStockMenuConfirmerTest : public stocktest::StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        page = onStage(std::make_shared<UIStockMenuConfirmer>(recorder(0), recorder(1), core::makeList({0})));
    }
    UIStockMenuConfirmer* page = nullptr;
};

TEST_F(UIStockMenuConfirmerTest, PictureAndCaptionPerItem) {
    struct Case {
        int id, level;
        bool picture;
        std::string frame, caption;
        // Not compared for item 2, which has no picture of its own and shows the obstacle pair
        // instead.
        int x;
    } cases[] = {{0, 1, true, "ui/stock/t_0", "ui/stock/conft_1", 86},
                 {1, 1, true, "ui/stock/t_1", "ui/stock/conft_1", 115},
                 {2, 1, false, "", "ui/stock/conft_1", 0},
                 {3, 1, true, "ui/stock/t_3", "ui/stock/conft_2", 86},
                 {3, 301, true, "ui/stock/t_3_exp", "ui/stock/conft_2", 86}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " on level " + std::to_string(c.level));
        LiveData::current_level = c.level;
        page->show(c.id);
        wait(420);
        EXPECT_EQ(page->x(), 0);
        EXPECT_EQ(page->y(), 120);
        EXPECT_EQ(page->item->visible(), c.picture);
        if (c.picture) {
            EXPECT_EQ(frameOf(page->item.get()), c.frame);
            EXPECT_EQ(page->item->x(), c.x);
        }
        EXPECT_EQ(frameOf(page->text.get()), c.caption);
        EXPECT_EQ(page->obsNext->visible(), c.id == 2);
        EXPECT_EQ(page->obs_2->visible(), c.id == 2);
        page->hide();
        wait(420);
        EXPECT_FALSE(page->visible());
        EXPECT_EQ(page->x(), 320);
    }
}

TEST_F(UIStockMenuConfirmerTest, TheObstaclePairOfEachStage) {
    const std::pair<const char*, const char*> pairs[] = {
        {"ObsStg1_ROCK", "ObsStg1_TREE"}, {"ObsStg2_ROCK", "ObsStg2_ICE"},     {"ObsStg3_ROCK", "ObsStg3_LAVA"},
        {"ObsStg4_ROCK", "ObsStg4_CACTUS"}, {"ObsStg5_ROCK", "ObsStg5_BARREL"}, {"ObsStg6_SHRUB", "ObsStg6_ROCK"}};
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        LiveData::current_stage = stage;
        page->show(2);
        wait(420);
        // The numbering runs against the names: obs_2 carries the first of the pair, which is
        // choice 0, and obs_1 the second, which is choice 1. On stage 1 that is the rock in obs_2
        // and the tree in obs_1.
        EXPECT_EQ(frameOf(page->obs_2.get()), std::string("e/obstacles/") + pairs[stage - 1].first);
        EXPECT_EQ(frameOf(page->obs_1.get()), std::string("e/obstacles/") + pairs[stage - 1].second);
        EXPECT_EQ(page->obs_choice, 0);
        EXPECT_DOUBLE_EQ(page->obs_2->alpha(), 1);
        EXPECT_DOUBLE_EQ(page->obs_1->alpha(), 0);
        page->showObs_1();
        EXPECT_EQ(page->obs_choice, 1);
        EXPECT_FALSE(page->obsNext->visible());
        EXPECT_TRUE(page->obsLast->visible());
        // Choice and arrows change within the call, while the pictures need this time to
        // cross-fade and move.
        wait(260);
        EXPECT_DOUBLE_EQ(page->obs_1->alpha(), 1);
        EXPECT_DOUBLE_EQ(page->obs_2->alpha(), 0);
        EXPECT_EQ(page->obs_1->x(), 160);
        EXPECT_EQ(page->obs_2->x(), 180);
        page->hide();
        wait(420);
    }
    // Paging back, then a new showing: entry 0 again.
    page->show(2);
    page->showObs_1();
    page->showObs_0();
    EXPECT_EQ(page->obs_choice, 0);
    page->showObs_1();
    // Shown again without a hide in between, so the reset to entry 0 belongs to show and does not
    // depend on the page having been closed.
    page->show(2);
    EXPECT_EQ(page->obs_choice, 0);
    EXPECT_TRUE(page->obsNext->visible());
}

TEST_F(UIStockMenuConfirmerTest, AnotherItemKeepsTheLastObstacleChoice) {
    page->show(2);
    page->showObs_1();
    page->show(0);
    // Showing an item without obstacles hides the pictures but leaves the choice at 1; it goes
    // back to 0 when item 2 is next shown.
    EXPECT_EQ(page->obs_choice, 1);
    EXPECT_FALSE(page->obs_1->visible());
}

TEST_F(UIStockMenuConfirmerTest, DismissDropsThePage) {
    page->show(1);
    wait(420);
    page->dismiss();
    wait(210);
    // A dismissal moves the page down, from y 120 to 500, and not sideways as hide does. The
    // quickHide after it puts x at 320 and hides the page at once, with no wait.
    EXPECT_EQ(page->y(), 500);
    page->quickHide();
    EXPECT_EQ(page->x(), 320);
    EXPECT_FALSE(page->visible());
}

}  // namespace
