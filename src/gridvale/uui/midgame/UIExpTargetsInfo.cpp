/*
 * Shows how the current values of three measures compare with the ranges that earn stars. The show
 * event leads to `show`, which builds the tree once or refreshes its textures, then fills the
 * texts, places the markers and starts the slides. Texts and markers read the same getters, so
 * both work from the same thresholds. `dismiss` takes back the input listeners and the pause that
 * `show` set up, then animates the panel out until `dismissed` hides it. `selfPauseGameplay`
 * carries the result of `openModal` from one to the other.
 */
#include "gridvale/uui/midgame/UIExpTargetsInfo.h"

#include "Oper.h"
#include "core/CompilerAlarms.h"
#include "core/Num.h"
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
#include "platform/events/Event.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::GameFlowEvt;
using events::UICmdEvt;
using kv::ol::vor::kelvar::display::KvImage;
using util::FlowUtil;

namespace {

std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }

std::string num(int v) { return ::core::Num::toString(v); }

constexpr const char* kHeaderVip = "exp/targs/header_vipshealth";
constexpr const char* kHeaderPerfClears = "exp/targs/header_moves";
constexpr const char* kHeaderTurns = "exp/targs/header_turnstaken";

}  // namespace

UIExpTargetsInfo::UIExpTargetsInfo() {
    setName("UIExpTargetsInfo");
    // The one registration that lasts for the object's lifetime; the input listeners are held only
    // while the panel is open.
    Oper::evtAlways(this, GameFlowEvt::SHOW_EXP_TARGETS_INFO, ::core::Callback::method(this, &UIExpTargetsInfo::show));
}

UIExpTargetsInfo::~UIExpTargetsInfo() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

int UIExpTargetsInfo::get_currTurns() const { return LiveData::total_turns_taken; }
int UIExpTargetsInfo::get_currPerfectClears() const { return LiveData::currPerfectClears; }
int UIExpTargetsInfo::get_currVIPsHealth() const { return FlowUtil::calcAllProtsAvgHPRemainingPct(); }
int UIExpTargetsInfo::get_currLineActs() const { return LiveData::num_lineActsIssued; }
int UIExpTargetsInfo::get_currMoves() const { return LiveData::move_usesindex + LiveData::scare_usesindex; }
// The threshold is the last count that still earns the star, so one more is the first that does
// not: a limit of 5 gives 6.
int UIExpTargetsInfo::get_targ_turns_full() const { return FlowUtil::getMovesTaken_fullStar() + 1; }
int UIExpTargetsInfo::get_targ_turns_half() const { return FlowUtil::getMovesTaken_halfStar() + 1; }
int UIExpTargetsInfo::get_targ_perfectclears_full() const {
    return static_cast<int>(FlowUtil::getPerfectClears_fullStar());
}
int UIExpTargetsInfo::get_targ_perfectclears_none() const {
    return static_cast<int>(FlowUtil::getPerfectClears_noStar());
}
int UIExpTargetsInfo::get_targ_perfectclears_half() const {
    // Top of the half-star band. With full at 5 and none up to 2 it is 4; with full at 3 no count
    // lies between, and the none limit 2 is returned.
    const int full = get_targ_perfectclears_full();
    const int none = get_targ_perfectclears_none();
    return full == none + 1 ? none : full - 1;
}
int UIExpTargetsInfo::get_targ_vip_full() const { return static_cast<int>(FlowUtil::getVIPsHealth_fullStar()); }
int UIExpTargetsInfo::get_targ_vip_half() const { return static_cast<int>(FlowUtil::getVIPsHealth_halfStar()); }

