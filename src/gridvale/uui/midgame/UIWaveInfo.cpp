/*
 * Shows wave progress in one of two forms: a picture of the current and total wave with a peg per
 * board column, or, in assault mode, a text number. setup() resets everything while hidden, show()
 * fades it in, and wave events then run a label slide followed by a change of count. Enemy events
 * light and darken the pegs independently of that path. Delayed steps capture levelToken_ and do
 * nothing if it has changed since, which keeps timers of an old level from touching a new one.
 */
#include "gridvale/uui/midgame/UIWaveInfo.h"

#include "GridVale.h"
#include "Oper.h"
#include "core/Num.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/FntKro65.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/app/Timers.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::EntityEvt;
using events::GameFlowEvt;
using events::UICmdEvt;

namespace {

std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }

::core::ListPtr argsOf(platform::Event* event) {
    return event && event->data().isList() ? event->data().asList() : nullptr;
}

// A missing event, a payload that is not a list and an empty list all read as false, so such
// events are not forced.
bool firstFlag(platform::Event* event) {
    auto args = argsOf(event);
    return args && !args->empty() && (*args)[0].asBool();
}

}  // namespace

UIWaveInfo::UIWaveInfo() : KvDisplayObjContainer(0, 0, "UIWaveInfo") {
    setX(287);
    setY(8);
    // Done before anything slides, as the label's hidden position is read from this field on each
    // slide.
    if (GridVale::xOffset != 0) wvTxt_hide_x += 32;
    setTouchable(false);
    build();
    setupListeners();
    setVisible(false);
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW, ::core::Callback::method(this, &UIWaveInfo::setVisibilityEventTrue));
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE, ::core::Callback::method(this, &UIWaveInfo::setVisibilityEventFalse));
    Oper::evtAlways(this, UICmdEvt::FAKE_WAVE_INFO, ::core::Callback::method(this, &UIWaveInfo::onFakeWaveInfoEvent));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_CLEARPREVIOUS, ::core::Callback::method(this, &UIWaveInfo::onLevelClear));
}

UIWaveInfo::~UIWaveInfo() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void UIWaveInfo::build() {
    texPegOff = ui("wvind/node_off");
    texPegOn = ui("wvind/node_on");
    auto label = ui("wvind/wv");
    // A transparent 1 by 1 texture stands in for a missing label, so the image exists and setup()
    // can give it the real frame later.
    waveTxt = std::make_shared<kv::ol::vor::kelvar::display::KvImage>(
        label ? label : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(1, 1, 0x00000000)));
    addChild(waveTxt);
    waveTxt->setX(wvTxt_home_x);
    waveTxt->setY(1);
    waveTxt->setVisible(false);
    count = std::make_shared<platform::Image>(ui(countFrame_));
    addChild(count);
    count->setX(3);
    count->setY(7);
    for (int c = 0; c < 4; ++c) {
        pegs[c] = std::make_shared<platform::Image>(texPegOff);
        addChild(pegs[c]);
        // Pegs sit 6 apart, at x 4, 10, 16 and 22, and the index is the board column that setPeg()
        // looks up.
        pegs[c]->setX(4 + 6 * c);
        pegs[c]->setY(19);
    }
    amWaveNum = std::make_shared<fonts::FntKro65>(38, "", 0xFFFFFF, false, false, false);
    addChild(amWaveNum);
    amWaveNum->setX(-4);
    amWaveNum->setY(7);
    amWaveNum->setVisible(false);
}

void UIWaveInfo::setupListeners() {
    // The method parameter is generic because some handlers take the event and others could take
    // none.
    auto on = [this](const char* type, auto method) { Oper::evtAlways(this, type, ::core::Callback::method(this, method)); };
    on(GameFlowEvt::NEW_WAVE_IN, &UIWaveInfo::newWaveSetupEvent);
    on(GameFlowEvt::LEVEL_ABOUTTOBEGIN, &UIWaveInfo::onSetupEvent);
    on(GameFlowEvt::LEVEL_BEGIN, &UIWaveInfo::showEvent);
    on(EntityEvt::ENEMY_CREATED, &UIWaveInfo::pegOnEvent);
    on(EntityEvt::ENEMY_KILLED, &UIWaveInfo::pegOffEvent);
    on(UICmdEvt::TUT_WAVESIND_FORCESHOW, &UIWaveInfo::tutForceShow);
    on(GameFlowEvt::AM_MIDFIGHT_UPDATE, &UIWaveInfo::amMidUpdate);
    on(GameFlowEvt::AM_WAVE_DEFEATED, &UIWaveInfo::amUpdate);
}

