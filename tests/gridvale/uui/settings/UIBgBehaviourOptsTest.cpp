// The background-behaviour options pop-up holds the atlas "extra" exactly
// while it is open; the embedded "extra" holds the pop-up's frames and
// nothing else.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "gridvale/uui/WidgetFixture.h"
#include "gridvale/uui/settings/UIBgBehaviourOpts.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/app/Assets.h"

using gridvale::uui::settings::UIBgBehaviourOpts;
using kv::ol::vor::kelvar::asset::KvAssetsCache;

namespace {

// Takes the pop-up through opening, closing, repeats of both and being dropped while open, and
// asks the shared asset cache along the way whether the atlas is loaded. A second test goes past
// the cache, builds the atlas from the embedded PNG and XML and compares its names and frame sizes
// with a fixed table.
class UIBgBehaviourOptsTest : public widgettest::WidgetFixture {
protected:
    static bool extraLoaded() { return KvAssetsCache::getAtlasTexture("extra") != nullptr; }
};

TEST_F(UIBgBehaviourOptsTest, TheAtlasLivesOnlyWhileThePopUpIsOpen) {
    auto pop = std::make_shared<UIBgBehaviourOpts>();
    onStage(pop);
    EXPECT_FALSE(extraLoaded()) << "not before it opens";
    pop->open();
    ASSERT_TRUE(extraLoaded());
    EXPECT_EQ(pop->numChildren(), 4);
    ASSERT_TRUE(pop->bg);
    EXPECT_EQ(pop->bg->texture(), KvAssetsCache::getAtlasTexture("extra")->getTexture("bgopts/bg"));
    pop->open();  // a second open builds nothing more
    EXPECT_EQ(pop->numChildren(), 4);
    pop->close();
    EXPECT_FALSE(extraLoaded());
    EXPECT_EQ(pop->numChildren(), 0);
    // The background's texture came from the atlas that has just been released, so the pop-up must
    // not hold on to it.
    EXPECT_FALSE(pop->bg);
    pop->close();  // a second close releases nothing more
    // Open again, then dropped while open: the atlas goes with it.
    pop->open();
    EXPECT_TRUE(extraLoaded());
    // The stage keeps a reference of its own, so the pop-up dies only when both this one and the
    // test's pointer are gone.
    starling->stage().removeChild(pop.get());
    pop.reset();
    EXPECT_FALSE(extraLoaded());
}

TEST_F(UIBgBehaviourOptsTest, TheEmbeddedAtlasHoldsThePopUpsFramesAtTheirSizes) {
    const std::string base = "assets/atlases/gridvale.consts.Kv_SPRSH_EXTRA_extra";
    auto atlas = std::make_shared<platform::TextureAtlas>(platform::Texture::fromAsset(base + ".png"),
                                                          platform::Assets::getText(base + ".xml"));
    const std::map<std::string, std::pair<int, int>> want = {
        {"bgopts/bg", {240, 160}},      {"bgopts/title", {200, 20}},   {"bgopts/exit_off", {96, 40}},
        {"bgopts/exit_on", {96, 40}},   {"bgopts/stay_off", {96, 40}}, {"bgopts/stay_on", {96, 40}},
    };
    const auto names = atlas->getNames("");
    // Equal counts, together with the lookup of each name below, make the two sets the same: an
    // extra frame fails the lookup, a missing one the count.
    EXPECT_EQ(names.size(), want.size());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto it = want.find(name);
        ASSERT_NE(it, want.end()) << "a frame the pop-up does not use";
        auto t = atlas->getTexture(name);
        EXPECT_EQ(t->frameWidth(), it->second.first);
        EXPECT_EQ(t->frameHeight(), it->second.second);
    }
}

}  // namespace
