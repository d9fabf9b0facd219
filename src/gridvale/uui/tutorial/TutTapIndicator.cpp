#include "gridvale/uui/tutorial/TutTapIndicator.h"

#include <map>
#include <utility>

#include "Oper.h"
#include "gridvale/uui/tutorial/TutFrames.h"

namespace gridvale::uui::tutorial {

using ::core::Callback;

namespace {
const std::pair<int, int>* offsetsOf(const std::string& type) {
    static const std::map<std::string, std::pair<int, int>> offsets = {
        {"tile", {28, 28}},      {"actbtn", {74, 23}}, {"enemy", {27, 31}},   {"menubtn", {28, 28}},
        {"stockitem", {148, 32}}, {"minibtn", {26, 26}}, {"actinfo", {148, 38}}, {"protectee", {28, 28}},
    };
    auto found = offsets.find(type);
    return found == offsets.end() ? nullptr : &found->second;
}
const std::vector<std::string> kPulse = {"scaleX", "scaleY", "alpha"};
}  // namespace

int TutTapIndicator::addedX(const std::string& type) {
    const auto* o = offsetsOf(type);
    return o ? o->first : 0;
}

int TutTapIndicator::addedY(const std::string& type) {
    const auto* o = offsetsOf(type);
    return o ? o->second : 0;
}

TutTapIndicator::TutTapIndicator(const std::string& type, int x, int y, int delay) : Image(TutFrames::tut("tap")) {
    setName(Oper::generateUniqueId(5));
    setTouchable(false);
    setPivotX(18);
    setPivotY(11);
    setX(x + addedX(type));
    setY(y + addedY(type));
    setAlpha(0);
    Oper::evtArbTimed(this, Callback::method(this, &TutTapIndicator::starter), 1, delay);
}

TutTapIndicator::~TutTapIndicator() { endLife(); }

void TutTapIndicator::starter() {
    setAlpha(0);
    setScaleY(3);
    setScaleX(3);
    Oper::evtMultiTweenSetArgs(this, this, kPulse, {1, 1, 1}, 400, "easeOut", Callback::method(this, &TutTapIndicator::mid));
}

void TutTapIndicator::mid() { Oper::evtArbTimed(this, Callback::method(this, &TutTapIndicator::ender), 1, 700); }

void TutTapIndicator::ender() {
    Oper::evtMultiTweenSetArgs(this, this, kPulse, {0.1, 0.1, 0}, 600, "easeIn",
                               Callback::bound(this, [this] { ended(); }));
}

void TutTapIndicator::ended(std::optional<int> delay) {
    Oper::evtArbTimed(this, Callback::method(this, &TutTapIndicator::starter), 1, delay.value_or(1250));
}

void TutTapIndicator::decommission() {
    Oper::evtRemoveTimed(this, Callback::method(this, &TutTapIndicator::starter));
    Oper::evtRemoveTimed(this, Callback::method(this, &TutTapIndicator::ender));
    for (const auto& p : kPulse) Oper::evtTweenCancel(this, this, p);
}

void TutTapIndicator::blend(int ms) {
    decommission();
    Oper::evtTween(this, this, "alpha", 0, ms);
}

void TutTapIndicator::Destroy() {
    decommission();
    Oper::evtTweenCancel(this, this, "alpha");
    dispose();
}

}  // namespace gridvale::uui::tutorial
