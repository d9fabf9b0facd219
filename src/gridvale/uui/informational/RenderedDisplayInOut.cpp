/*
 * Shows a single picture notice that runs itself from entrance to destruction. create clears away
 * the notice still held in LiveData, announces the new one and starts doIn, at once or after the
 * delay. From there doIn schedules out, and the end of out's fade calls Destroy, which announces
 * the end.
 */
#include "gridvale/uui/informational/RenderedDisplayInOut.h"

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/util/kvas/ClassForKvaIn.h"

namespace gridvale::uui::informational {

using data::LiveData;

namespace {

// The field is typed as a plain core::Object, so a cast is needed to reach Destroy; an empty field
// does nothing.
void destroyShownNotice() {
    if (core::Object* shown = LiveData::signinfail_popover.get())
        if (auto* notice = dynamic_cast<kv::ol::vor::kelvar::ntrfaces::IKvDisplayObj*>(shown)) notice->Destroy();
}

}  // namespace

std::shared_ptr<RenderedDisplayInOut> RenderedDisplayInOut::create(const std::string& textureName, int stayInForMs,
                                                                   int x, int y, double scale, int delay) {
    // Has to come before the construction below, which puts the new notice into the same field.
    destroyShownNotice();
    auto notice = std::make_shared<RenderedDisplayInOut>(Token{}, textureName, stayInForMs, x, y, scale);
    Oper::dis(events::FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, core::makeList({core::Value(notice)}));
    // Set before doIn, so a delayed notice waits unseen.
    notice->setAlpha(0);
    notice->setScale(3);
    if (delay != 0)
        Oper::evtOnceTimed(notice.get(), core::Callback::method(notice.get(), &RenderedDisplayInOut::doIn), delay);
    else
        notice->doIn();
    return notice;
}

RenderedDisplayInOut::RenderedDisplayInOut(Token, const std::string& textureName, int stay, int x, int y,
                                           double scale)
    : Kvimg(util::kvas::ClassForKvaIn::kvaIn(textureName), x == -1 ? 160 : x, y == -1 ? 64 : y, true, scale),
      stayInForMs(stay) {
    LiveData::signinfail_popover = this;
    setTouchable(false);
}

void RenderedDisplayInOut::doIn() {
    toAlpha(1, 300, "easeOut");
    toScale(1, 1, 300, "easeOutBack");
    // Counted from the start of the entrance: of 1000 ms, 300 pass in the fade and 700 remain.
    Oper::evtOnceTimed(this, core::Callback::method(this, &RenderedDisplayInOut::out), stayInForMs);
}

void RenderedDisplayInOut::out() {
    toScale(0.1, 0.1, 400, "easeIn");
    toAlpha(0, 400, "easeIn", core::Callback::method(this, &RenderedDisplayInOut::Destroy));
}

void RenderedDisplayInOut::Destroy() {
    if (destroyedInThisLife()) return;
    // Holds the notice until this method ends, even if its owner lets go of it on the
    // announcement.
    auto keep = weak_from_this().lock();
    Oper::dis(events::FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING, core::makeList({core::Value(this)}));
    // Empties the field only while it names this notice, so another one held there is kept.
    if (LiveData::signinfail_popover.get() == this) LiveData::signinfail_popover.reset();
    Kvimg::Destroy();
}

}  // namespace gridvale::uui::informational
