#include "gridvale/uui/midgame/UINewTargetsInfo.h"

#include <algorithm>

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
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

// KvImage refuses a null texture: a missing frame draws an empty pixel.
std::shared_ptr<platform::Texture> orBlank(const std::string& name) {
    auto t = ui(name);
    return t ? t : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(1, 1, 0x00000000));
}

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
    const int t = LiveData::highest_createdunit_value - 1;
    return t < 0 ? 1 : t;
}
int UINewTargetsInfo::get_currTurns() const { return LiveData::total_turns_taken; }
double UINewTargetsInfo::get_targ_vip_full() const { return FlowUtil::getVIPsHealth_fullStar(); }
double UINewTargetsInfo::get_targ_vip_half() const { return FlowUtil::getVIPsHealth_halfStar(); }
int UINewTargetsInfo::get_targ_turns_full() const { return FlowUtil::getMovesTaken_fullStar() + 1; }
int UINewTargetsInfo::get_targ_turns_half() const { return FlowUtil::getMovesTaken_halfStar(); }
int UINewTargetsInfo::get_targ_tier_full() const { return static_cast<int>(FlowUtil::getUnitsVal_fullStar()) - 1; }
int UINewTargetsInfo::get_targ_tier_half() const { return std::max(1, static_cast<int>(FlowUtil::getUnitsVal_fullStar()) - 2); }
int UINewTargetsInfo::get_targ_tier_none() const { return std::max(1, get_targ_tier_half() - 1); }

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
    bg = std::make_shared<KvImage>(orBlank("misc/coverwh"));
    addChild(bg);
    UICover::spread(*bg);
    title = std::make_shared<KvImage>(orBlank("newtargs/title"), 160, 27);
    addChild(title);
    auto makeRow = [this](int y) {
        auto row = std::make_shared<KvDisplayObjContainer>(0, y);
        addChild(row);
        auto band = std::make_shared<KvImage>(orBlank("newtargs/bg_node"), 160, 0);
        row->addChild(band);
        band->setWidth(384);
        return row;
    };
    vip = makeRow(120);
    moves = makeRow(258);
    lineacts = makeRow(400);
    auto indicator = [this](KvDisplayObjContainer& row) {
        auto image = std::make_shared<platform::Image>(ui("newtargs/indicator"));
        row.addChild(image);
        image->setX(ind_x_full);
        image->setY(-15);
        return image;
    };
    ind_tier = indicator(*lineacts);
    ind_turns = indicator(*moves);
    ind_vip = indicator(*vip);
    auto image = [](KvDisplayObjContainer& row, const std::string& frame, double x, double y) {
        auto img = std::make_shared<platform::Image>(ui(frame));
        row.addChild(img);
        img->setX(x);
        img->setY(y);
    };
    for (auto [row, spec] : {std::pair{lineacts.get(), kTier}, std::pair{moves.get(), kMoves}, std::pair{vip.get(), kVip}}) {
        image(*row, spec.header, spec.headerX, -60);
        image(*row, "newtargs/now", 248, -69);
    }
    for (auto* row : {lineacts.get(), moves.get(), vip.get()}) image(*row, "newtargs/stars", 46, -12);
    auto text = [](KvDisplayObjContainer& row, int x, int y, const std::string& initial) {
        auto t = std::make_shared<fonts::FntLineActIn>(x, y);
        t->setText(initial);
        row.addChild(t);
        return t;
    };
    tier_current = text(*lineacts, 196, -54, "0");
    turns_current = text(*moves, 196, -54, "0");
    vip_current = text(*vip, 196, -54, "0%");
    for (auto* t : {tier_current.get(), turns_current.get(), vip_current.get()}) t->format().color = 0xFFFD5C;
    tier_full = text(*lineacts, 194, 20, "0");
    tier_half = text(*lineacts, 94, 20, "0");
    tier_none = text(*lineacts, -4, 20, "0");
    turns_full = text(*moves, 194, 20, "0");
    turns_half = text(*moves, 94, 20, "0");
    turns_none = text(*moves, -4, 20, "0");
    vip_full = text(*vip, 194, 20, "0");
    vip_half = text(*vip, 94, 20, "0");
    vip_none = text(*vip, -4, 20, "0");
    built = true;
}

