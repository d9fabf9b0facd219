/*
 * Looks up textures by building a frame name for one atlas and passing the result through orBlank,
 * so the callers get a usable texture even when the frame is absent. The full frame name goes
 * along for the log line.
 */
#include "gridvale/uui/controls/ScreenTex.h"

#include "core/Log.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/util/kvas/KvasLookup.h"
#include "platform/scene/Image.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::controls {

using gridvale::util::kvas::KvasLookup;

std::shared_ptr<platform::Texture> ScreenTex::orBlank(std::shared_ptr<platform::Texture> texture,
                                                      const std::string& what) {
    if (texture) return texture;
    core::Log::warn("missing frame " + what + ": drawn as nothing");
    return platform::Texture::fromColor(1, 1, 0x00000000);
}

std::shared_ptr<platform::Texture> ScreenTex::ui(const std::string& name) {
    return orBlank(KvasLookup::texture("all", "ui/" + name), "ui/" + name);
}

std::shared_ptr<platform::Texture> ScreenTex::e(const std::string& name) {
    return orBlank(KvasLookup::texture("all", "e/" + name), "e/" + name);
}

std::shared_ptr<platform::Texture> ScreenTex::per(const std::string& name) {
    return orBlank(KvasLookup::texture("persistent", name), name);
}

std::shared_ptr<platform::Texture> ScreenTex::active(const std::string& name) {
    // The sheet is read on each call, so a later switch affects new look-ups only. The name
    // "misc/a" becomes "ui/misc/a" on "all" and stays "misc/a" elsewhere.
    const std::string& sheet = gridvale::data::LiveData::active_spr_sheet;
    const std::string frame = sheet == "all" ? "ui/" + name : name;
    return orBlank(KvasLookup::texture(sheet, frame), frame);
}

std::shared_ptr<platform::Image> ScreenTex::band(double alpha) {
    auto img = std::make_shared<platform::Image>(ui("misc/bg_menunode"));
    // The size is set explicitly, so the band measures the same whatever the size of its frame.
    img->setWidth(320);
    img->setHeight(78);
    img->setAlpha(alpha);
    return img;
}

}  // namespace gridvale::uui::controls
