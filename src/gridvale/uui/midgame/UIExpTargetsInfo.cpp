#include "gridvale/uui/midgame/UIExpTargetsInfo.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/uui/midgame/UICover.h"
#include "gridvale/util/FlowUtil.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::GameFlowEvt;
using events::UICmdEvt;
using kv::ol::vor::kelvar::display::KvImage;
using util::FlowUtil;

namespace {

std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }

// KvImage refuses a null texture: a missing frame draws an empty pixel.
std::shared_ptr<platform::Texture> orBlank(const std::string& name) {
    auto t = ui(name);
    return t ? t : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(1, 1, 0x00000000));
}

std::string num(int v) { return ::core::Num::toString(v); }

constexpr const char* kHeaderVip = "exp/targs/header_vipshealth";
constexpr const char* kHeaderPerfClears = "exp/targs/header_moves";
constexpr const char* kHeaderTurns = "exp/targs/header_turnstaken";

}  // namespace

UIExpTargetsInfo::UIExpTargetsInfo() {
    setName("UIExpTargetsInfo");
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
int UIExpTargetsInfo::get_targ_turns_full() const { return FlowUtil::getMovesTaken_fullStar() + 1; }
int UIExpTargetsInfo::get_targ_turns_half() const { return FlowUtil::getMovesTaken_halfStar() + 1; }
int UIExpTargetsInfo::get_targ_perfectclears_full() const {
    return static_cast<int>(FlowUtil::getPerfectClears_fullStar());
}
int UIExpTargetsInfo::get_targ_perfectclears_none() const {
    return static_cast<int>(FlowUtil::getPerfectClears_noStar());
}
int UIExpTargetsInfo::get_targ_perfectclears_half() const {
    const int full = get_targ_perfectclears_full();
    const int none = get_targ_perfectclears_none();
    return full == none + 1 ? none : full - 1;
}
int UIExpTargetsInfo::get_targ_vip_full() const { return static_cast<int>(FlowUtil::getVIPsHealth_fullStar()); }
int UIExpTargetsInfo::get_targ_vip_half() const { return static_cast<int>(FlowUtil::getVIPsHealth_halfStar()); }

void UIExpTargetsInfo::build() {
    bg = std::make_shared<KvImage>(orBlank("misc/coverwh"));
    addChild(bg);
    UICover::spread(*bg);
    title = std::make_shared<KvImage>(orBlank("exp/targs/title"), 160, 27);
    addChild(title);
    auto makeRow = [this](int y) {
        auto row = std::make_shared<Row>(0, y);
        addChild(row);
        auto band = std::make_shared<KvImage>(orBlank("exp/targs/bg_node"), 160, 0);
        row->addChild(band);
        band->setWidth(384);
        return row;
    };
    vip = makeRow(120);
    perfClears = makeRow(260);
    turns = makeRow(400);
    auto image = [](Row& row, const std::string& frame, double x, double y) {
        auto img = std::make_shared<platform::Image>(ui(frame));
        row.addChild(img);
        img->setX(x);
        img->setY(y);
        return img;
    };
    ind_turns = image(*turns, "exp/targs/indicator", ind_x_full, -15);
    ind_perfClears = image(*perfClears, "exp/targs/indicator", ind_x_full, -15);
    ind_vip = image(*vip, "exp/targs/indicator", ind_x_full, -15);
    image(*turns, kHeaderTurns, 24, -60);
    image(*turns, "exp/targs/now", 248, -69);
    image(*perfClears, kHeaderPerfClears, 24, -60);
    image(*perfClears, "exp/targs/now", 248, -69);
    image(*vip, kHeaderVip, 31, -60);
    image(*vip, "exp/targs/now", 248, -69);
    for (Row* row : {turns.get(), perfClears.get(), vip.get()}) image(*row, "exp/targs/stars", 46, -12);
    auto text = [](Row& row, int x, int y, const std::string& initial) {
        auto t = std::make_shared<Text>(x, y);
        t->setText(initial);
        row.addChild(t);
        return t;
    };
    turns_current = text(*turns, 196, -54, "0");
    perfClears_current = text(*perfClears, 196, -54, "0");
    vip_current = text(*vip, 196, -54, "0%");
    for (Text* t : {turns_current.get(), perfClears_current.get(), vip_current.get()}) t->format().color = 0xFFFD5C;
    turns_full = text(*turns, 194, 20, "0");
    turns_half = text(*turns, 94, 20, "0");
    turns_none = text(*turns, -4, 20, "0");
    perfClears_full = text(*perfClears, 194, 20, "0");
    perfClears_half = text(*perfClears, 94, 20, "0");
    perfClears_none = text(*perfClears, -4, 20, "0");
    vip_full = text(*vip, 194, 20, "0");
    vip_half = text(*vip, 94, 20, "0");
    vip_none = text(*vip, -4, 20, "0");
    built = true;
}

void UIExpTargetsInfo::refreshTextures() {
    if (auto t = ui("exp/targs/title")) title->setTexture(t);
    if (auto t = ui("misc/coverwh")) bg->setTexture(t);
    const std::pair<Row*, const char*> rows[] = {{vip.get(), kHeaderVip},
                                                 {perfClears.get(), kHeaderPerfClears},
                                                 {turns.get(), kHeaderTurns}};
    for (auto [row, header] : rows) {
        const char* frames[] = {"exp/targs/bg_node", "exp/targs/indicator", header, "exp/targs/now", "exp/targs/stars"};
        for (int i = 0; i < 5; ++i)
            if (auto* img = dynamic_cast<platform::Image*>(row->getChildAt(i)))
                if (auto t = ui(frames[i])) img->setTexture(t);
    }
    for (const auto& t : {turns_current, turns_none, turns_half, turns_full, perfClears_current, perfClears_none,
                          perfClears_half, perfClears_full, vip_current, vip_none, vip_half, vip_full})
        t->update();
}

void UIExpTargetsInfo::setTexts() {
    const int turnsFull = get_targ_turns_full();
    const int turnsHalf = get_targ_turns_half();
    turns_current->setText(num(get_currTurns()));
    turns_full->setText("_" + num(turnsFull - 1));
    turns_half->setText(num(turnsFull) + "-" + num(turnsHalf - 1));
    turns_none->setText(num(turnsHalf) + "+");

    const int pcFull = get_targ_perfectclears_full();
    const int pcNone = get_targ_perfectclears_none();
    const int pcHalf = get_targ_perfectclears_half();
    perfClears_current->setText(num(get_currPerfectClears()));
    perfClears_full->setText(num(pcFull) + "+");
    perfClears_half->setText(pcHalf == pcNone || pcHalf == pcNone + 1 ? num(pcHalf)
                                                                     : num(pcNone + 1) + "-" + num(pcHalf));
    perfClears_none->setText(pcNone == 0 ? "0" : "0-" + num(pcNone));

    const int vipFull = get_targ_vip_full();
    const int vipHalf = get_targ_vip_half();
    vip_current->setText(num(get_currVIPsHealth()) + "%");
    vip_full->setText(num(vipFull) + "%+");
    vip_half->setText(num(vipHalf) + "-" + num(vipFull - 1) + "%");
    vip_none->setText("1-" + num(vipHalf - 1) + "%");
}

void UIExpTargetsInfo::placeIndicators() {
    const int t = get_currTurns();
    ind_turns->setX(t < get_targ_turns_full() ? ind_x_full : t < get_targ_turns_half() ? ind_x_half : ind_x_none);
    const int p = get_currPerfectClears();
    ind_perfClears->setX(p > get_targ_perfectclears_none() ? (p >= get_targ_perfectclears_full() ? ind_x_full : ind_x_half)
                                                           : ind_x_none);
    const int h = get_currVIPsHealth();
    ind_vip->setX(h >= get_targ_vip_full() ? ind_x_full : h >= get_targ_vip_half() ? ind_x_half : ind_x_none);
}

void UIExpTargetsInfo::show() {
    if (built) refreshTextures();
    else build();
    selfPauseGameplay = !platform::Starling::gameIsPaused();
    if (selfPauseGameplay) {
        Oper::dis(UICmdEvt::DISALLOW_PLACEMENT);
        platform::Starling::pauseGame();
    }
    setTexts();
    placeIndicators();
    for (Row* row : {vip.get(), perfClears.get(), turns.get()}) row->setX(hide_x_r);
    title->setX(hide_x_r + 160);
    title->toX(160, 400, "easeOut");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIExpTargetsInfo::slideVip), 40);
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIExpTargetsInfo::slidePerfClears), 80);
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIExpTargetsInfo::slideTurns), 120);
    setVisible(true);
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
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_ENDED, ::core::Callback::method(this, &UIExpTargetsInfo::dismissEvent));
    Oper::evtRemove(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIExpTargetsInfo::dismissEvent));
    if (selfPauseGameplay) {
        platform::Starling::unpauseGame();
        Oper::dis(UICmdEvt::REALLOW_PLACEMENT);
        Oper::dis(UICmdEvt::BUMPING_CHECK);
    }
    title->toX(hide_x_l + 160, 140, "easeOut");
    turns->toX(hide_x_l, 150, "easeOut");
    perfClears->toX(hide_x_l, 160, "easeOut");
    vip->toX(hide_x_l, 170, "easeOut");
    bg->toAlpha(0, 160, "easeInLess", ::core::Callback::method(this, &UIExpTargetsInfo::dismissed));
}

void UIExpTargetsInfo::dismissed() { setVisible(false); }

}  // namespace gridvale::uui::midgame
