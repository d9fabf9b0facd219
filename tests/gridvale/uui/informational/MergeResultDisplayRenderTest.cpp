// The merge preview drawn by the GL ES renderer for a chain of two tiers,
// compared with the reference that
// tests/data/gridvale/uui/midgame/make_hud_refs.py composes from the
// embedded frames at the strip's positions: magical specks that make a
// wizard, the wizard's group that makes a sorcerer, the speck's source
// tinted by its lineage's colour modifier.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../midgame/HudRenderFixture.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/informational/MergeResultDisplay.h"
#include "gridvale/util/UnitUtil.h"

using gridvale::data::LiveData;
using gridvale::data::UnitsData;
using gridvale::events::UICmdEvt;
using gridvale::uui::informational::MergeResultDisplay;

namespace {

class MergeResultDisplayRenderTest : public hudtest::HudRenderFixture {
protected:
    void TearDown() override {
        HudRenderFixture::TearDown();
        LiveData::colmod_1 = savedTint_;
    }

private:
    int savedTint_ = LiveData::colmod_1;
};

}  // namespace

TEST_F(MergeResultDisplayRenderTest, AChainOfTwoTiers) {
    platform::DecodedImage ref;
    auto gl = context("merge_preview.png", ref);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context";
    LiveData::colmod_1 = 0xFFB060;  // the magical lineage's colour modifier
    const int a = UnitsData::SK_MAGICAL, b = UnitsData::upgradesTo(a), c = UnitsData::upgradesTo(b);
    // What the reference was drawn with.
    auto first = speckOf(a), second = speckOf(b);
    ASSERT_EQ(first->getFirstFrameId(), "e/specks/SK_MAGICAL");
    ASSERT_EQ(first->get_displayScale(), 1);
    ASSERT_EQ(first->getSpeckColMod(), 0xFFB060);
    ASSERT_EQ(second->getFirstFrameId(), "e/units/WZD/proc/01");
    ASSERT_NE(second->get_displayScale(), 1);
    ASSERT_EQ(second->getSpeckColMod(), 0xFFFFFF);
    ASSERT_EQ(gridvale::util::UnitUtil::getFirstFrameId(c), "e/units/SOR/proc/01");
    ASSERT_NE(UnitsData::displayScale(c), 1);

    onStage(std::make_shared<MergeResultDisplay>());
    // The group of three specks, then the group of three wizards it joins.
    auto chain = core::makeList();
    for (const auto& u : {first, speckOf(a), speckOf(a), second, speckOf(b), speckOf(b)}) chain->push_back(core::Value(u));
    Oper::dis(UICmdEvt::DEFINE_MERGE_RESULT, core::makeList({core::Value(chain)}));
    expectDrawn(*gl, ref, "merge_preview_actual.png");
}
