// Draws one speck of each kind, one enemy of each kind and one protectee of
// each kind from the embedded "all" atlas with the GL ES renderer and compares
// the frame with the reference picture the art generator composed from the
// same frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "platform/DisplayTestSupport.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/scene/Image.h"
#include "platform/render/Painter.h"
#include "platform/scene/Stage.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

using namespace platform;

namespace {

// Turns a tab-separated layout into a stage of images, renders it once and compares the pixels
// read back with the reference picture. The reference is loaded first because its size sets the GL
// context, the stage and the render call alike. Each layout row supplies an atlas frame name and a
// position, so a name the atlas lacks ends the test before anything is drawn.
struct Placed {
    std::string name;
    double x;
    double y;
};

// A file that cannot be opened gives an empty list, not an error; the caller's check on the row
// count catches that.
std::vector<Placed> readLayout() {
    std::ifstream in(std::string(GRIDVALE_TEST_DATA) + "/assets/lineup.tsv");
    std::vector<Placed> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        Placed p;
        std::string x, y;
        // A row with fewer than three fields is dropped silently. The last field runs to the end
        // of the line, and atof stops at the first character that is not part of the number.
        if (std::getline(row, p.name, '\t') && std::getline(row, x, '\t') && std::getline(row, y)) {
            p.x = std::atof(x.c_str());
            p.y = std::atof(y.c_str());
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace

TEST(Lineup, EveryKindDrawsFromTheAtlasAsTheReferenceShowsIt) {
    const std::string refPath = std::string(GRIDVALE_TEST_DATA) + "/assets/lineup_reference.png";
    const DecodedImage ref = displaytest::loadPngFile(refPath);
    ASSERT_GT(ref.width, 0) << refPath;
    const int w = ref.width, h = ref.height;

    std::string why;
    auto gl = GlContext::create(w, h, &why);
    // A machine without a GL ES 2 context skips the test instead of failing it.
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;

    auto atlas = std::make_shared<TextureAtlas>(
        Texture::fromAsset("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.png"),
        Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml"));
    auto layout = readLayout();
    ASSERT_GT(layout.size(), 100u);

    Stage stage(w, h, 0x283048);  // the reference's background
    for (const auto& p : layout) {
        auto texture = atlas->getTexture(p.name);
        ASSERT_TRUE(texture) << p.name;
        auto img = std::make_shared<Image>(texture);
        img->setX(p.x);
        img->setY(p.y);
        stage.addChild(img);
    }
    {
        // This scope destroys the painter and backend while the GL context still exists, and
        // before the stage is emptied.
        GlBackend backend;
        Painter painter(backend);
        painter.renderStage(stage, w, h);
        EXPECT_LE(backend.drawCount(), 2) << "one atlas page: the whole line-up batches";
        displaytest::expectFrameLike(gl->readPixels(), ref, "lineup_actual.png");
    }
    stage.removeChildren(0, -1, true);
}
