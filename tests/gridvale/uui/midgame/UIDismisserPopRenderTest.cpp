// The confirmation pop-up drawn by the GL ES renderer in both variants,
// compared with the references that
// tests/data/gridvale/uui/midgame/make_hud_refs.py composes from the
// embedded frames at the pop-up's positions: the tutorial's question with
// its note and the sound options panel (atlas "all"), and the quit
// question as the intro screen opens it (atlas "intro").

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestPaths.h"
#include "HudRenderFixture.h"
#include "gridvale/data/StoredData.h"

using gridvale::data::LiveData;
using gridvale::data::StoredData;
using gridvale::uui::midgame::UIDismisserPop;

namespace {

class UIDismisserPopRenderTest : public hudtest::HudRenderFixture {
protected:
    void SetUp() override {
        HudRenderFixture::SetUp();
        saved_ = {StoredData::isSfxMuted(), StoredData::isMusicMuted()};
        adoptTopmostLayer();
    }
    void TearDown() override {
        UIDismisserPop::get_i().onCancel();
        HudRenderFixture::TearDown();
        StoredData::setSfxMuted(saved_.sfx);
        StoredData::setMusicMuted(saved_.music);
    }

private:
    struct {
        bool sfx, music;
    } saved_{};
};

}  // namespace

TEST_F(UIDismisserPopRenderTest, BothVariantsDrawAsTheReferencesShowThem) {
    struct Case {
        const char* reference;
        bool quit;
        const char* sheet;
    } cases[] = {{"confirm_tutorial.png", false, "all"}, {"confirm_quit.png", true, "intro"}};
    platform::DecodedImage ref;
    auto gl = context(cases[0].reference, ref, true);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context";
    StoredData::setSfxMuted(false);
    StoredData::setMusicMuted(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        ref = displaytest::loadPngFile(std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/midgame/" + c.reference);
        ASSERT_EQ(ref.width, 320);
        LiveData::active_spr_sheet = c.sheet;
        LiveData::tutorial_mode = !c.quit;
        UIDismisserPop::spawn(c.quit);
        expectDrawn(*gl, ref, std::string("actual_") + c.reference);
        UIDismisserPop::get_i().onCancel();
    }
}
