/*
 * Puts together the figure, bar and touch target of one protectee and passes a completed tap on
 * with the protectee as payload. The protectee must be alive for construction; later it is held
 * weakly, and a tap after it is gone does nothing.
 */
#include "gridvale/display/core/ProtecteeDisplay.h"

#include "Oper.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/display/indicative/HPDots.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ntrfaces/IHPDisplay.h"
#include "gridvale/uui/btns/SimpleBtn.h"

namespace gridvale::display::core {

using ::core::Value;

std::vector<std::string> ProtecteeDisplay::animIdsFor(const entities::Protectee& p) {
    std::vector<std::string> ids;
    for (const char* suffix : SUFFIXES) ids.push_back(p.genSelfId(suffix));
    return ids;
}

ProtecteeDisplay::ProtecteeDisplay(entities::Protectee* protectee, double x, double y, int fps, int offsetX,
                                   int offsetY, const ::core::ListPtr& fpsList)
    : AnimatedEntityDisplay(animIdsFor(*protectee), x, y, fps, offsetX, offsetY, fpsList, 2), protectee_(protectee) {
    auto bar = std::make_shared<indicative::HPDots>(protectee->get_hp(), protectee->get_hpOrig());
    // The cast keeps the fraction: 3 of 4 points gives 0.75, where whole numbers would give 0.
    // With an original count of 0 the division is skipped and the share stays 1.
    if (protectee->get_hpOrig() > 0) hpFraction_ = static_cast<double>(protectee->get_hp()) / protectee->get_hpOrig();
    setHpDisplay(bar);
    bar->set_y(consts::VUNDERTHEHOOD::protectee_hpdisp_y);
    makeHitBtn("hitareas/unit", ::core::Callback::method(this, &ProtecteeDisplay::onHitTouched),
               consts::VUNDERTHEHOOD::units_hitarea_offset, consts::VUNDERTHEHOOD::units_hitarea_offset);
    set_scaleX(scaleX());
}

// Changes only the clip on show, and does nothing when there is none.
void ProtecteeDisplay::setAsInvisible() {
    if (auto* shown = currVisible()) shown->setAlpha(0.5);
}

void ProtecteeDisplay::setAsVisible() {
    if (auto* shown = currVisible()) shown->setAlpha(1);
}

double ProtecteeDisplay::figureAlpha() const { return currVisible() ? currVisible()->alpha() : 1; }

void ProtecteeDisplay::onHitTouched() {
    entities::Protectee* p = protectee_.get();
    if (!p) return;
    Oper::dis(events::UICmdEvt::PROTECTEE_TOUCHED, ::core::makeList({Value(static_cast<::core::Object*>(p))}));
}

// Ignores its argument and always passes false, so no caller can ask for the pose.
void ProtecteeDisplay::killedPose(bool) {
    killed_ = true;
    AnimatedEntityDisplay::killedPose(false);
}

bool ProtecteeDisplay::hpVisible() const { return hpDisplay() && hpDisplay()->get_visible(); }

// Keeps the share for hpFraction before the base updates the bar.
void ProtecteeDisplay::hpSetAsFraction(double fraction) {
    hpFraction_ = fraction;
    AnimatedEntityDisplay::hpSetAsFraction(fraction);
}

void ProtecteeDisplay::Destroy() {
    if (destroying()) return;
    // Dropped before the base teardown, so a tap arriving meanwhile finds no protectee.
    protectee_.reset();
    AnimatedEntityDisplay::Destroy();
}

}  // namespace gridvale::display::core
