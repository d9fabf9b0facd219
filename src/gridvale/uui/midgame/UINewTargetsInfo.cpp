/*
 * Shows a modal panel that compares protectee health, turns taken and the highest unit value with
 * the limits for a full, half or no star. show builds the display objects on first use and renews
 * their textures afterwards, then fills the texts and places the indicators from live data. The
 * rows slide in from hide_x_r and leave towards hide_x_l. A touch or the back key dismisses the
 * panel once its backdrop has faded in, and the end of the fade-out hides it.
 */
#include "gridvale/uui/midgame/UINewTargetsInfo.h"

#include <algorithm>

#include "Oper.h"
#include "core/CompilerAlarms.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/uui/midgame/TargetsRowParts.h"
#include "gridvale/uui/midgame/UICover.h"
#include "gridvale/util/FlowUtil.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/app/Timers.h"
#include "platform/events/Event.h"
#include "platform/input/Touch.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::GameFlowEvt;
using events::UICmdEvt;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;
using kv::ol::vor::kelvar::display::KvImage;
using util::FlowUtil;

namespace {

std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }

std::string num(double v) { return ::core::Num::toString(v); }

struct Row {
    const char* header;
    int headerX;
};
constexpr Row kVip{"newtargs/header_vipshealth", 31};
constexpr Row kMoves{"newtargs/header_turnstaken", 24};
constexpr Row kTier{"newtargs/header_tier", 24};

}  // namespace

UINewTargetsInfo::UINewTargetsInfo() {
    setName("UINewTargetsInfo");
    Oper::evtAlways(this, GameFlowEvt::SHOW_TARGETS_INFO, ::core::Callback::method(this, &UINewTargetsInfo::show));
}

UINewTargetsInfo::~UINewTargetsInfo() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

int UINewTargetsInfo::get_currVIPsHealth() const { return FlowUtil::calcAllProtsAvgHPRemainingPct(); }
int UINewTargetsInfo::get_currTier() const {
    // Tiers are one below unit values: a highest value of 4 gives tier 3, while 0 would give -1
    // and falls back to 1.
    const int t = LiveData::highest_createdunit_value - 1;
    return t < 0 ? 1 : t;
}
int UINewTargetsInfo::get_currTurns() const { return LiveData::total_turns_taken; }
double UINewTargetsInfo::get_targ_vip_full() const { return FlowUtil::getVIPsHealth_fullStar(); }
double UINewTargetsInfo::get_targ_vip_half() const { return FlowUtil::getVIPsHealth_halfStar(); }
int UINewTargetsInfo::get_targ_turns_full() const { return FlowUtil::getMovesTaken_fullStar() + 1; }
int UINewTargetsInfo::get_targ_turns_half() const { return FlowUtil::getMovesTaken_halfStar(); }
int UINewTargetsInfo::get_targ_tier_full() const { return static_cast<int>(FlowUtil::getUnitsVal_fullStar()) - 1; }
// The half-star tier is one under the full one, held at 1 or above: a full-star value of 5 gives
// tiers 4, 3 and 2 for full, half and none, while 3 gives 2, 1 and 1.
int UINewTargetsInfo::get_targ_tier_half() const { return std::max(1, static_cast<int>(FlowUtil::getUnitsVal_fullStar()) - 2); }
int UINewTargetsInfo::get_targ_tier_none() const { return std::max(1, get_targ_tier_half() - 1); }

// Knows tiers 1 to 4 only; any other number yields an empty text.
std::string UINewTargetsInfo::tierText(int n) {
    switch (n) {
        case 1: return "[1\\";
        case 2: return "[2}";
        case 3: return "[3{";
        case 4: return "[4]";
        default: return "";
    }
}

void UINewTargetsInfo::build() {
    using P = TargetsRowParts;
    bg = std::make_shared<KvImage>(P::orBlank("misc/coverwh"));
    addChild(bg);
    UICover::spread(*bg);
    title = std::make_shared<KvImage>(P::orBlank("newtargs/title"), 160, 27);
    addChild(title);
    vip = P::row(*this, 120, "newtargs/bg_node");
    moves = P::row(*this, 258, "newtargs/bg_node");
    lineacts = P::row(*this, 400, "newtargs/bg_node");
    ind_tier = P::image(*lineacts, "newtargs/indicator", ind_x_full, -15);
    ind_turns = P::image(*moves, "newtargs/indicator", ind_x_full, -15);
    ind_vip = P::image(*vip, "newtargs/indicator", ind_x_full, -15);
    for (auto [row, look] : {std::pair{lineacts.get(), kTier}, std::pair{moves.get(), kMoves}, std::pair{vip.get(), kVip}}) {
        P::image(*row, look.header, look.headerX, -60);
        P::image(*row, "newtargs/now", 248, -69);
    }
    for (auto* row : {lineacts.get(), moves.get(), vip.get()}) P::image(*row, "newtargs/stars", 46, -12);
    const auto t = P::texts(*lineacts, "0");
    const auto m = P::texts(*moves, "0");
    const auto v = P::texts(*vip, "0%");
    tier_current = t.current, tier_full = t.full, tier_half = t.half, tier_none = t.none;
    turns_current = m.current, turns_full = m.full, turns_half = m.half, turns_none = m.none;
    vip_current = v.current, vip_full = v.full, vip_half = v.half, vip_none = v.none;
    built = true;
}

