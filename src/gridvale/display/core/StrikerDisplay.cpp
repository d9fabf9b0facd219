/*
 * Turns a striker's kind into an atlas prefix, loads the frames under it and plays them at the
 * striker's start point. The constructor works out prefix, frames and rate once, so later changes
 * to the stage or to LiveData.forceNextUnitToBe do not reach a sprite already built. make then
 * puts the sprite on the main juggler and starts the loop, and Destroy takes it off again.
 */
#include "gridvale/display/core/StrikerDisplay.h"

#include <set>

#include "core/Log.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/util/kvas/ClassForKvmE.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

namespace gridvale::display::core {

namespace {

using data::LiveData;
using data::StrikerTypes;
using Textures = kv::ol::vor::kelvar::display::KvAnimatedSprite::Textures;

constexpr double DEFAULT_FPS = 12;

// The frames under the prefix, or one transparent frame (logged once per
// prefix) when the atlas has none.
Textures framesFor(const std::string& prefix) {
    Textures frames = util::kvas::ClassForKvmE::kvmE(prefix);
    if (!frames.empty()) return frames;
    static std::set<std::string> logged;
    if (logged.insert(prefix).second) ::core::Log::error("no striker frames named e/" + prefix);
    static const std::shared_ptr<platform::Texture> blank(platform::Texture::fromColor(1, 1, 0x00000000));
    return {blank};
}

// A missing striker or a rate of 0 or less falls back to 12 frames per second; a rate of 20 is
// used as it is.
double fpsOf(const entities::AStriker* striker) {
    const int fps = striker ? striker->get_animFps() : 0;
    return fps > 0 ? fps : DEFAULT_FPS;
}

}  // namespace

std::string StrikerDisplay::framePrefix(const entities::AStriker& striker) {
    if (striker.type == StrikerTypes::ESP_GROUNDSTRIKE || striker.type == StrikerTypes::ESP_GROUNDSTRIKE_PT2)
        return "strikers/" + striker.abbr + "/" + std::to_string(LiveData::current_stage) + "/";
    // With forceNextUnitToBe at 0 this kind falls through to its own anim frames below.
    if (striker.type == StrikerTypes::ESP_WRL && LiveData::forceNextUnitToBe != 0)
        return "obstacles/" + data::UnitsData::abbr(LiveData::forceNextUnitToBe);
    return "strikers/" + striker.abbr + "/anim/";
}

std::shared_ptr<StrikerDisplay> StrikerDisplay::make(entities::AStriker* striker) {
    auto display = std::make_shared<StrikerDisplay>(striker);
    // The juggler takes the shared pointer, so the sprite must already be owned by one; the
    // constructor could not do this step itself.
    if (platform::Starling::current()) platform::Starling::currentJuggler().add(display);
    display->doLoop();
    return display;
}

StrikerDisplay::StrikerDisplay(entities::AStriker* striker)
    : KvAnimatedSprite(framesFor(striker ? framePrefix(*striker) : std::string("strikers//anim/")), fpsOf(striker),
                       striker ? striker->initX : 0, striker ? striker->initY : 0, "StrikerDisplay"),
      striker_(striker) {}

void StrikerDisplay::Destroy() {
    if (destroyed()) return;
    // Off the juggler before the base teardown, so no tick advances a sprite half taken down.
    if (platform::Starling::current()) platform::Starling::currentJuggler().remove(this);
    striker_.reset();
    KvAnimatedSprite::Destroy();
}

std::optional<::core::Value> StrikerDisplay::getProperty(std::string_view name) const {
    if (name == "striker") return ::core::Value(static_cast<::core::Object*>(striker_.get()));
    return KvAnimatedSprite::getProperty(name);
}

}  // namespace gridvale::display::core
