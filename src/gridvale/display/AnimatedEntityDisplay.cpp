/*
 * Keeps the state of an entity's display as plain fields. The animation calls share one id, mode
 * and frame, so the latest call replaces what an earlier one set, and no frame advances by itself
 * here. Status icons and hits are lists beside that state: an icon can be taken away again, while
 * hits only accumulate.
 */
#include "gridvale/display/AnimatedEntityDisplay.h"

#include <algorithm>

#include "Oper.h"

namespace gridvale::display {

AnimatedEntityDisplay::AnimatedEntityDisplay(double x, double y) : KvDisplayObjContainer(x, y) {}

void AnimatedEntityDisplay::play(const std::string& animId, bool, const ::core::Callback& onComplete,
                                 const ::core::ListPtr& args) {
    animId_ = animId;
    animMode_ = AnimMode::Playing;
    animFrame_ = 0;
    if (onComplete) Oper::evtOnceTimed(this, onComplete, 0, args);
}

void AnimatedEntityDisplay::loop(const std::string& animId, bool keepFrame) {
    // Compared before the id is overwritten: looping the id already paused on frame 3 stays on 3,
    // while another id starts at 0.
    if (!keepFrame || animId != animId_) animFrame_ = 0;
    animId_ = animId;
    animMode_ = AnimMode::Looping;
}

void AnimatedEntityDisplay::pause(const std::string& animId, int frame) {
    animId_ = animId;
    animMode_ = AnimMode::Paused;
    animFrame_ = frame < 0 ? 0 : frame;
}

void AnimatedEntityDisplay::stop(const std::string& animId) {
    // A stop that names an animation no longer shown is ignored, so it cannot halt its successor.
    if (!animId.empty() && animId != animId_) return;
    animMode_ = AnimMode::Stopped;
    animFrame_ = 0;
}

void AnimatedEntityDisplay::addStatusEffect(int status) {
    // Removing first keeps a status from appearing twice and moves a renewed one to the end: {1,
    // 2} plus 1 gives {2, 1}.
    rmvStatusEffect(status);
    statusIcons_.push_back(status);
}

void AnimatedEntityDisplay::rmvStatusEffect(int status) {
    statusIcons_.erase(std::remove(statusIcons_.begin(), statusIcons_.end(), status), statusIcons_.end());
}

bool AnimatedEntityDisplay::showsStatus(int status) const {
    return std::find(statusIcons_.begin(), statusIcons_.end(), status) != statusIcons_.end();
}

void AnimatedEntityDisplay::affected(int hitKind, const ::core::Value&) { hitsTaken_.push_back(hitKind); }

std::optional<::core::Value> AnimatedEntityDisplay::getProperty(std::string_view name) const {
    if (name == "facingRight") return ::core::Value(facingRight_);
    if (name == "permaColour") return ::core::Value(permaColour_);
    return KvDisplayObjContainer::getProperty(name);
}

}  // namespace gridvale::display
