/*
 * Shows a text picture, with an optional item picture below it, and runs it from entrance to
 * destruction. create announces it and schedules doIn, doIn schedules out, and the end of out's
 * fade calls Destroy. The stockAward flag picks the sound and the length of the stay, while the
 * item picture depends only on a name being given.
 */
#include "gridvale/uui/informational/RenderedTextInOut.h"

#include "Oper.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::informational {

using audio::SFXPlayer;

std::shared_ptr<RenderedTextInOut> RenderedTextInOut::create(const std::string& textFrame,
                                                             const std::string& stockName, bool stockAward) {
    auto pop = std::make_shared<RenderedTextInOut>(Token{}, textFrame, stockName, stockAward);
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, ::core::makeList({::core::Value(pop)}));
    pop->setAlpha(0);
    pop->setScale(4);
    if (pop->stockAward) SFXPlayer::play("stockitem_awarded", SFXPlayer::TYPE_COMMON);
    Oper::evtOnceTimed(pop.get(), ::core::Callback::method(pop.get(), &RenderedTextInOut::doIn), 300);
    return pop;
}

RenderedTextInOut::RenderedTextInOut(Token, const std::string& textFrame, const std::string& stockName, bool award)
    : KvDisplayObjContainer(160, 64), stockAward(award) {
    setName("RenderedTextInOut");
    txt = std::make_shared<platform::Image>(util::kvas::KvasUtil::kvaUI(textFrame));
    addChild(txt);
    // Puts the text's centre on the container's origin, so scaling the container keeps it centred:
    // a 100 x 20 picture goes to (-50, -10).
    txt->setX(-txt->width() / 2);
    txt->setY(-txt->height() / 2);
    txt->setTouchable(false);
    setTouchable(false);
    // Without a name `stock` stays null, which Destroy allows for.
    if (!stockName.empty()) {
        stock = std::make_shared<platform::Image>(util::kvas::KvasUtil::kvaUI("stock/awards/" + stockName));
        addChild(stock);
        stock->setScale(0.5);
        stock->setX(-stock->width() / 2);
        stock->setY(28);
        stock->setTouchable(false);
    }
}

// Delayed calls are bound to this object, so they are removed before its members go.
RenderedTextInOut::~RenderedTextInOut() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void RenderedTextInOut::doIn() {
    toAlpha(1, 500, "easeOut");
    toScale(2, 2, 400, "easeOutBack");
    // Counted from the start of the entrance: after the 500 ms fade, 300 ms remain at full alpha,
    // or 2000 ms for an award.
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &RenderedTextInOut::out), stockAward ? 2500 : 800);
    // An award has already had its sound in create.
    if (!stockAward) SFXPlayer::play("wvdef_in", SFXPlayer::TYPE_COMMON);
}

void RenderedTextInOut::out() {
    toScale(0.1, 0.1, 400, "easeIn");
    toAlpha(0, 400, "easeIn", ::core::Callback::method(this, &RenderedTextInOut::Destroy));
    // 75 ms falls well inside the 400 ms fade, so the sound starts before Destroy ends the life.
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &RenderedTextInOut::outSfx), 75);
}

void RenderedTextInOut::outSfx() { SFXPlayer::play("beginlv_out", SFXPlayer::TYPE_COMMON); }

void RenderedTextInOut::Destroy() {
    // A repeated call stops here, so the end is announced once and no picture is disposed of
    // twice.
    if (destroying()) return;
    // The layer lets go of it on the announcement; keep it alive to the end.
    auto keep = weak_from_this().lock();
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING, ::core::makeList({::core::Value(this)}));
    for (auto* image : {&txt, &stock})
        if (*image) {
            // Taken out of the container before it is disposed of; the pointer is reset last
            // because it keeps the image alive through both calls.
            removeChild(image->get());
            (*image)->dispose();
            image->reset();
        }
    KvDisplayObjContainer::Destroy();
}

}  // namespace gridvale::uui::informational