void UINewTargetsInfo::setTexts() {
    const double f = get_targ_vip_full();
    const double h = get_targ_vip_half();
    const int m = FlowUtil::getMovesTaken_fullStar();
    const int m2 = get_targ_turns_half();
    vip_current->setText(num(get_currVIPsHealth()) + "%");
    // The bands meet without overlap: with f 80 and h 50 the texts read 80%+, 50-79% and 1-49%.
    vip_full->setText(num(f) + "%+");
    vip_half->setText(num(h) + "-" + num(f - 1) + "%");
    GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
    vip_none->setText("1-" + num(h - 1) + "%");
    turns_current->setText(num(LiveData::total_turns_taken));
    // m is the last turn count that still earns the full star: with m 10 and m2 15 the texts read
    // _10, 11-15 and 16+.
    turns_full->setText("_" + num(m));
    turns_half->setText(num(m + 1) + "-" + num(m2));
    turns_none->setText(num(m2 + 1) + "+");
    tier_current->setText(tierText(get_currTier()));
    const int full = get_targ_tier_full();
    // 4 is the highest tier with a text, so it goes without the plus sign; tiers 1 to 3 get one,
    // meaning that tier or better.
    tier_full->setText(full > 3 ? "[4]" : tierText(full) + "+");
    tier_half->setText(tierText(get_targ_tier_half()));
    const int none = get_targ_tier_none();
    tier_none->setText(none == 1 ? tierText(1) : "_" + tierText(none));
    GRIDVALE_GCC_FALSE_ALARM_END
}

void UINewTargetsInfo::placeIndicators() {
    auto column = [this](int rating) { return rating == 2 ? ind_x_full : rating == 1 ? ind_x_half : ind_x_none; };
    const int health = get_currVIPsHealth();
    // Limits are tested from the best down, and reaching one counts: with limits 80 and 50, health
    // 80 lands on full, 79 on half and 49 on none.
    ind_vip->setX(column(health >= get_targ_vip_full() ? 2 : health >= get_targ_vip_half() ? 1 : 0));
    const int turns = LiveData::total_turns_taken;
    ind_turns->setX(column(turns <= FlowUtil::getMovesTaken_fullStar() ? 2 : turns <= get_targ_turns_half() ? 1 : 0));
    // Raw unit values are compared here, not tiers. With u 5, a best of 5 is full, 4 is half and 3
    // is none; taking one from both sides gives the tiers shown in the texts.
    const long long best = LiveData::highest_createdunit_value;
    const long long u = static_cast<long long>(FlowUtil::getUnitsVal_fullStar());
    ind_tier->setX(column(best >= u ? 2 : best >= u - 1 ? 1 : 0));
}

void UINewTargetsInfo::show() {
    if (built) refreshTextures();
    else build();
    selfPauseGameplay = TargetsRowParts::openModal();
    setTexts();
    placeIndicators();
    lineacts->setX(hide_x_r);
    moves->setX(hide_x_r);
    vip->setX(hide_x_r);
    // The title rests at x 160 and the rows at 0, so the same offset keeps it in line with them
    // while off to the side.
    title->setX(hide_x_r + 160);
    title->toX(160, 400, "easeOut");
    // Starts are staggered: health at 40 ms, turns at 80 and tiers at 120, so the last row settles
    // at about 520 ms.
    int delay = 40;
    for (auto* row : {vip.get(), moves.get(), lineacts.get()}) {
        platform::Timers::setTimeout(::core::Callback::bound(row, [row] { row->toX(0, 400, "easeOut"); }), delay);
        delay += 40;
    }
    setVisible(true);
    // Starting from 0 also holds off dismissal, which waits for bg_alpha, for about 300 ms.
    bg->setAlpha(0);
    bg->toAlpha(bg_alpha, 300, "easeOut");
    Oper::evtAlways(this, UICmdEvt::INPUT_TOUCH_ENDED, ::core::Callback::method(this, &UINewTargetsInfo::dismissEvent));
    Oper::evtAlways(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UINewTargetsInfo::dismissEvent));
}

void UINewTargetsInfo::dismissEvent(platform::Event*) { dismiss(); }

void UINewTargetsInfo::dismiss(platform::Touch*) {
    // The fade-in ends on exactly bg_alpha, so a finished fade compares equal.
    if (bg->alpha() != bg_alpha) return;
    // Removed at once so that further touches or back presses during the slide-out don't dismiss
    // again.
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_ENDED, ::core::Callback::method(this, &UINewTargetsInfo::dismissEvent));
    Oper::evtRemove(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UINewTargetsInfo::dismissEvent));
    TargetsRowParts::closeModal(selfPauseGameplay);
    title->toX(hide_x_l + 160, 140, "easeOut");
    lineacts->toX(hide_x_l, 150, "easeOut");
    moves->toX(hide_x_l, 160, "easeOut");
    vip->toX(hide_x_l, 170, "easeOut");
    // Hiding waits for the end of the fade; doing it here would cut off the slides out.
    bg->toAlpha(0, 160, "easeInLess", ::core::Callback::method(this, &UINewTargetsInfo::dismissed));
}

void UINewTargetsInfo::dismissed() { setVisible(false); }

void UINewTargetsInfo::refreshTextures() {
    using P = TargetsRowParts;
    // A failed lookup keeps the texture already set.
    if (auto t = ui("newtargs/title")) title->setTexture(t);
    if (auto t = ui("misc/coverwh")) bg->setTexture(t);
    // The names stand in the order in which build creates the images of a row.
    for (auto [row, look] : {std::pair{vip.get(), kVip}, std::pair{moves.get(), kMoves}, std::pair{lineacts.get(), kTier}})
        P::refresh(*row, {"newtargs/bg_node", "newtargs/indicator", look.header, "newtargs/now", "newtargs/stars"});
    P::refresh({tier_current, tier_full, tier_half, tier_none});
    P::refresh({turns_current, turns_full, turns_half, turns_none});
    P::refresh({vip_current, vip_full, vip_half, vip_none});
}

}  // namespace gridvale::uui::midgame
