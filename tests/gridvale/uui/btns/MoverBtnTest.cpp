// The move / scare button: its skins, and where and which count picture it
// shows, in ordinary and shadow levels, made or re-skinned, on either side,
// at rest and pressed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../WidgetFixture.h"
#include "gridvale/uui/btns/MoverBtn.h"
#include "platform/scene/Image.h"

using core::Callback;
using gridvale::data::LiveData;
using gridvale::uui::btns::MoverBtn;
using platform::TouchPhase;

namespace {
// Buttons are built on the fixture's stage and driven by simulated touches, and the checks read
// the textures of the body and the count as well as the count's position. One test goes through a
// table of levels, counts, sides and ways of making. The other two cover a change of skin while
// another atlas is active, and a button that is destroyed by its own press callback.
class MoverBtnTest : public widgettest::WidgetFixture {};
}  // namespace

TEST_F(MoverBtnTest, TheCountPictureByLevelKindCountWayOfMakingAndSide) {
    // The skins are 96 x 40: the far end is 96 - 28 = 68.
    struct Row {
        bool shadow;
        int uses;
        bool reskinned;
        const char* side;
        // The number expected on the count picture, which is not always uses: ordinary levels stop
        // at 5 and shadow levels at 6, so 7 uses show 5 or 6. A shadow button made with 0 shows 0,
        // but one re-skinned to 0 shows 6.
        int picture;
        double x, y;
    };
    const Row rows[] = {
        {false, 0, false, "l", 0, 68, 13},  {false, 0, true, "r", 0, 8, 13},   {false, 5, false, "r", 5, 8, 13},
        {false, 5, true, "l", 5, 68, 13},   {false, 6, false, "l", 5, 68, 13}, {false, 6, true, "r", 5, 8, 13},
        {false, 7, false, "r", 5, 8, 13},   {false, 7, true, "l", 5, 68, 13},  {true, 0, false, "l", 0, 69, 11},
        {true, 0, true, "l", 6, 69, 11},    {true, 0, true, "r", 6, 8, 11},    {true, 5, false, "r", 5, 8, 11},
        {true, 5, true, "l", 5, 69, 11},    {true, 6, false, "l", 6, 69, 11},  {true, 6, true, "r", 6, 8, 11},
        {true, 7, false, "r", 6, 8, 11},    {true, 7, true, "l", 6, 69, 11},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.shadow ? "shadow " : "ordinary ") + std::to_string(r.uses) +
                     (r.reskinned ? " reskinned " : " made ") + r.side);
        LiveData::current_level = r.shadow ? 305 : 12;
        const std::string name = r.shadow ? "expmove" : "move";
        // A re-skinned button starts with 3 uses, the scare skin and side "r", so the checks below
        // pass only if reskinMover replaces the count and the skin, and for the "l" rows the side
        // too.
        auto b = std::make_shared<MoverBtn>(160, 300, r.reskinned ? 3 : r.uses, r.reskinned ? "scare" : name,
                                            r.reskinned ? "r" : r.side);
        if (r.reskinned) b->reskinMover(r.uses, name, r.side);
        onStage(b);
        const std::string skin = "ui/btns/" + name + "_" + r.side + "_o";
        EXPECT_EQ(b->body().texture(), frame("all", skin + "ff"));
        EXPECT_EQ(b->count->texture(), frame("all", "ui/nums/kroturns/" + std::to_string(r.picture)));
        EXPECT_EQ(b->count->x(), r.x);
        EXPECT_EQ(b->count->y(), r.y);
        touch(TouchPhase::BEGAN, 160, 300);
        EXPECT_EQ(b->body().texture(), frame("all", skin + "n"));
        // The count moves down 2 with the pressed skin, for example from 13 to 15, and must return
        // to its exact resting place on release.
        EXPECT_EQ(b->count->y(), r.y + 2);
        touch(TouchPhase::ENDED, 160, 300);
        EXPECT_EQ(b->count->y(), r.y);
        b->Destroy();
    }
}

TEST_F(MoverBtnTest, ReskinningTakesTheAtlasAllWhateverAtlasIsInUse) {
    LiveData::active_spr_sheet = "intro";
    auto* b = onStage(std::make_shared<MoverBtn>(100, 100, 2, "move", ""));  // no such skin in "intro"
    EXPECT_EQ(b->body().texture(), nullptr);
    EXPECT_EQ(b->count->texture(), frame("all", "ui/nums/kroturns/2"));  // counts are always from "all"
    // No side is passed here, and the expected skin shows that the left one is used.
    b->reskinMover(4, "scare");
    EXPECT_EQ(b->body().texture(), frame("all", "ui/btns/scare_l_off"));
    EXPECT_EQ(b->count->texture(), frame("all", "ui/nums/kroturns/4"));
    EXPECT_EQ(b->count->x(), 68);  // the new skin's width counts
    EXPECT_EQ(b->countFarPos(), 68);
}

TEST_F(MoverBtnTest, AnOnDownThatDestroysTheButtonLeavesTheCountAlone) {
    MoverBtn* b = nullptr;
    // The callback captures b by reference because the pointer is assigned only after the
    // constructor has received the callback. It runs during the press, so the rest of the press
    // handling must not reach for the count.
    b = onStage(std::make_shared<MoverBtn>(100, 100, 2, "move", "l", Callback(), nullptr, true, Callback::fn([&] {
                                               b->Destroy();
                                               starling->stage().removeChild(b, true);
                                           })));
    tap(100, 100);
    // Time passes after the tap so that anything the press might have delayed would run and show
    // up in the checks.
    wait(30);
    EXPECT_EQ(starling->stage().numChildren(), 0);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_btn_1_down"});
}
