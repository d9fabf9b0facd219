// The two-state button: its pairs of skins from the atlas in use, setFg,
// the command at once, no veto, the press sounds and its tear-down.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../WidgetFixture.h"
#include "gridvale/uui/btns/BtnUIRendMultiState.h"
#include "platform/scene/Image.h"

using core::Callback;
using gridvale::data::LiveData;
using gridvale::uui::btns::BtnUIRendMultiState;
using platform::TouchPhase;

namespace {
// Fixture for a button that is never told its atlas: the tests build it without an atlas name, so
// frames come from LiveData::active_spr_sheet. The base SetUp runs first, so that whatever it
// leaves there is replaced by "intro".
class BtnUIRendMultiStateTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        LiveData::active_spr_sheet = "intro";
    }
};
}  // namespace

TEST_F(BtnUIRendMultiStateTest, ThePairShownComesFromTheAtlasInUseWhenItIsChosen) {
    auto* b = onStage(std::make_shared<BtnUIRendMultiState>(100, 100, "lvsel_2", Callback(), nullptr));
    EXPECT_EQ(b->body().texture(), frame("intro", "mstateBtns/lvsel_2_bg_off"));
    EXPECT_EQ(b->getBounds(nullptr).x, 100 - 15);  // 30 x 26, placed by its centre
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_EQ(b->body().texture(), frame("intro", "mstateBtns/lvsel_2_bg_on"));
    touch(TouchPhase::ENDED, 100, 100);
    b->setFg(true);
    EXPECT_EQ(b->body().texture(), frame("intro", "mstateBtns/lvsel_2_fg_off"));

    // setFg with the pair on show looks nothing up, even with another atlas in use.
    LiveData::active_spr_sheet = "all";
    // Emptied here so that the check two lines on sees only what the next setFg logs.
    logged.clear();
    b->setFg(true);
    EXPECT_EQ(b->body().texture(), frame("intro", "mstateBtns/lvsel_2_fg_off"));
    EXPECT_TRUE(logged.empty());
    b->setFg(false);  // "ui/mstateBtns/..." in "all": not there
    // The pair's names are kept even though the lookup failed. In "all" they carry the "ui/"
    // prefix, which the same names lack in "intro".
    EXPECT_EQ(b->skinNames().first, "ui/mstateBtns/lvsel_2_bg_off");
    EXPECT_EQ(b->body().texture(), nullptr);
    EXPECT_FALSE(logged.empty());

    LiveData::active_spr_sheet = "intro";
    // With true and false as the last two arguments the button opens on its fg pair and takes 50,
    // 60 as its top-left corner instead of its centre.
    auto* corner = onStage(std::make_shared<BtnUIRendMultiState>(50, 60, "explvselmode", Callback(), nullptr, true,
                                                                 false));
    EXPECT_EQ(corner->body().texture(), frame("intro", "mstateBtns/explvselmode_fg_off"));
    EXPECT_EQ(corner->getBounds(nullptr).x, 50);
    EXPECT_EQ(corner->getBounds(nullptr).y, 60);
}

TEST_F(BtnUIRendMultiStateTest, ThePressRunsTheCommandAtOnceWithItsArgumentsAndNoVeto) {
    struct Row {
        core::ListPtr args;
        core::List expected;
    };
    // A null list and an empty one both mean a call with no arguments, while {3} arrives as a
    // single argument.
    const Row rows[] = {{nullptr, {}}, {core::makeList(), {}}, {core::makeList({3}), {3}}};
    LiveData::tutorial_mode = true;  // every touch refused by the tutorial
    LiveData::tutorial_allowed_touchareas = std::vector<platform::Rectangle>{};
    for (const Row& r : rows) {
        commands.clear();
        auto* b = onStage(std::make_shared<BtnUIRendMultiState>(100, 100, "lvsel_1", recorder(1), r.args));
        tap(100, 100);
        // There is no wait between the tap and this check, so the command must have run while the
        // release was being handled. The assert also guards the index below.
        ASSERT_EQ(commands.size(), 1u);
        ASSERT_EQ(commands[0].size(), r.expected.size());
        if (!r.expected.empty()) {
            EXPECT_EQ(commands[0][0], r.expected[0]);
        }
        // Ended before the next row puts a button on the same spot, so that one tap cannot run two
        // commands.
        b->Destroy();
    }
    // An empty Callback must be tolerated: the press still completes and the state returns to UP.
    auto* none = onStage(std::make_shared<BtnUIRendMultiState>(100, 100, "lvsel_1", Callback(), nullptr));
    tap(100, 100);
    EXPECT_EQ(none->state(), platform::ButtonState::UP);
}

TEST_F(BtnUIRendMultiStateTest, OnlyTheReleasePlaysASound) {
    std::vector<std::string> order;
    auto* b = onStage(std::make_shared<BtnUIRendMultiState>(100, 100, "lvsel_1",
                                                            Callback::fn([&] { order.push_back("command"); }),
                                                            nullptr));
    b->onDown = Callback::fn([&] { order.push_back("down"); });
    b->onUp = Callback::fn([&] { order.push_back("up"); });
    tap(100, 100);
    // The up hook comes before the command, so a command can rely on the press having ended.
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up", "command"}));
    EXPECT_EQ(sounds, std::vector<std::string>{"common_btn_2_up"});
    // A press cut short by Destroy adds just its "down", the fourth entry. The release that
    // follows brings no up hook, command or sound.
    touch(TouchPhase::BEGAN, 100, 100);
    b->Destroy();
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(BtnUIRendMultiStateTest, DestroyDropsTheAddedAreaAndTheCommand) {
    auto* b = onStage(std::make_shared<BtnUIRendMultiState>(100, 100, "lvsel_1", recorder(0), nullptr));
    b->provideAdditionalArea(frame("intro", "mstateBtns/lvsel_1_fg_off"), 20, 0);
    // Kept in a local because Destroy clears the member, and the area's parent is still to be
    // checked after that.
    auto area = b->addedArea;
    EXPECT_EQ(area->parent(), b);
    tap(125, 100);  // on the added area only
    EXPECT_EQ(commands.size(), 1u);
    b->Destroy();
    EXPECT_EQ(b->addedArea, nullptr);
    EXPECT_EQ(area->parent(), nullptr);
    EXPECT_FALSE(b->onTouch);
    // Dispatching TRIGGERED by hand goes round the touch handling, so an unchanged count shows
    // that the command itself was let go, not just the touch hook.
    b->dispatchEventWith(platform::Event::TRIGGERED, true);
    EXPECT_EQ(commands.size(), 1u);
}

TEST_F(BtnUIRendMultiStateTest, ACommandMayFreeItsOwnButton) {
    BtnUIRendMultiState* b = nullptr;
    // The lambda captures b by reference and runs only during the tap, when b is already assigned.
    // The button is freed inside its own command, so b must not be used after the tap.
    b = onStage(std::make_shared<BtnUIRendMultiState>(100, 100, "lvsel_1", Callback::fn([&] {
                                                          b->Destroy();
                                                          starling->stage().removeChild(b, true);
                                                      }),
                                                      nullptr));
    tap(100, 100);
    EXPECT_EQ(starling->stage().numChildren(), 0);
}
