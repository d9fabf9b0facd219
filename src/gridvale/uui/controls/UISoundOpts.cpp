#include "gridvale/uui/controls/UISoundOpts.h"

#include "core/Callback.h"

namespace gridvale::uui::controls {

UISoundOpts::UISoundOpts() : KvDisplayObjContainer(0, 0, "UISoundOpts") {
    addEventListener("removedFromStage", core::Callback::method(this, &UISoundOpts::onRemovedFromStage));
}

UISoundOpts::~UISoundOpts() { endLife(); }

std::shared_ptr<UISoundOpts> UISoundOpts::get_i() {
    if (!instance) instance = std::make_shared<UISoundOpts>();
    return instance;
}

void UISoundOpts::onRemovedFromStage() {
    removeEventListener("removedFromStage", core::Callback::method(this, &UISoundOpts::onRemovedFromStage));
    removeChildren(0, -1, true);
    if (instance.get() == this) instance.reset();
}

}  // namespace gridvale::uui::controls
