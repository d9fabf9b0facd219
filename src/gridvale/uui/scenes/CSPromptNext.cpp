/*
 * Plays a looping prompt that fades in when shown and removes itself after fading out. The path
 * out runs from hide through the fade's callback hidden to Destroy, which can also be called
 * directly.
 */
#include "gridvale/uui/scenes/CSPromptNext.h"

#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/util/kvas/KvasLookup.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Starling.h"

namespace gridvale::uui::scenes {

namespace {
kv::ol::vor::kelvar::display::KvAnimatedSprite::Textures promptFrames() {
    auto frames = gridvale::util::kvas::KvasLookup::frames("cs", "anims/ttc/");
    // A single placeholder stands in when the atlas has no frames, so the sprite never receives an
    // empty list.
    if (frames.empty()) frames.push_back(gridvale::uui::controls::ScreenTex::orBlank(nullptr, "anims/ttc/0"));
    return frames;
}
}  // namespace

CSPromptNext::CSPromptNext() : KvAnimatedSprite(promptFrames(), 6, 160, 380) {
    setVisible(false);
    setTouchable(false);
}

std::shared_ptr<CSPromptNext> CSPromptNext::create() {
    auto made = std::make_shared<CSPromptNext>();
    made->show();
    return made;
}

CSPromptNext::~CSPromptNext() { endLife(); }

void CSPromptNext::show() {
    setVisible(true);
    setAlpha(0);
    toAlpha(1, 1000, "easeIn");
    if (auto* s = platform::Starling::current()) s->juggler().add(std::static_pointer_cast<CSPromptNext>(sharedSelf()));
    doLoop();
}

void CSPromptNext::hide() {
    stop();
    if (auto* s = platform::Starling::current()) s->juggler().remove(this);
    toAlpha(0, 100, "linear", core::Callback::method(this, &CSPromptNext::hidden));
}

void CSPromptNext::hidden() { Destroy(); }

void CSPromptNext::Destroy() {
    // Stops a second call from repeating the teardown.
    if (destroying) return;
    destroying = true;
    // Removal from the parent may release the last other owner; this reference keeps the object
    // alive until the base Destroy returns.
    auto keep = sharedSelf();
    stop();
    if (auto* s = platform::Starling::current()) s->juggler().remove(this);
    if (auto* p = parent()) p->removeChild(this, true);
    KvAnimatedSprite::Destroy();
}

}  // namespace gridvale::uui::scenes