void UINewTargetsInfo::setTexts() {
    const double f = get_targ_vip_full();
    const double h = get_targ_vip_half();
    const int m = FlowUtil::getMovesTaken_fullStar();
    const int m2 = get_targ_turns_half();
    vip_current->setText(num(get_currVIPsHealth()) + "%");
    vip_full->setText(num(f) + "%+");
    vip_half->setText(num(h) + "-" + num(f - 1) + "%");
    vip_none->setText("1-" + num(h - 1) + "%");
    turns_current->setText(num(LiveData::total_turns_taken));
    turns_full->setText("_" + num(m));
    turns_half->setText(num(m + 1) + "-" + num(m2));
    turns_none->setText(num(m2 + 1) + "+");
    tier_current->setText(tierText(get_currTier()));
    const int full = get_targ_tier_full();
    tier_full->setText(full > 3 ? "[4]" : tierText(full) + "+");
    tier_half->setText(tierText(get_targ_tier_half()));
    const int none = get_targ_tier_none();
    tier_none->setText(none == 1 ? tierText(1) : "_" + tierText(none));
}

void UINewTargetsInfo::placeIndicators() {
    auto column = [this](int rating) { return rating == 2 ? ind_x_full : rating == 1 ? ind_x_half : ind_x_none; };
    const int health = get_currVIPsHealth();
    ind_vip->setX(column(health >= get_targ_vip_full() ? 2 : health >= get_targ_vip_half() ? 1 : 0));
    const int turns = LiveData::total_turns_taken;
    ind_turns->setX(column(turns <= FlowUtil::getMovesTaken_fullStar() ? 2 : turns <= get_targ_turns_half() ? 1 : 0));
    const long long best = LiveData::highest_createdunit_value;
    const long long u = static_cast<long long>(FlowUtil::getUnitsVal_fullStar());
    ind_tier->setX(column(best >= u ? 2 : best >= u - 1 ? 1 : 0));
}

void UINewTargetsInfo::show() {
    if (built) refreshTextures();
    else build();
    selfPauseGameplay = !platform::Starling::gameIsPaused();
    if (selfPauseGameplay) {
        Oper::dis(UICmdEvt::DISALLOW_PLACEMENT);
        platform::Starling::pauseGame();
    }
    setTexts();
    placeIndicators();
    lineacts->setX(hide_x_r);
    moves->setX(hide_x_r);
    vip->setX(hide_x_r);
    title->setX(hide_x_r + 160);
    title->toX(160, 400, "easeOut");
    int delay = 40;
    for (auto* row : {vip.get(), moves.get(), lineacts.get()}) {
        platform::Timers::setTimeout(::core::Callback::bound(row, [row] { row->toX(0, 400, "easeOut"); }), delay);
        delay += 40;
    }
    setVisible(true);
    bg->setAlpha(0);
    bg->toAlpha(bg_alpha, 300, "easeOut");
    Oper::evtAlways(this, UICmdEvt::INPUT_TOUCH_ENDED, ::core::Callback::method(this, &UINewTargetsInfo::dismissEvent));
    Oper::evtAlways(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UINewTargetsInfo::dismissEvent));
}

void UINewTargetsInfo::dismissEvent(platform::Event*) { dismiss(); }

void UINewTargetsInfo::dismiss(platform::Touch*) {
    // The fade-in ends on exactly bg_alpha, so a finished fade compares equal.
    if (bg->alpha() != bg_alpha) return;
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_ENDED, ::core::Callback::method(this, &UINewTargetsInfo::dismissEvent));
    Oper::evtRemove(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UINewTargetsInfo::dismissEvent));
    if (selfPauseGameplay) {
        platform::Starling::unpauseGame();
        Oper::dis(UICmdEvt::REALLOW_PLACEMENT);
        Oper::dis(UICmdEvt::BUMPING_CHECK);
    }
    title->toX(hide_x_l + 160, 140, "easeOut");
    lineacts->toX(hide_x_l, 150, "easeOut");
    moves->toX(hide_x_l, 160, "easeOut");
    vip->toX(hide_x_l, 170, "easeOut");
    bg->toAlpha(0, 160, "easeInLess", ::core::Callback::method(this, &UINewTargetsInfo::dismissed));
}

void UINewTargetsInfo::dismissed() { setVisible(false); }

void UINewTargetsInfo::refreshTextures() {
    if (auto t = ui("newtargs/title")) title->setTexture(t);
    if (auto t = ui("misc/coverwh")) bg->setTexture(t);
    for (auto [row, spec] : {std::pair{vip.get(), kVip}, std::pair{moves.get(), kMoves}, std::pair{lineacts.get(), kTier}}) {
        const char* frames[] = {"newtargs/bg_node", "newtargs/indicator", spec.header, "newtargs/now", "newtargs/stars"};
        for (int i = 0; i < 5; ++i)
            if (auto* img = dynamic_cast<platform::Image*>(row->getChildAt(i)))
                if (auto t = ui(frames[i])) img->setTexture(t);
    }
    for (const auto& t : {tier_current, tier_none, tier_half, tier_full, turns_current, turns_none, turns_half, turns_full,
                    vip_current, vip_none, vip_half, vip_full})
        t->update();
}

}  // namespace gridvale::uui::midgame
