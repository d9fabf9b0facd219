#include "gridvale/uui/tutorial/TutorialCover.h"

#include <algorithm>
#include <stdexcept>

#include "GridVale.h"
#include "Oper.h"
#include "Q.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/TutUncoverTypes.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/uui/tutorial/TutFaderItem.h"
#include "gridvale/uui/tutorial/TutFrames.h"
#include "gridvale/uui/tutorial/TutTapIndicator.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/render/FragmentFilter.h"
#include "platform/render/Painter.h"

namespace gridvale::uui::tutorial {

using ::core::Callback;
using consts::VUNDERTHEHOOD;
using events::UICmdEvt;
using util::GameUtil;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;

namespace {

// The faders' shapes drawn as one union: each child at full strength, the
// sheet's own alpha (set by the veil before each draw) for all of them. It
// is filtered, so the union is made offscreen and laid down once.
class FaderSheet : public platform::DisplayObjectContainer {
public:
    double strongest() const {
        double a = 0;
        for (int i = 0; i < numChildren(); ++i) {
            const platform::DisplayObject* c = getChildAt(i);
            if (c->visible()) a = std::max(a, c->alpha());
        }
        return a;
    }
    void render(platform::Painter& painter) override {
        for (int i = 0; i < numChildren(); ++i) {
            platform::DisplayObject& c = *getChildAt(i);
            if (!c.visible() || c.alpha() <= 0) continue;
            painter.pushState();
            painter.state().alpha /= c.alpha();
            painter.renderObject(c);
            painter.popState();
        }
    }
};

// The veil's container: before it draws, its fader sheet takes the alpha of
// its most opaque fader.
class VeilSheet : public KvDisplayObjContainer {
public:
    std::weak_ptr<FaderSheet> faders;
    void render(platform::Painter& painter) override {
        if (auto sheet = faders.lock()) sheet->setAlpha(sheet->strongest());
        KvDisplayObjContainer::render(painter);
    }
};

// The first element of an event's argument list, when there is one.
bool firstArg(platform::Event* event, ::core::Value& first) {
    const ::core::ListPtr& args = event ? event->data().asList() : nullptr;
    if (!args || args->empty()) return false;
    first = (*args)[0];
    return true;
}

bool flagOf(platform::Event* event, bool fallback) {
    ::core::Value first;
    return firstArg(event, first) ? (first.isBool() && first.asBool()) : fallback;
}

int field(const ::core::Record& entry, const char* name) { return ::core::Num::toInt(entry.get(name).asFloat()); }

bool presentNotNull(const ::core::Record& entry, const char* name) {
    const ::core::Value* v = entry.find(name);
    return v && !v->isNull();
}

struct Handler {
    const char* type;
    void (TutorialCover::*handler)(platform::Event*);
};

const Handler kHandlers[] = {
    {UICmdEvt::TUTCOVER_SHOW, &TutorialCover::showEvent},
    {UICmdEvt::TUTCOVER_HIDE, &TutorialCover::hideEvent},
    {UICmdEvt::TUTCOVER_HIDEANDREMOVE, &TutorialCover::hideEvent},
    {UICmdEvt::TUTCOVER_UNCOVERERS, &TutorialCover::setUncoverersEvent},
    {UICmdEvt::TUTCOVER_RESET_TOBLACK_IMMEDIATE, &TutorialCover::resetToBlackEvent},
    {UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE, &TutorialCover::resetToBlackEvent},
    {UICmdEvt::TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE, nullptr},
};

}  // namespace

TutorialCover::~TutorialCover() { endLife(); }

int TutorialCover::get_stockBtnExtraX() const { return GridVale::specificVersion == 22 ? 17 : 0; }
int TutorialCover::get_menuAreaExtraY() const {
    return GridVale::specificVersion == 21 || GridVale::specificVersion == 22 ? 24 : 0;
}
int TutorialCover::get_bottomHuggerExtraY() const {
    switch (GridVale::specificVersion) {
        case 21: return 43;
        case 22: return 31;
        case 23: return 10;
        default: return 0;
    }
}
int TutorialCover::get_expTutExtraY() const {
    return GridVale::specificVersion == 21 || GridVale::specificVersion == 22 ? 16 : 0;
}

void TutorialCover::init() {
    Oper::tr("TutorialCover.init() - CALLED");
    destroyed = false;
    setTouchable(false);
    uncover_types.assign(data::TutUncoverTypes::all.begin(), data::TutUncoverTypes::all.end());
    setupListeners();
    construct();
    resetDraw();
}

void TutorialCover::setupListeners() {
    for (const Handler& h : kHandlers) {
        Callback cb = h.handler ? Callback::method(this, h.handler)
                                : Callback::method(this, &TutorialCover::resetToTranspViaBlack);
        Oper::evtAlways(this, h.type, cb);
    }
}

void TutorialCover::killListeners() {
    for (const Handler& h : kHandlers) {
        Callback cb = h.handler ? Callback::method(this, h.handler)
                                : Callback::method(this, &TutorialCover::resetToTranspViaBlack);
        Oper::evtRemove(this, h.type, cb);
    }
}

void TutorialCover::construct() {
    auto veil = std::make_shared<VeilSheet>();
    veil->setFilter(std::make_shared<platform::FragmentFilter>());
    cover = veil;
    addChild(cover);
    tex = std::make_shared<platform::RenderTexture>(384, 568, 1.0);
    coverBg = std::make_shared<platform::Image>(tex);
    cover->addChild(coverBg);
    auto sheet = std::make_shared<FaderSheet>();
    sheet->setFilter(std::make_shared<platform::FragmentFilter>());
    sheet->setTouchable(false);
    veil->faders = sheet;
    faderSheet = sheet;
    cover->addChild(faderSheet);
    coverBase = std::make_shared<platform::Image>(TutFrames::ui("misc/cover"));
    coverBase->setPivotX(0);
    coverBase->setPivotY(0);
    coverBase->setScale(16);
    cover->setX(VUNDERTHEHOOD::covers_offset_x);
    cover->setY(VUNDERTHEHOOD::covers_offset_y);
    coverBase->setBlendMode("normal");
    uncovers.clear();
    activeFaders.clear();
    activeTapIndicators.clear();
    for (const std::string& type : uncover_types) {
        auto stamp = std::make_shared<platform::Image>(TutFrames::tut("u_" + type));
        if (type != "protectee_hp" && type != "enemy_hp") stamp->setScale(2);
        stamp->setBlendMode("erase");
        uncovers.push_back(stamp);
    }
    cover->setVisible(false);
    Oper::dis(events::FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, ::core::makeList({::core::Value(this)}));
}

void TutorialCover::resetDraw() {
    if (tex && coverBase) tex->draw(*coverBase);
}

void TutorialCover::showEvent(platform::Event* event) {
    const ::core::ListPtr& args = event ? event->data().asList() : nullptr;
    if (!args || args->empty()) {
        show(show_alpha_default, true);
        return;
    }
    const double alpha = (*args)[0].asFloat();
    const bool fromZero = args->size() < 2 || ((*args)[1].isBool() && (*args)[1].asBool());
    show(alpha, fromZero);
}

void TutorialCover::show(double alpha, bool fromZero) {
    if (destroyed || !cover) return;
    cover->setVisible(true);
    if (fromZero) cover->setAlpha(0);
    Oper::evtRemoveTimed(this, Callback::method(this, &TutorialCover::hideLater));
    cover->toAlpha(alpha, show_ms, "linear");
}

void TutorialCover::hideEvent(platform::Event* event) {
    const bool andRemove = event && event->type() == UICmdEvt::TUTCOVER_HIDEANDREMOVE;
    hide(flagOf(event, andRemove));
}

void TutorialCover::hide(bool andRemove) {
    if (destroyed || !cover) return;
    cover->toAlpha(0, hide_ms, "linear", Callback::method(this, &TutorialCover::hidden),
                   ::core::makeList({andRemove}));
}

void TutorialCover::hideLater() { hide(false); }

void TutorialCover::hidden(bool andRemove) {
    if (destroyed) return;
    cover->setVisible(false);
    if (andRemove) Destroy();
}

void TutorialCover::resetToBlackEvent(platform::Event* event) {
    const bool immediate = event && event->type() == UICmdEvt::TUTCOVER_RESET_TOBLACK_IMMEDIATE;
    resetToBlack(flagOf(event, immediate));
}

void TutorialCover::resetToBlack(bool immediate) {
    if (destroyed) return;
    if (immediate) {
        removeFaders();
        removeTapIndicators();
        resetDraw();
        return;
    }
    blendAndRemoveFaders();
    blendAndRemoveTapIndicators();
    Oper::evtArbTimed(this, Callback::method(this, &TutorialCover::resetToBlackFadeDone), 1, blend_failsafe);
}

void TutorialCover::resetToBlackFadeDone() {
    if (!destroyed) resetDraw();
}

void TutorialCover::resetToTranspViaBlack() {
    if (destroyed) return;
    blendAndRemoveFaders();
    blendAndRemoveTapIndicators();
    Oper::evtArbTimed(this, Callback::method(this, &TutorialCover::resetToBlackFadeDone), 1, blend_failsafe);
    Oper::evtArbTimed(this, Callback::method(this, &TutorialCover::hideLater), 1, blend_failsafe + 10);
}

void TutorialCover::resetCommon() {
    removeFaders();
    removeTapIndicators();
}

void TutorialCover::setUncoverersEvent(platform::Event* event) {
    const ::core::ListPtr& args = event ? event->data().asList() : nullptr;
    setUncoverers(args);
}

bool TutorialCover::holeAt(const std::string& type, const ::core::Record& entry, int& x, int& y) const {
    const int tx = field(entry, "tileX"), ty = field(entry, "tileY");
    // A hole over a board tile counts from the tile's corner.
    auto tileOf = [&](entities::VisualEntity* e, int addX, int addY) {
        if (!e) return false;
        x = GameUtil::tileLeft(e->get_currTileX()) + addX;
        y = GameUtil::tileTop(e->get_currTileY()) + addY;
        return true;
    };
    if (type == "tile") { x = GameUtil::tileLeft(tx) - 2; y = GameUtil::tileTop(ty) - 2; }
    else if (type == "enemy") { x = 56 * tx + 24; y = 3; }
    else if (type == "actbtn") { x = 86; y = 34 - GridVale::yOffset; }
    else if (type == "place") return tileOf(mstrmnds::MstMndUnitPlacer::currPlacing.get(), -6, -6);
    else if (type == "actions") { x = 90; y = 424 + get_menuAreaExtraY(); }
    else if (type == "protectee" || type == "protectee_hp") {
        auto* p = dynamic_cast<entities::VisualEntity*>(Q::getObject("p"));
        return type == "protectee" ? tileOf(p, -2, -2) : tileOf(p, 5, -1);
    }
    else if (type == "enemy_hp") { x = 56 * tx + 35; y = 3; }
    else if (type == "enemy_turncount") { x = 56 * tx + 61; y = 46; }
    else if (type == "enemy_turncount2") { x = 56 * tx + 57; y = 46; }
    else if (type == "actinfo") { x = 11; y = 412 + get_bottomHuggerExtraY(); }
    else if (type == "acts1") { x = GameUtil::tileLeft(tx) + 42; y = GameUtil::tileTop(ty) + 42; }
    else if (type == "acts2") { x = GameUtil::tileLeft(tx) + 38; y = GameUtil::tileTop(ty) + 42; }
    else if (type == "acts3" || type == "acts4") { x = GameUtil::tileLeft(tx); y = GameUtil::tileTop(ty); }
    else if (type == "menubtn") { x = 260 + get_stockBtnExtraX(); y = 424 + get_menuAreaExtraY(); }
    else if (type == "stockitem") { x = 14; y = 128; }
    else if (type == "shopbtn") { x = 64; y = 406; }
    else if (type == "minibtn") { x = 175; y = 283; }
    else if (type == "wvs") { x = 280; y = 4; }
    else if (type == "status") { x = 0; y = 412 + get_bottomHuggerExtraY(); }
    else if (type == "statusturns") { x = 265; y = 422 + get_bottomHuggerExtraY(); }
    else if (type == "activate") { x = 92; y = 446 + get_expTutExtraY(); }
    else if (type == "targs") { x = 182; y = 446 + get_expTutExtraY(); }
    else { x = 0; y = 0; }  // drawUncoverer refuses the type
    return true;
}

void TutorialCover::setUncoverers(const ::core::ListPtr& entries) {
    if (destroyed) return;
    if (tex) resetDraw();
    if (!entries) return;
    for (const ::core::Value& value : *entries) {
        const ::core::RecordPtr& entry = value.asRecord();
        if (!entry) continue;
        const std::string type = entry->get("type").toString();
        int x = 0, y = 0;
        if (!holeAt(type, *entry, x, y)) {
            Oper::tr("TutorialCover: no target on the board for a \"" + type + "\" hole; skipped");
            continue;
        }
        drawUncoverer(type, x - VUNDERTHEHOOD::covers_offset_x, y - VUNDERTHEHOOD::covers_offset_y,
                      presentNotNull(*entry, "tapIndicator"), presentNotNull(*entry, "noFading"));
    }
}

void TutorialCover::drawUncoverer(const std::string& type, int x, int y, bool tapIndicator, bool noFading) {
    std::size_t index = 0;
    while (index < uncover_types.size() && uncover_types[index] != type) ++index;
    if (index == uncover_types.size() || index >= uncovers.size())
        throw std::runtime_error("Invalid cover type - didnt add to \"uncover_types\" perhaps?");
    platform::Image& stamp = *uncovers[index];
    stamp.setX(x);
    stamp.setY(y);
    tex->draw(stamp);
    if (!noFading) addFader(type, x, y);
    if (tapIndicator) addTapIndicator(type, x, y);
}

void TutorialCover::addFader(const std::string& type, int x, int y) {
    auto fader = std::make_shared<TutFaderItem>(type, x, y, show_ms);
    faderSheet->addChild(fader);
    activeFaders.push_back(fader);
}

void TutorialCover::blendAndRemoveFaders() {
    for (auto& fader : activeFaders) fader->blend(blend_ms);
    Oper::evtArbTimed(this, Callback::method(this, &TutorialCover::removeFaders), 1, blend_ms + 10);
}

void TutorialCover::removeFaders() {
    if (destroyed && !cover) return;
    auto faders = std::move(activeFaders);
    activeFaders.clear();
    for (auto& fader : faders) {
        if (faderSheet) faderSheet->removeChild(fader.get());
        fader->Destroy();
    }
}

void TutorialCover::addTapIndicator(const std::string& type, int x, int y) {
    auto indicator = std::make_shared<TutTapIndicator>(type, x + VUNDERTHEHOOD::covers_offset_x,
                                                       y + VUNDERTHEHOOD::covers_offset_y, tapindicator_showdelay);
    addChild(indicator);
    activeTapIndicators.push_back(indicator);
}

void TutorialCover::blendAndRemoveTapIndicators() {
    for (auto& indicator : activeTapIndicators) indicator->blend(blend_ms);
    Oper::evtArbTimed(this, Callback::method(this, &TutorialCover::removeTapIndicators), 1, blend_failsafe);
}

void TutorialCover::removeTapIndicators() {
    if (destroyed && !cover) return;
    auto indicators = std::move(activeTapIndicators);
    activeTapIndicators.clear();
    for (auto& indicator : indicators) {
        removeChild(indicator.get());
        indicator->Destroy();
    }
}

void TutorialCover::Destroy() {
    if (destroyed) return;
    destroyed = true;
    auto keep = weak_from_this().lock();
    killListeners();
    Oper::dis(events::FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING, ::core::makeList({::core::Value(this)}));
    removeFaders();
    removeTapIndicators();
    for (auto cb : {Callback::method(this, &TutorialCover::removeFaders),
                    Callback::method(this, &TutorialCover::removeTapIndicators),
                    Callback::method(this, &TutorialCover::resetToBlackFadeDone),
                    Callback::method(this, &TutorialCover::hideLater)})
        Oper::evtRemoveTimed(this, cb);
    if (cover) {
        Oper::evtTweenCancel(cover.get(), cover.get(), "alpha");
        removeChild(cover.get(), true);
        cover.reset();
    }
    coverBg.reset();
    faderSheet.reset();
    if (tex) {
        tex->dispose();
        tex.reset();
    }
    if (coverBase) {
        coverBase->dispose();
        coverBase.reset();
    }
    for (auto& stamp : uncovers) stamp->dispose();
    uncovers.clear();
}

}  // namespace gridvale::uui::tutorial