std::string UIWaveInfo::liveFract() const { return "." + LiveData::waveEnemies_completedFract; }

// Raising the token is enough to cancel: callbacks still waiting find a different number and
// return.
void UIWaveInfo::onLevelClear() { ++levelToken_; }

// Raises the token again, so steps left from before the setup are void even without a level clear.
// The display stays hidden until show().
void UIWaveInfo::setup(bool fromTutorial) {
    ++levelToken_;
    setVisible(false);
    // A frame that is not found leaves the earlier texture in use.
    if (auto t = ui("wvind/node_off")) texPegOff = t;
    if (auto t = ui("wvind/node_on")) texPegOn = t;
    if (auto t = ui("wvind/wv")) waveTxt->setTexture(t);
    rereadCount();
    amWaveNum->refreshTextures();
    for (auto& peg : pegs) peg->setTexture(texPegOff);
    // Assault mode needs no count picture: the label stands still at its home place and the number
    // starts at "1.00". The early return leaves the stored wave and wave total as they were.
    if (LiveData::assault_mode) {
        count->setVisible(false);
        waveTxt->setVisible(true);
        waveTxt->setX(wvTxt_home_x);
        amWaveNum->setText("1.00");
        amWaveNum->setVisible(true);
        return;
    }
    count->setVisible(true);
    // An ordinary setup ends any forced tutorial display. In the three modes listed it stops
    // before reading wave data, and show() refuses the same modes unless forced.
    if (!fromTutorial) {
        tut_override = false;
        if (LiveData::tutorial_mode || LiveData::endless_mode || LiveData::puzzle_mode) return;
    }
    currLvWavesCount = data::LevelsData::getCurrLvWavesCount();
    currWave = 1;
    amWaveNum->setVisible(false);
    updateCount();
}

// The force flag skips the mode test; tut_override lifts it for tutorials only.
void UIWaveInfo::show(bool force) {
    if (!force && ((LiveData::tutorial_mode && !tut_override) || LiveData::endless_mode || LiveData::puzzle_mode)) return;
    // setup() assumes wave 1, so the picture is corrected here if the level is already at another
    // wave.
    if (currWave != LiveData::current_enemy_wave) {
        currWave = LiveData::current_enemy_wave;
        updateCount();
    }
    setAlpha(0);
    setVisible(true);
    ::core::Callback then;
    // In assault mode the callback stays empty, because the label is already in place and must not
    // slide away.
    if (!LiveData::assault_mode) then = ::core::Callback::method(this, &UIWaveInfo::wvTxtInNOut);
    Oper::evtTween(this, this, "alpha", 1, 800, std::string("easeOut"), then);
}

// The wait is 1800 ms, long enough for the level to change, so the token taken now is compared
// when the timer fires.
void UIWaveInfo::newWaveSetup(bool force) {
    if (!force && ((LiveData::tutorial_mode && !tut_override) || LiveData::endless_mode)) return;
    const int token = levelToken_;
    Oper::evtOnceTimed(this, ::core::Callback::bound(this, [this, token]() {
                           if (token == levelToken_) alertNewWave();
                       }),
                       1800);
}

void UIWaveInfo::showEvent(platform::Event* event) { show(firstFlag(event)); }
void UIWaveInfo::newWaveSetupEvent(platform::Event* event) { newWaveSetup(firstFlag(event)); }
void UIWaveInfo::onSetupEvent(platform::Event*) { setup(false); }

// Both calls are forced because the mode test would stop them in a tutorial. The override then
// lets later unforced wave events through until the next ordinary setup.
void UIWaveInfo::tutForceShow(platform::Event*) {
    setup(true);
    show(true);
    tut_override = true;
}

// The label starts first and the count changes 350 ms later, just after the 300 ms slide-in.
// Counted from the wave event, the label starts at about 1800 ms and the number changes at about
// 2150.
void UIWaveInfo::alertNewWave() {
    if (LiveData::assault_mode) return;
    wvTxtInNOut();
    currWave = LiveData::current_enemy_wave;
    const int token = levelToken_;
    Oper::evtOnceTimed(this, ::core::Callback::bound(this, [this, token]() {
                           if (token == levelToken_) updateCount();
                       }),
                       350);
}

