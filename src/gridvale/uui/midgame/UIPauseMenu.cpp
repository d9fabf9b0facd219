/*
 * Lays two button bands and two borrowed option panels over a dimming cover, and runs them as one
 * cycle: show(), then shown() when the top band arrives, then dismiss(), then dismissed() when the
 * cover has faded. The cover and bands are built once and replayed, while the option panels are
 * shared instances that show() adds as children and dismissed() or clear() takes out again. Code
 * that runs after show() therefore asks isInitiated() before it touches a panel. The enabled state
 * of btnResume doubles as the sign that the menu is ready for input. clear() is the shortcut that
 * ends the cycle from any point without animation.
 */
#include "gridvale/uui/midgame/UIPauseMenu.h"

#include "Oper.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/midgame/UICover.h"
#include "gridvale/uui/controls/UILevelOpts.h"
#include "gridvale/uui/controls/UISoundOpts.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/app/Timers.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::uui::midgame {

using controls::UILevelOpts;
using controls::UISoundOpts;
using data::LiveData;
using events::GameFlowEvt;
using events::UICmdEvt;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;
using kv::ol::vor::kelvar::display::KvImage;

namespace {
std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }
}  // namespace

UIPauseMenu::UIPauseMenu() {
    setName("UIPauseMenu");
    setupDisplay();
    setVisible(false);
    Oper::evtAlways(this, UICmdEvt::REQ_SHOW_MAINMENU, ::core::Callback::method(this, &UIPauseMenu::reqShow));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_CLEARPREVIOUS, ::core::Callback::method(this, &UIPauseMenu::clear));
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW, ::core::Callback::method(this, &UIPauseMenu::refreshTextures));
}

// The listeners were registered with this object as their owner, so one call drops them all,
// including the back-key one if the menu is still open.
UIPauseMenu::~UIPauseMenu() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

// A single one of the four modes is enough to make this false; show() then leaves out the bottom
// band and uses the tighter vertical layout.
bool UIPauseMenu::get_normal_stage() const {
    return !LiveData::tutorial_mode && !LiveData::endless_mode && !LiveData::assault_mode && !LiveData::puzzle_mode;
}

void UIPauseMenu::setupDisplay() {
    auto cover = ui("misc/cover");
    // Without the cover frame a small opaque black texture stands in, so bg always has something
    // to fade; the dimming comes from the alpha of bg, not from the texture.
    bg = std::make_shared<KvImage>(cover ? cover : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(24, 36, 0xFF000000)));
    addChild(bg);
    UICover::spread(*bg);
    auto t = ui("misc/bg_menunode");
    // The image has to be the first child of its band: refreshTextures() finds it again with
    // getChildAt(0), so a child added before it would break the re-skin.
    auto band = [&t](KvDisplayObjContainer& bar) {
        auto image = std::make_shared<platform::Image>(t);
        bar.addChild(image);
        image->setWidth(320);
        image->setHeight(78);
    };
    barTop = std::make_shared<KvDisplayObjContainer>(0, 42);
    addChild(barTop);
    band(*barTop);
    btnResume = std::make_shared<btns::BtnUIRendered>(160, 39, "pmenu_resume", ::core::Callback::method(this, &UIPauseMenu::dismiss));
    barTop->addChild(btnResume);
    // Full alpha while disabled keeps the button from looking greyed out during the slides, when
    // it is switched off only for a moment.
    btnResume->alphaWhenDisabled = 1;
    barBtm = std::make_shared<KvDisplayObjContainer>(0, 228);
    addChild(barBtm);
    band(*barBtm);
    btnTargets = std::make_shared<btns::BtnUIRendered>(160, 39, "pmenu_targets", ::core::Callback::method(this, &UIPauseMenu::targets));
    barBtm->addChild(btnTargets);
    btnTargets->alphaWhenDisabled = 1;
    enableBtns(false);
}

void UIPauseMenu::reqShow() { show(); }