void UIExpTargetsInfo::build() {
    using P = TargetsRowParts;
    bg = std::make_shared<KvImage>(P::orBlank("misc/coverwh"));
    addChild(bg);
    UICover::spread(*bg);
    title = std::make_shared<KvImage>(P::orBlank("exp/targs/title"), 160, 27);
    addChild(title);
    // Creation order matters within a row: band, marker, header, "now", stars, then texts.
    // `refreshTextures` lists its frames in that same order, and a swap here would put a header's
    // picture on the marker.
    vip = P::row(*this, 120, "exp/targs/bg_node");
    perfClears = P::row(*this, 260, "exp/targs/bg_node");
    turns = P::row(*this, 400, "exp/targs/bg_node");
    ind_turns = P::image(*turns, "exp/targs/indicator", ind_x_full, -15);
    ind_perfClears = P::image(*perfClears, "exp/targs/indicator", ind_x_full, -15);
    ind_vip = P::image(*vip, "exp/targs/indicator", ind_x_full, -15);
    P::image(*turns, kHeaderTurns, 24, -60);
    P::image(*turns, "exp/targs/now", 248, -69);
    P::image(*perfClears, kHeaderPerfClears, 24, -60);
    P::image(*perfClears, "exp/targs/now", 248, -69);
    P::image(*vip, kHeaderVip, 31, -60);
    P::image(*vip, "exp/targs/now", 248, -69);
    for (Row* row : {turns.get(), perfClears.get(), vip.get()}) P::image(*row, "exp/targs/stars", 46, -12);
    const auto t = P::texts(*turns, "0");
    const auto p = P::texts(*perfClears, "0");
    const auto v = P::texts(*vip, "0%");
    turns_current = t.current, turns_full = t.full, turns_half = t.half, turns_none = t.none;
    perfClears_current = p.current, perfClears_full = p.full, perfClears_half = p.half, perfClears_none = p.none;
    vip_current = v.current, vip_full = v.full, vip_half = v.half, vip_none = v.none;
    built = true;
}

void UIExpTargetsInfo::refreshTextures() {
    using P = TargetsRowParts;
    if (auto t = ui("exp/targs/title")) title->setTexture(t);
    if (auto t = ui("misc/coverwh")) bg->setTexture(t);
    const std::pair<Row*, const char*> rows[] = {{vip.get(), kHeaderVip},
                                                 {perfClears.get(), kHeaderPerfClears},
                                                 {turns.get(), kHeaderTurns}};
    for (auto [row, header] : rows)
        P::refresh(*row, {"exp/targs/bg_node", "exp/targs/indicator", header, "exp/targs/now", "exp/targs/stars"});
    P::refresh({turns_current, turns_full, turns_half, turns_none});
    P::refresh({perfClears_current, perfClears_full, perfClears_half, perfClears_none});
    P::refresh({vip_current, vip_full, vip_half, vip_none});
}

void UIExpTargetsInfo::setTexts() {
    // With full up to 5 turns and half up to 8, the getters give 6 and 9, and the three range
    // fields read "_5", "6-8" and "9+".
    const int turnsFull = get_targ_turns_full();
    const int turnsHalf = get_targ_turns_half();
    turns_current->setText(num(get_currTurns()));
    GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
    turns_full->setText("_" + num(turnsFull - 1));
    GRIDVALE_GCC_FALSE_ALARM_END
    turns_half->setText(num(turnsFull) + "-" + num(turnsHalf - 1));
    turns_none->setText(num(turnsHalf) + "+");

    const int pcFull = get_targ_perfectclears_full();
    const int pcNone = get_targ_perfectclears_none();
    const int pcHalf = get_targ_perfectclears_half();
    perfClears_current->setText(num(get_currPerfectClears()));
    perfClears_full->setText(num(pcFull) + "+");
    // A single-count band prints as one number: none 2 and full 4 give "3", while full 5 gives
    // "3-4".
    perfClears_half->setText(pcHalf == pcNone || pcHalf == pcNone + 1 ? num(pcHalf)
                                                                     : num(pcNone + 1) + "-" + num(pcHalf));
    // Avoids printing "0-0" when zero is the one count that earns nothing.
    perfClears_none->setText(pcNone == 0 ? "0" : "0-" + num(pcNone));

    // The bands meet without overlap: full from 80 and half from 50 print "80%+", "50-79%" and
    // "1-49%".
    const int vipFull = get_targ_vip_full();
    const int vipHalf = get_targ_vip_half();
    vip_current->setText(num(get_currVIPsHealth()) + "%");
    vip_full->setText(num(vipFull) + "%+");
    vip_half->setText(num(vipHalf) + "-" + num(vipFull - 1) + "%");
    vip_none->setText("1-" + num(vipHalf - 1) + "%");
}

