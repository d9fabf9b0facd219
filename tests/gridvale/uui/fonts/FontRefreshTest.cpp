// A field whose text did not change draws from the glyph page of the atlas
// in use after the atlas was disposed, loaded again and its fonts
// registered again, as the level loader does when it switches between the
// menu's atlas and the game's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../WidgetFixture.h"
#include "gridvale/uui/fonts/Fnt11px18.h"
#include "gridvale/uui/fonts/Fnt11px3.h"
#include "gridvale/uui/fonts/FntEMTS.h"
#include "gridvale/uui/fonts/FntHighScore.h"
#include "gridvale/uui/fonts/FntHighScoreAM.h"
#include "gridvale/uui/fonts/FntKro65.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/uui/fonts/FntTopScore.h"
#include "platform/scene/MeshBatch.h"

using namespace gridvale::uui::fonts;
using kv::ol::vor::kelvar::asset::KvAssetsCache;

namespace {

class FontRefreshTest : public widgettest::WidgetFixture {
protected:
    // Loads a fresh copy of the atlas in place of the one there (the first
    // time, the shared one is only set aside) and registers its fonts.
    void load(const std::string& name, bool disposeOld) {
        if (disposeOld) KvAssetsCache::disposeAtlasTexture(name);
        addAtlas(name, widgettest::embeddedAtlas(name, false));
        widgettest::registerFontsOf(name);
    }
    static platform::ConcreteTexture* pageOf(platform::TextField& f) {
        auto& glyphs = f.meshBatch();
        return glyphs.texture() ? glyphs.texture()->root() : nullptr;
    }
    static platform::ConcreteTexture* rootOf(const std::string& atlas) {
        const char* page = atlas == "all" ? "ui/fonts/11px16" : "fonts/11px16intro";
        return KvAssetsCache::getAtlasTexture(atlas)->getTexture(page)->root();
    }
};

}  // namespace

TEST_F(FontRefreshTest, FieldsDrawFromTheLivePageAfterTheAtlasComesBack) {
    load("all", false);
    FntHighScore score(100, 100);
    Fnt11px18 info(200, "speck");
    FntKro65 wave(80, "WAVE 2");
    FntLineActIn targets(0, 0);
    targets.setText("3/5");
    Fnt11px3 acts(40, "12");
    FntHighScoreAM result(100, 100);
    gridvale::data::LiveData::current_stage = 2;
    FntEMTS tops(1200, 300);
    std::vector<platform::TextField*> fields{&score, &info, &wave, &targets, &acts, &result, &tops};
    auto held = KvAssetsCache::getAtlasTexture("all");  // its page stays in memory, disposed
    auto* before = rootOf("all");
    for (auto* f : fields) EXPECT_EQ(pageOf(*f), before) << f->text();

    // To the menu and back: "all" is dropped with its fonts, "intro" comes, then "all" again.
    KvAssetsCache::disposeAtlasTexture("all");
    widgettest::unregisterFontsOf("all");
    load("intro", false);
    for (auto* f : fields) EXPECT_EQ(f->meshBatch().numVertices(), 0) << "no font while away: " << f->text();
    load("all", false);
    // What the owners call when they refresh their textures.
    score.update(0);
    wave.refreshTextures();
    acts.refreshTextures();
    targets.update();
    result.update("WAVE 4.50");
    tops.update(1200, 300);
    auto* after = rootOf("all");
    ASSERT_NE(after, before);
    EXPECT_TRUE(before->disposed());
    EXPECT_EQ(info.text(), "SPECK");
    EXPECT_EQ(targets.text(), "3/5");
    for (auto* f : fields) {
        EXPECT_EQ(pageOf(*f), after) << f->text();
        EXPECT_FALSE(after->disposed());
    }

    // The same atlas loaded again in place, no switch: the fields follow too.
    held = KvAssetsCache::getAtlasTexture("all");
    load("all", true);
    ASSERT_NE(rootOf("all"), after);
    for (auto* f : fields) EXPECT_EQ(pageOf(*f), rootOf("all")) << f->text();
}

TEST_F(FontRefreshTest, TheMenuListFollowsTheMenuAtlas) {
    load("intro", false);
    FntTopScore list(0, 0);
    list.update(core::makeList({15300, 200}));
    EXPECT_EQ(pageOf(list), rootOf("intro"));
    auto held = KvAssetsCache::getAtlasTexture("intro");
    auto* before = rootOf("intro");
    load("intro", true);
    EXPECT_NE(rootOf("intro"), before);
    EXPECT_EQ(pageOf(list), rootOf("intro"));
    EXPECT_EQ(list.text(), "15,300\n200\n");
}