// Positions are set afresh before each slide because dismiss() leaves everything on the opposite
// side: a band goes 360, 0, -360 and the level options go -360, 0, 360. Without the reset a second
// opening would start from where the last one ended.
void UIPauseMenu::show() {
    const bool normal = get_normal_stage();
    // Chosen before the timers start, since the delayed sound panel slide reads this field when it
    // fires.
    sfx_home_y = normal ? 330 : 280;
    Oper::dis(UICmdEvt::DISALLOW_PLACEMENT);
    platform::Starling::pauseGame();
    bg->setAlpha(0);
    bg->toAlpha(bg_alpha, 450, "easeOut");
    barTop->setX(bartop_hide_x);
    barTop->setY(normal ? 28 : 42);
    // The end of this slide is what enables the buttons, through shown().
    barTop->toX(0, 400, "easeOut", ::core::Callback::method(this, &UIPauseMenu::shown));
    barBtm->setX(bartop_hide_x);
    if (normal) {
        barBtm->setVisible(true);
        platform::Timers::setTimeout(::core::Callback::bound(this, [this]() { barBtm->toX(0, 400, "easeOut"); }), 80);
    } else {
        barBtm->setVisible(false);
    }
    auto p = UILevelOpts::get_i();
    addChild(p);
    UILevelOpts::requireConf = true;
    p->setX(barbtm_hide_x);
    p->setY(normal ? 128 : 142);
    // The staggered starts make the arrivals staggered too: the top band ends at 400 ms, this
    // panel at about 440 and the bottom band and sound options at about 480.
    platform::Timers::setTimeout(::core::Callback::bound(this, [] {
                                     if (UILevelOpts::isInitiated()) UILevelOpts::get_i()->toX(0, 400, "easeOut");
                                 }),
                                 40);
    auto s = UISoundOpts::get_i();
    addChild(s);
    s->setY(sfx_hide_y);
    platform::Timers::setTimeout(::core::Callback::bound(this, [this] {
                                     if (UISoundOpts::isInitiated()) UISoundOpts::get_i()->toY(sfx_home_y, 400, "easeOut");
                                 }),
                                 80);
    setVisible(true);
    audio::BGMPlayer::backgroundMode();
    // Registered for the time the menu is open only; dismiss() and clear() both remove it. A back
    // key during the slide-in does reach onAndrBack(), which drops it because Resume is still
    // disabled.
    Oper::evtAlways(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIPauseMenu::onAndrBack));
}

void UIPauseMenu::shown() { enableBtns(true); }

// Called from the constructor too, when the level options may not exist yet, hence the test.
void UIPauseMenu::enableBtns(bool on) {
    btnResume->setEnabled(on);
    if (UILevelOpts::isInitiated()) UILevelOpts::enableBtns(on);
}

// The menu stays open underneath: nothing here unpauses the game or hides the bands.
void UIPauseMenu::targets() {
    Oper::dis(util::iss::ClassForIsShadowLv::isShadowLv() ? GameFlowEvt::SHOW_EXP_TARGETS_INFO
                                                          : GameFlowEvt::SHOW_TARGETS_INFO);
}

void UIPauseMenu::onAndrBack() {
    if (btnResume->enabled()) dismiss();
}

// Has to name the same event and method as the registration in show(), or the listener would stay.
void UIPauseMenu::stopBackKey() {
    Oper::evtRemove(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIPauseMenu::onAndrBack));
}

// Input is cut off first, so a second tap or back key cannot start another slide-out while this
// one runs.
void UIPauseMenu::dismiss() {
    stopBackKey();
    enableBtns(false);
    // The fade takes 220 ms against 200 for the slides, so dismissed() detaches the panels only
    // after they have left the screen. Shortening the fade below 200 would cut the slides off.
    bg->toAlpha(0, 220, "easeInLess", ::core::Callback::method(this, &UIPauseMenu::dismissed));
    barTop->toX(-bartop_hide_x, 200, "easeOut");
    if (barBtm->visible()) barBtm->toX(-bartop_hide_x, 200, "easeOut");
    if (UILevelOpts::isInitiated()) UILevelOpts::get_i()->toX(-barbtm_hide_x, 200, "easeOut");
    if (UISoundOpts::isInitiated()) UISoundOpts::get_i()->toY(sfx_hide_y, 200, "easeOut");
    audio::BGMPlayer::foregroundMode();
}

// The game stays paused through the whole slide-out and resumes here, before the two commands that
// hand the board back are sent.
void UIPauseMenu::dismissed() {
    platform::Starling::unpauseGame();
    if (UILevelOpts::isInitiated()) removeChild(UILevelOpts::get_inst());
    if (UISoundOpts::isInitiated()) removeChild(UISoundOpts::get_inst());
    setVisible(false);
    Oper::dis(UICmdEvt::REALLOW_PLACEMENT);
    Oper::dis(UICmdEvt::BUMPING_CHECK);
}

// Runs on each level clear, whether or not the menu is up. Visibility is read at the top because
// setVisible(false) further down would lose the answer.
void UIPauseMenu::clear() {
    // A level left from the open menu takes the music back to full volume,
    // as closing the menu would.
    const bool wasShown = visible();
    enableBtns(false);
    platform::Starling::unpauseGame();
    if (wasShown) audio::BGMPlayer::foregroundMode();
    if (UISoundOpts::isInitiated()) removeChild(UISoundOpts::get_inst());
    if (UILevelOpts::isInitiated()) removeChild(UILevelOpts::get_inst());
    setVisible(false);
    stopBackKey();
}

// A frame that is not found leaves the current texture in place.
void UIPauseMenu::refreshTextures() {
    if (auto t = ui("misc/cover")) bg->setTexture(t);
    if (auto t = ui("misc/bg_menunode")) {
        if (auto* img = dynamic_cast<platform::Image*>(barTop->getChildAt(0))) img->setTexture(t);
        if (auto* img = dynamic_cast<platform::Image*>(barBtm->getChildAt(0))) img->setTexture(t);
    }
    btnResume->reskin("pmenu_resume");
    btnTargets->reskin("pmenu_targets");
}

}  // namespace gridvale::uui::midgame
