/*
 * Builds the options panel on first request and lets it go when it leaves the stage. The button
 * switch acts only on a panel that exists and never creates one.
 */
#include "gridvale/uui/controls/UILevelOpts.h"

#include "platform/events/Event.h"

namespace gridvale::uui::controls {

UILevelOpts::UILevelOpts() : KvDisplayObjContainer(0, 0, "UILevelOpts") {
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     ::core::Callback::method(this, &UILevelOpts::onRemovedFromStage));
}

std::shared_ptr<UILevelOpts> UILevelOpts::get_i() {
    if (!instance) instance = std::make_shared<UILevelOpts>();
    return instance;
}

void UILevelOpts::enableBtns(bool on) {
    if (instance) instance->btnsEnabled = on;
}

void UILevelOpts::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        ::core::Callback::method(this, &UILevelOpts::onRemovedFromStage));
    removeChildren(0, -1, true);
    // Comes last, since dropping this reference may free the panel.
    if (instance.get() == this) instance.reset();
}

}  // namespace gridvale::uui::controls