// The timer starts together with the slide-in, not after it: the label arrives at 300 ms, rests
// until 1200 and is out at 1450. If the token has changed by then, the slide-out is skipped, so it
// cannot move a label that a new setup has placed.
void UIWaveInfo::wvTxtInNOut() {
    waveTxt->setX(wvTxt_hide_x);
    waveTxt->setVisible(true);
    Oper::evtTween(this, waveTxt.get(), "x", wvTxt_home_x, 300, std::string("easeOutBack"));
    const int token = levelToken_;
    platform::Timers::setTimeout(::core::Callback::bound(this, [this, token]() {
                                     if (token == levelToken_)
                                         Oper::evtTween(this, waveTxt.get(), "x", wvTxt_hide_x, 250, std::string("easeIn"));
                                 }),
                                 1200);
}

// Each pair is a picture of its own: wave 2 of 5 is "nums/wvind/2_5". The name is stored only once
// its texture was found, so a failed lookup cannot replace the name that rereadCount() uses.
void UIWaveInfo::showPair(int wave, int waves) {
    const std::string name = "nums/wvind/" + ::core::Num::toString(wave) + "_" + ::core::Num::toString(waves);
    if (auto texture = ui(name)) {
        count->setTexture(texture);
        countFrame_ = name;
    } else {
        Oper::tr("no wave count frame " + name + ": the count stays");
    }
}

// The count kept through a level without waves would otherwise hold a frame
// of an atlas that a level switch disposed.
void UIWaveInfo::rereadCount() {
    if (auto texture = ui(countFrame_)) count->setTexture(texture);
}

// A total of 0 means there is no pair to draw, so the present picture stays.
void UIWaveInfo::updateCount() {
    if (LiveData::assault_mode) return;
    if (currLvWavesCount != 0) showPair(currWave, currLvWavesCount);
    else Oper::tr("curr lv has no waves");
}

// The enemy must not be null; the event handlers check that before they call. A column outside the
// array is logged and skipped, which guards the index below.
void UIWaveInfo::setPeg(entities::Enemy* enemy, bool on) {
    const int c = enemy->get_currTileX();
    if (c < 0 || c >= static_cast<int>(pegs.size())) {
        Oper::tr("Property 'peg_" + ::core::Num::toString(c) + "' not found or is not an Image.");
        return;
    }
    pegs[c]->setTexture(on ? texPegOn : texPegOff);
}

void UIWaveInfo::pegOn(entities::Enemy* enemy) { setPeg(enemy, true); }
void UIWaveInfo::pegOff(entities::Enemy* enemy) { setPeg(enemy, false); }

// An event without a list, with an empty one or with something other than an enemy in first place
// is ignored.
void UIWaveInfo::pegOnEvent(platform::Event* event) {
    auto args = argsOf(event);
    if (auto* enemy = args && !args->empty() ? (*args)[0].as<entities::Enemy>() : nullptr) pegOn(enemy);
}

void UIWaveInfo::pegOffEvent(platform::Event* event) {
    auto args = argsOf(event);
    if (auto* enemy = args && !args->empty() ? (*args)[0].as<entities::Enemy>() : nullptr) pegOff(enemy);
}

// The fraction is joined as text, not added: wave 3 with "25" reads "3.25".
void UIWaveInfo::amMidUpdate(platform::Event*) {
    amWaveNum->setText(::core::Num::toString(LiveData::current_enemy_wave) + "." + LiveData::waveEnemies_completedFract);
}

void UIWaveInfo::amUpdate(platform::Event* event) { amMidUpdate(event); }

// Missing numbers count as 0, so an event without arguments asks for the picture "0_0"; if there
// is none, the count stays.
void UIWaveInfo::onFakeWaveInfoEvent(platform::Event* event) {
    auto args = argsOf(event);
    if (!args) {
        onFakeWaveInfo(0, 0);
        return;
    }
    const int w = args->size() > 0 ? (*args)[0].asInt() : 0;
    const int n = args->size() > 1 ? (*args)[1].asInt() : 0;
    onFakeWaveInfo(w, n);
}

// Changes the picture but not currWave or the total, so the next updateCount() that finds waves
// draws the real pair again.
void UIWaveInfo::onFakeWaveInfo(int wave, int waves) { showPair(wave, waves); }

// The count texture is fetched again before the display appears, so that no stale frame is drawn.
void UIWaveInfo::setVisibilityEventTrue(platform::Event*) {
    rereadCount();
    setVisible(true);
}
void UIWaveInfo::setVisibilityEventFalse(platform::Event*) { setVisible(false); }
void UIWaveInfo::setVisibility(bool visible) { setVisible(visible); }
void UIWaveInfo::quickHide() { setVisible(false); }

}  // namespace gridvale::uui::midgame
