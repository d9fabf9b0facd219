/*
 * Sets up a HUD button whose press sends the stock menu request, and swaps its up-state texture as
 * that menu opens and closes.
 */
#include "gridvale/uui/midgame/UIStockBtn.h"

#include "Oper.h"
#include "core/Log.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/Payload.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/kvas/KvasUtil.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::UICmdEvt;

namespace {
constexpr UIHudBtn::Config kStock{353, 287, 451, "stock", "btn_stock", 1.0, true, 150, false};
}

UIStockBtn::UIStockBtn()
    : UIHudBtn(kStock, Oper::disFn(),
               std::make_shared<::core::List>(::core::List{::core::Value(UICmdEvt::REQ_SHOW_STOCKMENU)})) {
    listen();
    Oper::evtAlways(this, UICmdEvt::STOCK_OPENED, ::core::Callback::method(this, &UIStockBtn::onOpenedEvent));
    // Both events share one handler because the flag in the payload, not the event type, picks the
    // skin.
    Oper::evtAlways(this, UICmdEvt::STOCK_CLOSED, ::core::Callback::method(this, &UIStockBtn::onOpenedEvent));
}

// Returns true to refuse the touch and otherwise no value at all, rather than false, so this class
// only ever objects.
std::optional<bool> UIStockBtn::ownVeto() const {
    if (LiveData::tutorial_menubtnsinteraction_disabled || LiveData::unit_actioning) return true;
    return std::nullopt;
}

void UIStockBtn::onOpenedEvent(::core::Object*, const ::core::ListPtr& payload) {
    onOpened(events::Payload::flagAt(payload, 0));
}

// If the frame is missing, the button keeps its present texture and a warning is logged.
void UIStockBtn::onOpened(bool opened) {
    const char* frame = opened ? "misc/stock_open" : "btns/stock_off";
    auto texture = util::kvas::KvasUtil::kvaUI(frame);
    if (!texture) {
        ::core::Log::warn(std::string("no frame ui/") + frame + " for the stock button");
        return;
    }
    setUpState(texture);
}

}  // namespace gridvale::uui::midgame
