/*
 * Builds the sound panel on first request, shares it until it leaves the stage, then empties it
 * and drops the shared reference.
 */
#include "gridvale/uui/controls/UISoundOpts.h"

#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::controls {

UISoundOpts::UISoundOpts() : KvDisplayObjContainer(0, 0, "UISoundOpts") {
    // Without the frame, bg stays null and the panel is still built, so users of bg must check it.
    if (auto texture = util::kvas::KvasUtil::kvaUI("misc/bg_sfxopts")) {
        bg = std::make_shared<platform::Image>(texture);
        bg->setTouchable(false);
        addChild(bg);
    }
    setX(46);
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     ::core::Callback::method(this, &UISoundOpts::onRemovedFromStage));
}

std::shared_ptr<UISoundOpts> UISoundOpts::get_i() {
    if (!instance) instance = std::make_shared<UISoundOpts>();
    return instance;
}

void UISoundOpts::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        ::core::Callback::method(this, &UISoundOpts::onRemovedFromStage));
    removeChildren(0, -1, true);
    bg.reset();
    // Only the registered panel clears the instance; one constructed directly leaves it alone.
    if (instance.get() == this) instance.reset();
}

}  // namespace gridvale::uui::controls