void UIExpTargetsInfo::placeIndicators() {
    const int t = get_currTurns();
    // Fewer turns are better, so this compares with "less than": with bounds 6 and 9, 5 turns put
    // the marker at 208, 6 at 108 and 9 at 8.
    ind_turns->setX(t < get_targ_turns_full() ? ind_x_full : t < get_targ_turns_half() ? ind_x_half : ind_x_none);
    const int p = get_currPerfectClears();
    // Tested against the none limit first: with none 2 and full 5, a count of 2 lands at 8, 4 at
    // 108 and 5 at 208.
    ind_perfClears->setX(p > get_targ_perfectclears_none() ? (p >= get_targ_perfectclears_full() ? ind_x_full : ind_x_half)
                                                           : ind_x_none);
    const int h = get_currVIPsHealth();
    ind_vip->setX(h >= get_targ_vip_full() ? ind_x_full : h >= get_targ_vip_half() ? ind_x_half : ind_x_none);
}

void UIExpTargetsInfo::show() {
    if (built) refreshTextures();
    else build();
    // Kept for `dismiss`, which must resume the game only if this call paused it.
    selfPauseGameplay = TargetsRowParts::openModal();
    setTexts();
    placeIndicators();
    // Parked off to the right before the panel turns visible, so no row flashes at its resting
    // place.
    for (Row* row : {vip.get(), perfClears.get(), turns.get()}) row->setX(hide_x_r);
    // Rows rest at x 0 but the title at 160, hence the added 160 here and in `dismiss`.
    title->setX(hide_x_r + 160);
    title->toX(160, 400, "easeOut");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIExpTargetsInfo::slideVip), 40);
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIExpTargetsInfo::slidePerfClears), 80);
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIExpTargetsInfo::slideTurns), 120);
    setVisible(true);
    // Starting at 0 also shuts `dismiss` out until the fade-in ends, so the touch that opened the
    // panel can't close it.
    bg->setAlpha(0);
    bg->toAlpha(bg_alpha, 300, "easeOut");
    Oper::evtAlways(this, UICmdEvt::INPUT_TOUCH_ENDED, ::core::Callback::method(this, &UIExpTargetsInfo::dismissEvent));
    Oper::evtAlways(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIExpTargetsInfo::dismissEvent));
}

void UIExpTargetsInfo::slideVip() { vip->toX(0, 400, "easeOut"); }
void UIExpTargetsInfo::slidePerfClears() { perfClears->toX(0, 400, "easeOut"); }
void UIExpTargetsInfo::slideTurns() { turns->toX(0, 400, "easeOut"); }

void UIExpTargetsInfo::dismissEvent(platform::Event*) { dismiss(); }

void UIExpTargetsInfo::dismiss() {
    // The fade-in ends on exactly bg_alpha, so only a finished fade compares equal.
    if (!bg || bg->alpha() != bg_alpha) return;
    // Removed before the fade-out, so a second tap while alpha still equals `bg_alpha` cannot
    // resume the game twice.
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_ENDED, ::core::Callback::method(this, &UIExpTargetsInfo::dismissEvent));
    Oper::evtRemove(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIExpTargetsInfo::dismissEvent));
    TargetsRowParts::closeModal(selfPauseGameplay);
    title->toX(hide_x_l + 160, 140, "easeOut");
    turns->toX(hide_x_l, 150, "easeOut");
    perfClears->toX(hide_x_l, 160, "easeOut");
    vip->toX(hide_x_l, 170, "easeOut");
    // Visibility goes last, by callback; hiding at once would cut the animations off.
    bg->toAlpha(0, 160, "easeInLess", ::core::Callback::method(this, &UIExpTargetsInfo::dismissed));
}

void UIExpTargetsInfo::dismissed() { setVisible(false); }

}  // namespace gridvale::uui::midgame
