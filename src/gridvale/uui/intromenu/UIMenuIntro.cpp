/*
 * Runs the main menu: a landscape in parallax layers, the intro screen with its opening animation,
 * and the other screens laid out in columns beside or over it. A switch goes from `toScreen`,
 * which settles the target, through `jumpToScreen`, which starts the slide, to `jumpedToScreen`,
 * which hides the old screen and enables the new one; `currScrnId`, `lastScrnId` and
 * `midScrnChange` carry the state between them. The slide, the landscape's rise and the tint are
 * numeric properties that tweens set by name. `setupCore` has to run before the other set-up
 * methods, which fill the sprites it makes. Removal has two stages, `fullRemoval` for the contents
 * and `finalRemoval` for the pending events and the menu itself.
 */
#include "gridvale/uui/intromenu/UIMenuIntro.h"

#include <cmath>

#include "GridVale.h"
#include "Main.h"
#include "Oper.h"
#include "core/CompilerAlarms.h"
#include "core/Log.h"
#include "core/Random.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/display/eyecandy/SimplestAnim.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/uui/btns/KvBtnUIRendered.h"
#include "gridvale/uui/controls/UISoundOpts.h"
#include "gridvale/uui/intromenu/ColourblindSelection.h"
#include "gridvale/uui/intromenu/ExpLvSelScrn.h"
#include "gridvale/uui/intromenu/LvSelectScreen.h"
#include "gridvale/uui/intromenu/LvTutorialScreen.h"
#include "gridvale/uui/intromenu/UIDonorScreen.h"
#include "gridvale/uui/intromenu/UIIntroSectEndlessModes.h"
#include "gridvale/uui/midgame/UIDismisserPop.h"
#include "gridvale/uui/scenes/CutScene.h"
#include "gridvale/util/GameSettings.h"
#include "gridvale/util/kvas/ClassForKvaIn.h"
#include "gridvale/util/kvas/ClassForKvmIn.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/app/System.h"
#include "platform/geometry/Color.h"
#include "platform/render/ShineFilter.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Starling.h"
#include "platform/text/TextField.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::intromenu {

using audio::SFXPlayer;
using btns::BtnUIRendered;
using btns::KvBtnUIRendered;
using data::LiveData;
using data::StoredData;
using ext::GameCenterConductor;
using kv::ol::vor::kelvar::display::KvImage;
using util::kvas::ClassForKvaIn;
using platform::Sprite;

namespace {
void sfx(const char* name) { SFXPlayer::play(::core::Value(name), SFXPlayer::TYPE_COMMON); }

std::shared_ptr<platform::Image> plainImg(const std::string& frame) {
    return std::make_shared<platform::Image>(ClassForKvaIn::kvaIn(frame));
}

// A logo: an in-house image needs a texture, so a missing frame is an
// empty one (and a log line) rather than a refusal.
std::shared_ptr<KvImage> logo(const std::string& frame, double x, double y) {
    auto texture = ClassForKvaIn::kvaIn(frame);
    if (!texture) {
        ::core::Log::warn("menu: no frame \"" + frame + "\" in the atlas \"intro\"");
        // One fully transparent texel stands in for the frame, so the logo exists and can be
        // tweened but draws nothing.
        texture = platform::Texture::fromColor(1, 1, 0x00000000);
    }
    GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
    return std::make_shared<KvImage>(texture, x, y);
    GRIDVALE_GCC_FALSE_ALARM_END
}

// Detaches a child only if it really hangs on this parent; null pointers are accepted on both
// sides. The shared pointer itself is not reset, so the caller can still call `Destroy` on the
// object before letting go of it.
template <class T>
void dropChild(platform::DisplayObjectContainer* parent, std::shared_ptr<T>& child, bool dispose = false) {
    if (parent && child && parent->getChildIndex(child.get()) >= 0) parent->removeChild(child.get(), dispose);
}

// The names by which tweens reach the menu's own values. The strings have to match those passed to
// `Oper::evtTween`. The table is built on the first call and shared by every menu, so its entries
// take the menu as an argument and capture nothing.
const ::core::PropertyTable<UIMenuIntro>& menuProperties() {
    static const ::core::PropertyTable<UIMenuIntro> table = [] {
        ::core::PropertyTable<UIMenuIntro> t;
        t.add("animX", [](const UIMenuIntro& m) { return ::core::Value(m.get_animX()); },
              [](UIMenuIntro& m, const ::core::Value& v) { m.set_animX(v.asFloat()); });
        t.add("animY", [](const UIMenuIntro& m) { return ::core::Value(m.get_animY()); },
              [](UIMenuIntro& m, const ::core::Value& v) { m.set_animY(v.asFloat()); });
        t.add("bgAnimY", [](const UIMenuIntro& m) { return ::core::Value(m.get_bgAnimY()); },
              [](UIMenuIntro& m, const ::core::Value& v) { m.set_bgAnimY(v.asFloat()); });
        t.add("bgsCol", [](const UIMenuIntro& m) { return ::core::Value(m.get_bgsCol()); },
              [](UIMenuIntro& m, const ::core::Value& v) { m.set_bgsCol(v.asFloat()); });
        return t;
    }();
    return table;
}
}  // namespace

// --- 1. Construction, set-up and state setters -------------------------------

UIMenuIntro::UIMenuIntro(bool deferSetup, bool atLvSel, bool atExpLvSel)
    : KvDisplayObjContainer(0, 0, "UIMenuIntro"), deferred_(deferSetup) {
    currScrnId = scrnid_intro;
    // Half of the extra height, rounded towards zero: an offset of 45 lifts the logos by 22. It
    // has to happen before `setupIntroScreen`, which places the logos at these heights.
    const int k = GridVale::yOffset / 2;
    logo_1_hide_y -= k;
    logo_1_home_y -= k;
    logo_2_home_y -= k;
    // A deferred menu stops here with no children at all, which is why methods such as
    // `setStateAtScreen` and `toScreen` test for their sprites first.
    if (deferSetup) return;
    setupCore();
    setupIntroScreen();
    setupSettingsScreen();
    setupCreditsScreen();
    setupEndlessScreen();
    setupAssaultScreen();
    setupDonorScreen();
    initBtnStates();
    // If both flags are set, the first campaign's select wins. The two direct entries resume the
    // game loop themselves because they bypass `animIn_1p1`, which does it for a cold start.
    if (atLvSel) {
        platform::Starling::unpauseGame();
        setStateAtScreen(scrnid_lvsel);
    } else if (atExpLvSel) {
        platform::Starling::unpauseGame();
        setStateAtScreen(scrnid_exp_postbought);
    } else {
        Oper::tr("running timer");
        Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_1), 100);
        Oper::tr("finished timer code in uimenuintro");
    }
}

UIMenuIntro::~UIMenuIntro() { endLife(); }

// Reports the coarse place in the menu. Settings, credits and the three sections all read as
// Intro, and a menu without any set-up step behind it, or one already removed, reads as None.
UIMenuIntro::Screen UIMenuIntro::screen() const {
    if (removed_) return Screen::None;
    if (currScrnId == scrnid_lvsel) return Screen::LevelSelect;
    if (currScrnId == scrnid_tutorial) return Screen::TutorialSelect;
    if (currScrnId == scrnid_exp_postbought) return Screen::ExpLevelSelect;
    return setupDone_.empty() ? Screen::None : Screen::Intro;
}

std::optional<::core::Value> UIMenuIntro::getProperty(std::string_view name) const {
    // The menu's own names are looked up first and all others go to the base class, so a new entry
    // in the table hides a base property of the same name.
    if (auto v = menuProperties().get(*this, name)) return v;
    return KvDisplayObjContainer::getProperty(name);
}

bool UIMenuIntro::setProperty(std::string_view name, const ::core::Value& value) {
    if (menuProperties().set(*this, name, value)) return true;
    return KvDisplayObjContainer::setProperty(name, value);
}

core::Callback UIMenuIntro::screenFn() { return ::core::Callback::method(this, &UIMenuIntro::toScreen); }
core::Callback UIMenuIntro::levelFn() { return ::core::Callback::method(this, &UIMenuIntro::toLevel); }

// Builds the landscape and the empty screens. Each landscape layer starts lower than its final
// place by `anim_in_y_dist` times its own factor, and `set_animY` later takes that distance away
// again. With a distance of 100 and a factor of 0.5, for example, `bgm2` would start at 238 and
// come to rest at 188.
void UIMenuIntro::setupCore() {
    setupDone_.push_back("setupCore");
    colourizableImgs.clear();
    core = std::make_shared<Sprite>();
    // Index 0 keeps the landscape behind the screens, which are added after it.
    addChildAt(core, 0);
    bg = plainImg("intro/bg");
    bg->setScale(4);
    bg->setY(-GridVale::yOffset);
    // The backmost layer has nothing to blend with, so blending is switched off for it.
    bg->setBlendMode("none");
    core->addChild(bg);
    bgm2 = std::make_shared<Sprite>();
    bgm2->setScale(2);
    bgm2->setX(-100);
    bgm2->setY(188 + anim_in_y_dist * in_y_multi_1);
    core->addChild(bgm2);
    bgm3 = plainImg("intro/bg_trees");
    bgm3->setScale(2);
    bgm3->setY(316 + anim_in_y_dist * in_y_multi_2);
    core->addChild(bgm3);
    bgm4 = plainImg("intro/bg_m_front");
    bgm4->setScale(2);
    bgm4->setX(-30);
    bgm4->setY(256 + anim_in_y_dist * in_y_multi_3);
    core->addChild(bgm4);
    fg = plainImg("intro/fgtile");
    fg->setScale(2);
    fg->setY(360 + anim_in_y_dist * in_y_multi_4);
    core->addChild(fg);
    auto under = plainImg("intro/bg_m_mid_under");
    under->setWidth(350);
    under->setHeight(80);
    under->setY(48);
    bgm2->addChild(under);
    auto mid = plainImg("intro/bg_m_mid");
    bgm2->addChild(mid);
    // These six images take the second campaign's tint; a new landscape layer has to be added here
    // or it keeps its own colour while the rest changes.
    colourizableImgs = {bg, bgm3, bgm4, fg, under, mid};

    screenIntro = std::make_shared<Sprite>();
    addChild(screenIntro);
    // The argument lists are what the screen's back and tutorial buttons pass to `toScreen`: here
    // the intro and the tutorial select.
    screenLvSelect = std::make_shared<LvSelectScreen>(levelFn(), screenFn(), ::core::makeList({scrnid_intro}),
                                                      ::core::makeList({scrnid_tutorial}));
    screenLvSelect->setX(screen_over_w);
    addChild(screenLvSelect);
    // Back from the tutorials uses the dynamic id because the screen can be entered from the intro
    // or from the level select; skipping goes to the level select in either case.
    screenTutorial = std::make_shared<LvTutorialScreen>(levelFn(), screenFn(), ::core::makeList({scrnid_dynamiclast}),
                                                        ::core::makeList({scrnid_lvsel}));
    // The tutorials stand in column 2, the two level selects in column 1, and settings and credits
    // in column -1. The three sections get no x of their own since they lie over the intro. These
    // places have to agree with `columnOf` and `set_animX`.
    screenTutorial->setX(2 * screen_over_w);
    addChild(screenTutorial);
    screenSettings = std::make_shared<Sprite>();
    screenSettings->setX(-screen_over_w);
    addChild(screenSettings);
    screenCredits = std::make_shared<Sprite>();
    screenCredits->setX(-screen_over_w);
    addChild(screenCredits);
    screenEndless = std::make_shared<UIIntroSectEndlessModes>();
    addChild(screenEndless);
    screenAssault = std::make_shared<UIIntroSectEndlessModes>();
    addChild(screenAssault);
    screenDonors = std::make_shared<UIDonorScreen>();
    addChild(screenDonors);
    screenExpLvSel = std::make_shared<ExpLvSelScrn>(levelFn(), screenFn(), ::core::makeList({scrnid_intro}));
    screenExpLvSel->setX(screen_over_w);
    addChild(screenExpLvSel);
    for (platform::DisplayObject* s : {static_cast<platform::DisplayObject*>(screenLvSelect.get()),
                                       static_cast<platform::DisplayObject*>(screenTutorial.get()),
                                       static_cast<platform::DisplayObject*>(screenSettings.get()),
                                       static_cast<platform::DisplayObject*>(screenCredits.get()),
                                       static_cast<platform::DisplayObject*>(screenEndless.get()),
                                       static_cast<platform::DisplayObject*>(screenAssault.get()),
                                       static_cast<platform::DisplayObject*>(screenDonors.get()),
                                       static_cast<platform::DisplayObject*>(screenExpLvSel.get())})
        s->setVisible(false);

    // The side margin is rounded up to a multiple of 24, the period by which `checkFg` shifts the
    // ground strip: a margin of 30 moves the landscape left by 48, and a margin of 24 by 24. The
    // landscape thus starts at or beyond the left edge without changing the strip's phase.
    scaledOffsetX = GridVale::xOffset == 0 ? 0 : static_cast<int>(std::ceil(GridVale::xOffset / 24.0)) * 24;
    core->setX(core->x() - scaledOffsetX);
    Oper::evtAlways(this, events::UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIMenuIntro::onAndrBack));
    Oper::evtAlways(this, events::UICmdEvt::REQ_EXPLVSELMODE,
                    ::core::Callback::method(this, &UIMenuIntro::onChangedExpLvSelModeEvent));
    // Records that the two listeners are in place. `toLevel` also uses it as its gate, so a menu
    // that never ran `setupCore` cannot start a level.
    listening_ = true;
}

void UIMenuIntro::setStateAtLvSelScreen() {
    LiveData::current_level = 0;
    setStateAtScreen(scrnid_lvsel);
}

void UIMenuIntro::setStateAtTutSelScreen() {
    LiveData::current_level = 100;
    setStateAtScreen(scrnid_tutorial);
}

void UIMenuIntro::setStateAtIntroScreen() {
    LiveData::current_level = 101;
    setStateAtScreen(scrnid_intro);
}

void UIMenuIntro::setStateAtExpLvSelScreen() {
    LiveData::current_level = 0;
    setStateAtScreen(scrnid_exp_postbought);
}

// Sets the level number alone; unlike `setStateAtIntroScreen` it places no elements and switches
// no screen.
void UIMenuIntro::setStateAtColdIntro() { LiveData::current_level = 101; }

// Puts everything at once where the opening animation would leave it, then goes to the wanted
// screen without a slide. It needs both `setupCore` and `setupIntroScreen` to have run, which the
// two pointers tested here stand for.
void UIMenuIntro::setStateAtScreen(int id) {
    if (!core || !logo_1) return;
    // The menu stands ready: no cut scene lies over it.
    LiveData::total_game_interaction_disabled = false;
    bg->setY(bg_animtoy);
    // Setting the stored value to 0 first makes the next call apply the whole distance in one
    // step. It counts on the layers still standing at the heights `setupCore` gave them, because
    // the shift is relative.
    mAnimY = 0;
    set_animY(anim_in_y_dist);
    logo_1->setY(logo_1_home_y);
    // `logo_2` needs only its scale, since it is created at its home height and the animation
    // would merely shrink it into place.
    logo_2->setScale(2);
    for (auto* b : {btnAssault.get(), btnAch.get(), btnEndless.get(), btnExp.get(), btnPlay.get(), btnCredits.get(),
                    btnIntro.get(), btnDonors.get(), btnSettings.get()})
        b->setAlpha(1);
    logo_1->setAlpha(1);
    logo_2->setAlpha(1);
    for (auto* b : {btnAssault.get(), btnEndless.get(), btnPlay.get(), btnCredits.get(), btnIntro.get(),
                    btnDonors.get(), btnSettings.get(), btnExp.get()})
        b->setVisible(true);
    // The same test guards `animIn_5p7`, so whichever way the menu opens, a single filter and a
    // single shine loop exist.
    if (allow_ca_filter && btnExp->visible() && !expBtnFilter) {
        expBtnFilter = std::make_shared<platform::ShineFilter>();
        attachExpBtnFilter();
        beginExpBtnFilterAnim();
    }
    // The achievements button was made visible by neither route, and `animIn_6` hides it in the
    // same way.
    btnAch->setVisible(false);
    btnPlay->setY(btnPlay_home_y);
    btnAssault->setY(btnEndless_home_y);
    btnEndless->setY(btnEndless_home_y);
    btnAch->setY(btnBtms_home_y);
    btnCredits->setY(btnBtms_home_y);
    btnSettings->setY(btnBtms_home_y);
    btnIntro->setY(btnIntro_home_y);
    btnDonors->setY(btnDonor_home_y);
    // The intro is already in column 0, so no switch is needed; only the last step of the opening
    // animation has to be made up for.
    if (id == scrnid_intro) {
        onFullyAnimatedIn();
        return;
    }
    toScreen(id, true);
}

// --- 2. Landscape properties and tint ----------------------------------------

double UIMenuIntro::set_animY(double v) {
    // The layers move by the difference between the old and the new value, so a growing value
    // lifts them. Going from 0 to 10 gives d = -10, and a layer with the factor 0.5 rises by 5.
    // The value is stored even without layers, and the figures on the ground take their height
    // from the ground layer rather than from a factor.
    const double d = mAnimY - v;
    mAnimY = v;
    if (!fg) return v;
    fg->setY(fg->y() + in_y_multi_4 * d);
    if (eyeCandy) eyeCandy->setY(fg->y());
    bgm2->setY(bgm2->y() + in_y_multi_1 * d);
    bgm3->setY(bgm3->y() + in_y_multi_2 * d);
    bgm4->setY(bgm4->y() + in_y_multi_3 * d);
    return v;
}

double UIMenuIntro::get_bgAnimY() const { return bg ? bg->y() : 0; }

double UIMenuIntro::set_bgAnimY(double v) {
    if (bg) bg->setY(v);
    return v;
}

double UIMenuIntro::set_bgsCol(double v) {
    // The progress is stored even when the transition is switched off, so a tween reading it back
    // still advances.
    mBgsCol = v;
    if (!LiveData::can_uimenu_exp_bgcol_transition) return v;
    const int c = static_cast<int>(platform::Color::interpolate(static_cast<std::uint32_t>(bgsCol_from),
                                                                static_cast<std::uint32_t>(bgsCol_to), v));
    // Neighbouring steps of a tween often round to the same colour; comparing with the last one
    // set avoids recolouring every image for nothing. `recolourings` counts the real changes.
    if (c != lastBgColSet) {
        lastBgColSet = c;
        ++recolourings;
        for (auto& image : colourizableImgs) image->setColor(static_cast<std::uint32_t>(c));
    }
    return v;
}

void UIMenuIntro::onChangedExpLvSelModeEvent(platform::Event* event) {
    bool isNormal = false;
    // With no event, no arguments or an empty list the mode counts as not normal, which fades
    // towards the hard-mode tint.
    if (event) {
        const ::core::ListPtr args = event->passedArgs();
        if (args && !args->empty()) isNormal = (*args)[0].asBool();
    }
    onChangedExpLvSelMode(isNormal);
}

void UIMenuIntro::onChangedExpLvSelMode(bool isNormal) {
    // The fade starts from the tint of the mode being left and ends at that of the mode just
    // chosen. For a change to normal it runs from the hard-mode tint to the plain second-campaign
    // one.
    bgsCol_from = isNormal ? bgs_col_exp_hardmode : bgs_col_exp;
    bgsCol_to = isNormal ? bgs_col_exp : bgs_col_exp_hardmode;
    // Written straight to the field, not through `set_bgsCol`, so that the progress restarts at 0
    // without a recolouring of its own.
    mBgsCol = 0;
    Oper::evtTween(this, this, "bgsCol", 1, 200, "easeInLess", ::core::Callback::method(this, &UIMenuIntro::flattenCore));
}

// --- 3. Leaving and removal ---------------------------------------------------

void UIMenuIntro::toLevel(int level) {
    // One level per menu: a second tap before the load screen covers it
    // starts nothing.
    if (!listening_) return;
    // The root refuses a load while another runs (the load screen still
    // leaving, say): the menu then stays as it is, every control live.
    if (!GridVale::doLoadLv(level, ::core::Callback::method(this, &UIMenuIntro::fullRemoval),
                            ::core::Callback::method(this, &UIMenuIntro::finalRemoval))) {
        // The select screens take one tap; the refused one is given back.
        if (screenLvSelect) screenLvSelect->chosen = false;
        // Both level selects are released, whichever of them the tap came from; without this the
        // screen would ignore later taps.
        if (screenExpLvSel) screenExpLvSel->chosen = false;
        return;
    }
    {
        // The listeners go only after the load has been accepted, so after a refusal the back key
        // and the mode change still work. Clearing the flag is what makes a second `toLevel`
        // return at its first line.
        Oper::evtRemove(this, events::UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIMenuIntro::onAndrBack));
        Oper::evtRemove(this, events::UICmdEvt::REQ_EXPLVSELMODE,
                        ::core::Callback::method(this, &UIMenuIntro::onChangedExpLvSelModeEvent));
        listening_ = false;
    }
    // The intro and the five screens that were given `levelFn` are locked; settings, credits and
    // supporters are left alone because no level starts from them.
    introScreenBtnsEnabled(false);
    if (screenLvSelect) screenLvSelect->set_btnsEnabled(false);
    if (screenTutorial) screenTutorial->set_btnsEnabled(false);
    if (screenExpLvSel) screenExpLvSel->set_btnsEnabled(false);
    if (screenEndless) screenEndless->enableBtns(false);
    if (screenAssault) screenAssault->enableBtns(false);
}

// Takes the contents apart once, however often it is called. Timers and tweens of the menu may
// still be pending afterwards, as they are dropped only in `finalRemoval`; the null checks at the
// head of the animation steps and setters cover that gap. The landscape goes last.
void UIMenuIntro::fullRemoval() {
    if (removed_) return;
    removed_ = true;
    killColourblind();
    destroyIntroScreen();
    destroyEnlessScreen();
    destroyAsasultScreen();
    destroyDonorScreen();
    destroyLvSelectScreen();
    destroyExpLvSelScrn();
    destroyLvTutorialScreen();
    destroyCreditsScreen();
    destroySettingsScreen();
    destroyCore();
}

void UIMenuIntro::finalRemoval() {
    // Pending events are dropped before the menu is given up, so none of them is left to call into
    // it.
    Oper::evtRmvAllFromClass(this);
    GridVale::killMainMenu();
}

void UIMenuIntro::destroyCore() {
    // `bgm2` is a sprite with two images of its own, so it is emptied before it is removed as a
    // layer.
    if (bgm2) bgm2->removeChildren(0, -1, true);
    if (core) {
        for (platform::DisplayObject* layer : {static_cast<platform::DisplayObject*>(bg.get()),
                                               static_cast<platform::DisplayObject*>(bgm2.get()),
                                               static_cast<platform::DisplayObject*>(bgm3.get()),
                                               static_cast<platform::DisplayObject*>(bgm4.get()),
                                               static_cast<platform::DisplayObject*>(fg.get())})
            if (layer && core->getChildIndex(layer) >= 0) core->removeChild(layer, true);
    }
    bg.reset();
    bgm2.reset();
    bgm3.reset();
    bgm4.reset();
    fg.reset();
    // This list holds shared pointers to the layer images and would keep them alive after the
    // resets above.
    colourizableImgs.clear();
    dropChild(this, core, true);
    core.reset();
}

// --- 4. Navigation -----------------------------------------------------------

int UIMenuIntro::columnOf(int id) const {
    // Sections count as column 0 because they cover the intro instead of standing beside it.
    // Settings and credits fall through to -1, as does any id not named here.
    if (id == scrnid_intro || isSection(id)) return 0;
    if (id == scrnid_lvsel || id == scrnid_exp_postbought) return 1;
    if (id == scrnid_tutorial) return 2;
    return -1;
}

void UIMenuIntro::toScreen(int id, bool instant) {
    if (!screenIntro) return;
    // The first switch wins. Taken over mid-slide, the second would find the
    // first screen's entry steps begun and never run their way back (two
    // sections open at once, the intro's elements left off screen, no back
    // leading home).
    if (midScrnChange) return;
    // The achievement is requested before the target screen is shown, and only for a switch that
    // was not turned away by the check above.
    if (id == scrnid_credits) GameCenterConductor::earnAchievement("firstocc_seecreds", 800);
    // The two dynamic ids are replaced by real ones first, since neither `columnOf` nor the
    // comparisons below know them. Play leads to the tutorials until they have been explained, and
    // to the level select from then on.
    if (id == scrnid_dynamicplay) id = StoredData::tutorialsExplained() ? scrnid_lvsel : scrnid_tutorial;
    else if (id == scrnid_dynamiclast) id = lastScrnId;
    const int column = columnOf(id);
    // The tutorials lie two columns out, so a slide to or from the intro passes over the level
    // select in column 1. It is shown for the ride in both directions, and `jumpedToScreen` hides
    // it again.
    if (currScrnId == scrnid_tutorial) screenLvSelect->setVisible(true);
    if (id == scrnid_intro) screenIntro->setVisible(true);
    else if (id == scrnid_lvsel) screenLvSelect->setVisible(true);
    else if (id == scrnid_settings) screenSettings->setVisible(true);
    else if (id == scrnid_credits) screenCredits->setVisible(true);
    else if (id == scrnid_tutorial) screenLvSelect->setVisible(true), screenTutorial->setVisible(true);
    else if (id == scrnid_donors) screenIntro->setVisible(true), screenDonors->setVisible(true);
    else if (id == scrnid_endless) screenIntro->setVisible(true), screenEndless->setVisible(true);
    else if (id == scrnid_assault) screenIntro->setVisible(true), screenAssault->setVisible(true);
    else if (id == scrnid_exp_postbought) screenExpLvSel->setVisible(true);
    // Both ids change before the slide starts because `jumpToScreen` and its end callback work out
    // from them which screen is left and which is entered.
    lastScrnId = currScrnId;
    currScrnId = id;
    jumpToScreen(column, instant);
}

void UIMenuIntro::jumpToScreen(int column, bool instant) {
    // Raised here and lowered in `jumpedToScreen`; until then `toScreen` and the back key are
    // ignored.
    midScrnChange = true;
    const int left = lastScrnId;
    if (left == scrnid_intro) introScreenBtnsEnabled(false);
    else if (left == scrnid_lvsel) lvSelScreenBtnsEnabled(false);
    else if (left == scrnid_tutorial) tutorialScreenBtnsEnabled(false);
    else if (left == scrnid_exp_postbought) expLvSelBtnsEnabled(false);
    else if (left == scrnid_settings) settingsScreenBtnsEnabled(false);
    else if (left == scrnid_credits) creditsScreenBtnsEnabled(false);
    else if (left == scrnid_endless) endlessScreenBtnsEnabled(false);
    else if (left == scrnid_assault) assaultScreenBtnsEnabled(false);
    else if (left == scrnid_donors) donorScreenBtnsEnabled(false);
    // `set_animX` reads these two flags on each step to decide whether the slide also fades the
    // tint, so they have to be set before the first step.
    transitioningToExpLvSel = currScrnId == scrnid_exp_postbought;
    transitioningFromExpLvSel = lastScrnId == scrnid_exp_postbought;
    // The menu moves against the column: column 2 gives minus two screen widths, and column -1
    // gives plus one.
    const double target = -(column * screen_over_w);
    if (instant) {
        set_animX(target);
        jumpedToScreen();
    } else {
        // Between the intro and a section the target x is the one already held, so nothing slides.
        // The time still fits the section's entry, whose back button starts at 500 ms and needs
        // 300 ms more.
        Oper::evtTween(this, this, "animX", target, 800, "easeInOut",
                       ::core::Callback::method(this, &UIMenuIntro::jumpedToScreen));
    }
    // Only switches into or out of a section move the intro's elements; the other switches rely on
    // the slide alone.
    if (currScrnId == scrnid_endless) animSwitchToEndless();
    else if (currScrnId == scrnid_intro && lastScrnId == scrnid_endless) animSwitchToIntro();
    else if (currScrnId == scrnid_assault) animSwitchToAssault();
    else if (currScrnId == scrnid_donors) animSwitchToDonors();
    else if (currScrnId == scrnid_intro && lastScrnId == scrnid_assault) animSwitchToIntro(true);
    else if (currScrnId == scrnid_intro && lastScrnId == scrnid_donors) {
        screenDonors->hide();
        Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animSwitchToIntro_3), 200);
    }
    // The alert beside the movie button goes with every switch; `onFullyAnimatedIn` makes a new
    // one on the return to the intro if the cut scene is still unseen.
    killCSAlert();
}

// Ends a switch. The screen left is hidden first and the new one set up afterwards; the order
// matters for the sections, where the first part hides the intro and the second shows it again as
// their backdrop. A section that is left is not hidden here, since its own `hide` has sent its
// children off screen.
void UIMenuIntro::jumpedToScreen() {
    if (!screenIntro) return;
    midScrnChange = false;
    const int left = lastScrnId, now = currScrnId;
    if (left == scrnid_intro) screenIntro->setVisible(false);
    else if (left == scrnid_lvsel) screenLvSelect->setVisible(false);
    else if (left == scrnid_settings) screenSettings->setVisible(false);
    else if (left == scrnid_credits) screenCredits->setVisible(false);
    else if (left == scrnid_exp_postbought) screenExpLvSel->setVisible(false);
    else if (left == scrnid_tutorial) {
        screenTutorial->setVisible(false);
        // The level select was shown only for the slide, so it goes too, unless it is where the
        // slide ended.
        if (now != scrnid_lvsel) screenLvSelect->setVisible(false);
    }
    if (now == scrnid_intro) introScreenBtnsEnabled(true);
    else if (now == scrnid_lvsel) lvSelScreenBtnsEnabled(true);
    else if (now == scrnid_settings) settingsScreenBtnsEnabled(true);
    else if (now == scrnid_credits) creditsScreenBtnsEnabled(true);
    else if (now == scrnid_tutorial) screenLvSelect->setVisible(false), tutorialScreenBtnsEnabled(true);
    else if (now == scrnid_endless) screenIntro->setVisible(true), endlessScreenBtnsEnabled(true);
    else if (now == scrnid_assault) screenIntro->setVisible(true), assaultScreenBtnsEnabled(true);
    else if (now == scrnid_donors) screenIntro->setVisible(true), donorScreenBtnsEnabled(true);
    else if (now == scrnid_exp_postbought) expLvSelBtnsEnabled(true);
    if (now == scrnid_intro) onFullyAnimatedIn();
}

// The landscape moves by the change in x, each layer by its own share, while the screens are
// placed from x itself. A step of -8 moves the ground by -8, `bgm4` by -4 and `bgm2` by -2, which
// gives the depth. Because the screens are placed absolutely, they cannot drift apart over many
// slides.
double UIMenuIntro::set_animX(double x) {
    const double d = x - mAnimX;
    mAnimX = x;
    if (!fg || !screenIntro) return x;
    fg->setX(fg->x() + d);
    bgm2->setX(bgm2->x() + 0.25 * d);
    bgm3->setX(bgm3->x() + 0.33 * d);
    bgm4->setX(bgm4->x() + 0.5 * d);
    // The two repeating strips are pulled back into range after each step, before a long slide can
    // bare an edge.
    checkFg();
    checkBgm3();
    screenIntro->setX(x);
    screenLvSelect->setX(screen_over_w + x);
    screenExpLvSel->setX(screen_over_w + x);
    screenTutorial->setX(2 * screen_over_w + x);
    screenCredits->setX(x - screen_over_w);
    screenSettings->setX(x - screen_over_w);
    const int modeTint = StoredData::get_lastExpLvSelMode_isNormal() ? bgs_col_exp : bgs_col_exp_hardmode;
    // On the way in, x runs from 0 to minus one width and -x / width from 0 to 1. On the way out,
    // x runs back to 0 and x / width + 1 again goes from 0 to 1. Halfway, both give 0.5. Either
    // way the fade starts from the tint being left, so only the two end colours are exchanged.
    if (transitioningToExpLvSel) {
        bgsCol_from = bgs_col_vanilla;
        bgsCol_to = modeTint;
        set_bgsCol(-x / screen_over_w);
    } else if (transitioningFromExpLvSel) {
        bgsCol_from = modeTint;
        bgsCol_to = bgs_col_vanilla;
        set_bgsCol(x / screen_over_w + 1);
    }
    return x;
}

namespace {
// Keeps a repeating strip within [-48, 0] in steps of its period.
void wrapStrip(platform::Image& strip, double step) {
    // Only whole periods are added or taken, so the picture looks unchanged: with a period of 24 a
    // strip at -50 goes to -26 and one at 5 goes to -19. The strip's left edge never ends up to
    // the right of 0.
    double x = strip.x();
    if (x < 0) {
        while (x < -48) x += step;
    } else {
        while (x > 0) x -= step;
    }
    strip.setX(x);
}
}  // namespace

void UIMenuIntro::checkFg() {
    // The ground repeats every 24 units and the trees every 48, so each strip needs its own step;
    // the wrong one would make it jump visibly.
    if (fg) wrapStrip(*fg, 24);
}

void UIMenuIntro::checkBgm3() {
    if (bgm3) wrapStrip(*bgm3, 48);
}

void UIMenuIntro::checkAll() {
    checkFg();
    checkBgm3();
}

void UIMenuIntro::onAndrBack() {
    // The key is ignored during a slide, while the dismisser pop-up is up and while all
    // interaction is disabled.
    if (midScrnChange || LiveData::dismisserpop_shown || LiveData::total_game_interaction_disabled) return;
    if (currScrnId == scrnid_intro) midgame::UIDismisserPop::spawn(true);
    else if (currScrnId == scrnid_lvsel) toScreen(scrnid_intro);
    else if (currScrnId == scrnid_settings) settingsScrnBack();
    else if (currScrnId != lastScrnId) toScreen(lastScrnId);
}

void UIMenuIntro::introScreenBtnsEnabled(bool flag) {
    for (auto* b : {btnAch.get(), btnIntro.get(), btnDonors.get(), btnSettings.get(), btnCredits.get(),
                    btnAssault.get(), btnEndless.get(), btnPlay.get()})
        if (b) b->setEnabled(flag);
}

// This and the switches below pass the flag on and tolerate a screen that is already destroyed, so
// they may be called at any stage of the removal. Settings and credits have just their back button
// switched.
void UIMenuIntro::lvSelScreenBtnsEnabled(bool flag) {
    if (screenLvSelect) screenLvSelect->set_btnsEnabled(flag);
}
void UIMenuIntro::settingsScreenBtnsEnabled(bool flag) {
    if (btnSetBack) btnSetBack->setEnabled(flag);
}
void UIMenuIntro::creditsScreenBtnsEnabled(bool flag) {
    if (btnCrBack) btnCrBack->setEnabled(flag);
}
void UIMenuIntro::tutorialScreenBtnsEnabled(bool flag) {
    if (screenTutorial) screenTutorial->set_btnsEnabled(flag);
}
void UIMenuIntro::endlessScreenBtnsEnabled(bool flag) {
    if (screenEndless) screenEndless->enableBtns(flag);
}
void UIMenuIntro::assaultScreenBtnsEnabled(bool flag) {
    if (screenAssault) screenAssault->enableBtns(flag);
}
void UIMenuIntro::donorScreenBtnsEnabled(bool flag) {
    if (screenDonors) screenDonors->enableBtns(flag);
}
void UIMenuIntro::expLvSelBtnsEnabled(bool flag) {
    if (screenExpLvSel) screenExpLvSel->set_btnsEnabled(flag);
}

void UIMenuIntro::initBtnStates() {
    setupDone_.push_back("initBtnStates");
    // The intro is where a menu starts, so its buttons are live and those of the column screens
    // are not; `jumpedToScreen` enables each screen on arrival.
    introScreenBtnsEnabled(true);
    lvSelScreenBtnsEnabled(false);
    settingsScreenBtnsEnabled(false);
    creditsScreenBtnsEnabled(false);
    tutorialScreenBtnsEnabled(false);
    expLvSelBtnsEnabled(false);
}

// --- 5. Intro screen and cold-start animation --------------------------------

std::shared_ptr<platform::Texture> UIMenuIntro::tex(const std::string& name) {
    return ClassForKvaIn::kvaIn("intro/" + name);
}

int UIMenuIntro::getRndUnit(int exclude, bool second) { return data::UnitsData::getIntroUnit(exclude, second); }
int UIMenuIntro::getRndEnemy(int exclude, bool second) { return data::EnemiesData::getIntroEnemy(exclude, second); }

// Makes one intro button, hidden at first; `setStateAtScreen` or the opening animation shows it.
// It needs `screenIntro`, so `setupCore` has to come first.
UIMenuIntro::Btn UIMenuIntro::introButton(int x, int y, const std::string& name, const ::core::Callback& onTouch,
                                          const ::core::ListPtr& args, bool swap, const std::string& sfxDown,
                                          const std::string& sfxUp) {
    auto b = std::make_shared<KvBtnUIRendered>(x, y, name, onTouch, args, ::core::Callback(), ::core::Callback(), swap, true,
                                               sfxDown, sfxUp);
    screenIntro->addChild(b);
    b->setVisible(false);
    return b;
}

void UIMenuIntro::setupIntroScreen() {
    setupDone_.push_back("setupIntroScreen");
    if (!screenIntro) return;
    // One coin toss decides which of the two units is asked for with the second flag set; the
    // other gets the opposite. Each second pick is told the id of the first as the one to exclude.
    const bool s = ::core::Random::game().next() < 0.5;
    const int u1 = getRndUnit(0, s);
    const int u2 = getRndUnit(u1, !s);
    const int e1 = getRndEnemy(0, false);
    const int e2 = getRndEnemy(e1, true);
    // Returns the first frame under a prefix, or null with a log line, so that a missing animation
    // costs one figure and not the menu.
    auto firstFrame = [](const std::string& prefix) -> std::shared_ptr<platform::Texture> {
        auto frames = util::kvas::ClassForKvmIn::kvmIn(prefix);
        if (frames.empty()) {
            ::core::Log::warn("menu: no frames under \"" + prefix + "\" in the atlas \"intro\"");
            return nullptr;
        }
        return frames.front();
    };
    eyeCandy = std::make_shared<Sprite>();
    // The figures start at the ground's height and `set_animY` keeps them there, so they rise
    // together with the ground.
    eyeCandy->setY(fg ? fg->y() : 0);
    screenIntro->addChild(eyeCandy);
    auto candy = [&](std::shared_ptr<platform::Texture> texture, double x, double y, bool facesLeft) {
        auto image = std::make_shared<platform::Image>(std::move(texture));
        image->setX(x);
        image->setY(y);
        image->setScale(2);
        // The negative scale mirrors the image about its x, so for the figures on the right x is
        // the right edge: one at 300 extends leftwards from there.
        if (facesLeft) image->setScaleX(-image->scaleX());
        eyeCandy->addChild(image);
        return image;
    };
    ecUnitTop = candy(firstFrame("units/" + data::UnitsData::abbr(u1) + "/proc/"), 24, -28, false);
    // Once a campaign has been beaten, a trophy takes the place of one enemy: the upper one for
    // the regular game and the lower one for the second campaign.
    ecEnemyTop = candy(StoredData::regularGameBeenBeaten() ? ClassForKvaIn::kvaIn("misc/trophy1")
                                                           : firstFrame("enemies/" + data::EnemiesData::abbr(e1) + "/idle/"),
                       300, -28, true);
    ecUnitBtm = candy(firstFrame("units/" + data::UnitsData::abbr(u2) + "/proc/"), 0, -12, false);
    ecEnemyBtm = candy(StoredData::expGameBeenBeaten() ? ClassForKvaIn::kvaIn("misc/trophy2")
                                                       : firstFrame("enemies/" + data::EnemiesData::abbr(e2) + "/idle/"),
                       324, -12, true);
    // The first logo starts away from its home height because it is moved in; the second already
    // stands at home because it only shrinks into place.
    logo_1 = logo("intro/logo_1", 160, logo_1_hide_y);
    logo_1->setScale(2);
    logo_1->setAlpha(0);
    screenIntro->addChild(logo_1);
    logo_2 = logo("intro/logo_2", 219, logo_2_home_y);
    logo_2->setScale(2);
    logo_2->setAlpha(0);
    screenIntro->addChild(logo_2);
    auto to = [this](int id) { return ::core::makeList({id}); };
    btnAch = introButton(btnAch_home_x, btnBtms_hide_y, "introachievements",
                         ::core::Callback::method(this, &UIMenuIntro::reqAchievements), nullptr);
    btnPlay = introButton(160, btnPlay_hide_y, "introplay", screenFn(), to(scrnid_dynamicplay));
    btnEndless = introButton(95, btnEndless_hide_y, "endless", screenFn(), to(scrnid_endless));
    btnAssault = introButton(225, btnEndless_hide_y, "assault", screenFn(), to(scrnid_assault));
    // Mind the names of the next two: `btnCredits` opens the settings screen and `btnSettings` the
    // credits, each with the matching picture. The home positions and the moves use the member
    // names, so the pairs have to stay crossed in the same way throughout.
    btnCredits = introButton(btnCredits_home_x, btnBtms_hide_y, "introsettings", screenFn(), to(scrnid_settings));
    btnSettings = introButton(btnSettings_home_x, btnBtms_hide_y, "introcredits", screenFn(), to(scrnid_credits));
    // The swapped look marks a cut scene not yet seen; `spawnCSIntro` takes it away again.
    btnIntro = introButton(btnIntro_home_x, btnIntro_hide_y, "intromovie",
                           ::core::Callback::method(this, &UIMenuIntro::spawnCSIntro), nullptr, !StoredData::seenIntroCS());
    btnDonors = introButton(btnDonor_home_x, btnDonor_hide_y, "kofilogo", screenFn(), to(scrnid_donors));
    // Unlike the other buttons, this one is created at its home height, which is why
    // `setStateAtScreen` gives it no y.
    btnExp = introButton(160, btnExp_home_y, "exp", screenFn(), to(scrnid_exp_postbought), false, "none", "btn_exp");
    for (auto* b : {btnAssault.get(), btnAch.get(), btnEndless.get(), btnDonors.get(), btnIntro.get(), btnSettings.get(),
                    btnCredits.get(), btnExp.get(), btnPlay.get()})
        b->alphaWhenDisabled = 1;
    audio::BGMPlayer::play(audio::BGMPlayer::TRACK_INTRO, audio::BGMPlayer::FADECREEP_SLOW);
}

void UIMenuIntro::animIn_1() {
    // The opening runs once per menu, however often it is triggered.
    if (opened_) return;
    opened_ = true;
    // With no splash up there is nothing to fade out first.
    if (!Main::i) {
        animIn_1p1();
        return;
    }
    Main::finishedLoading(::core::Callback::method(this, &UIMenuIntro::animIn_1p1));
}

void UIMenuIntro::animIn_1p1() {
    // The game loop resumes only now, after the splash has gone, so the first tween does not run
    // behind it.
    platform::Starling::unpauseGame();
    sfx("blank");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_1p5), 80);
}

void UIMenuIntro::animIn_1p5() {
    Oper::tr(" before animIn_1p5() called. bgAnimY before tween: ", get_bgAnimY());
    // The sky moves in two tweens: it speeds up for 1000 ms to -180 and then slows down for 3000
    // ms, so that the joint between them looks like one movement.
    Oper::evtTween(this, this, "bgAnimY", -180, 1000, "easeIn", ::core::Callback::method(this, &UIMenuIntro::animIn_1p6));
}

void UIMenuIntro::animIn_1p6() {
    Oper::tr(" before animIn_1p6() called. bgAnimY after tween: ", get_bgAnimY());
    Oper::evtTween(this, this, "bgAnimY", bg_animtoy, 3000, "easeOut");
    // The layers start to rise together with the sky's second tween, and both take 3000 ms.
    animIn_2();
}

void UIMenuIntro::animIn_2() {
    Oper::tr(" before animIn_2() called. bgAnimY before tween: ", get_bgAnimY());
    Oper::evtTween(this, this, "animY", anim_in_y_dist, 3000, "easeOut",
                   ::core::Callback::method(this, &UIMenuIntro::flattenCore));
    // From here each step starts the next by a timer, not by the end of its tween. Counted from
    // this point, the first logo starts at 1700 ms, the second at 3100 ms, the play button at 3900
    // ms and the last two buttons at 5100 ms.
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_3), 1700);
}

void UIMenuIntro::animIn_3() {
    if (!logo_1) return;
    // Buttons already shown can be tapped while the opening still runs, so a section may be open
    // by now. The logo then only fades in and keeps the height at which the section put it.
    const bool section = isSection(currScrnId);
    logo_1->toAlpha(1, anim_logo_1_ms / 2, "easeInLess");
    if (!section) logo_1->toY(logo_1_home_y, anim_logo_1_ms, anim_logo_1_trn);
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_4), 1400);
}

void UIMenuIntro::animIn_4() {
    if (!logo_2) return;
    // Drawn at twice its final size and still transparent, the logo then shrinks to 2 while it
    // fades in, which gives the impact the sound goes with.
    logo_2->setScale(4);
    logo_2->toAlpha(1, 400, "easeIn");
    logo_2->toScale(2, 2, 400, "easeInOutBack");
    sfx("intro_logobash");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_5), 800);
}

// Brings in one button of the opening animation, with a bounce if the intro itself is showing.
// With a section open it only fades, since moving it home would lay it over the section.
void UIMenuIntro::lateIn(KvBtnUIRendered& btn, double homeY, int ms, const ::core::Callback& onDone) {
    btn.toAlpha(1, ms);
    if (isSection(currScrnId)) {
        // The buttons a section moves sideways take their home height at
        // once; the others keep the height the section gave them.
        if (&btn == btnCredits.get() || &btn == btnSettings.get() || &btn == btnIntro.get() || &btn == btnDonors.get())
            btn.setY(homeY);
        // No movement tween runs on this path, so the end callback is called directly; otherwise
        // `onFullyAnimatedIn` would be lost.
        if (onDone) onDone();
        return;
    }
    btn.toY(homeY, ms, "easeOutBounce", onDone);
}

void UIMenuIntro::animIn_5() {
    if (!btnPlay) return;
    // The alpha goes to 0 before the button becomes visible, so it does not flash up at full
    // strength. The later steps keep to the same order.
    btnPlay->setAlpha(0);
    btnPlay->setVisible(true);
    lateIn(*btnPlay, btnPlay_home_y, 600);
    sfx("intro_btnbash");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_5p5), 250);
}

void UIMenuIntro::animIn_5p5() {
    if (!btnEndless) return;
    btnEndless->setAlpha(0);
    btnEndless->setVisible(true);
    lateIn(*btnEndless, btnEndless_home_y, 500);
    sfx("intro_btnbash");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_5p6), 150);
}

void UIMenuIntro::animIn_5p6() {
    if (!btnAssault) return;
    btnAssault->setAlpha(0);
    btnAssault->setVisible(true);
    lateIn(*btnAssault, btnEndless_home_y, 500);
    sfx("intro_btnbash");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_5p7), 250);
    // Signing in to the game centre branches off here on its own timer, and the rest of the
    // opening does not wait for it.
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::initGC), 500);
}

void UIMenuIntro::animIn_5p7() {
    if (!btnExp) return;
    btnExp->setAlpha(0);
    btnExp->setVisible(true);
    lateIn(*btnExp, btnExp_home_y, 500);
    // No filter is made if `setStateAtScreen` got there first; a second one would start a second
    // shine loop.
    if (allow_ca_filter && !expBtnFilter) {
        expBtnFilter = std::make_shared<platform::ShineFilter>();
        attachExpBtnFilter();
        beginExpBtnFilterAnim();
    }
    sfx("intro_btnbash");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_6), 250);
}

void UIMenuIntro::animIn_6() {
    if (!btnCredits) return;
    for (auto* b : {btnCredits.get(), btnSettings.get(), btnIntro.get(), btnDonors.get(), btnAch.get()}) b->setAlpha(0);
    for (auto* b : {btnCredits.get(), btnSettings.get(), btnIntro.get(), btnDonors.get()}) b->setVisible(true);
    btnAch->setVisible(false);
    lateIn(*btnCredits, btnBtms_home_y, 400);
    sfx("intro_btnbash");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_7), 100);
}

void UIMenuIntro::animIn_7() {
    if (!btnAch) return;
    lateIn(*btnAch, btnBtms_home_y, 400);
    // `animIn_6` has hidden this button, so its step normally passes in silence; the sound belongs
    // to a button that can be seen.
    if (btnAch->visible()) sfx("intro_btnbash");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_8), 100);
}

void UIMenuIntro::animIn_8() {
    if (!btnSettings) return;
    lateIn(*btnSettings, btnBtms_home_y, 400);
    sfx("intro_btnbash");
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animIn_9), 100);
}

void UIMenuIntro::animIn_9() {
    if (!btnIntro) return;
    lateIn(*btnIntro, btnDonor_home_y, 400);
    // The opening ends with this button, whose arrival triggers the cut-scene alert.
    lateIn(*btnDonors, btnDonor_home_y, 400, ::core::Callback::method(this, &UIMenuIntro::onFullyAnimatedIn));
    sfx("intro_btnbash");
}

void UIMenuIntro::onFullyAnimatedIn() {
    // May be called again on each return to the intro: an alert already up, or a cut scene already
    // seen, ends it here.
    if (alertCSIntro || !screenIntro || StoredData::seenIntroCS()) return;
    auto frames = util::kvas::ClassForKvmIn::kvmIn("intro/csalert");
    if (frames.empty()) {
        ::core::Log::warn("menu: no frames under \"intro/csalert\" in the atlas \"intro\"");
        return;
    }
    alertCSIntro = std::make_shared<display::eyecandy::SimplestAnim>(frames, 100, 232, 16, true, false);
    screenIntro->addChild(alertCSIntro);
}

void UIMenuIntro::killCSAlert() {
    if (!alertCSIntro) return;
    // Detached without disposal, because the animation's own `Destroy` follows. The reset lets
    // `onFullyAnimatedIn` make a new alert later.
    dropChild(screenIntro.get(), alertCSIntro);
    alertCSIntro->Destroy();
    alertCSIntro.reset();
}

void UIMenuIntro::spawnCSIntro() {
    killCSAlert();
    scenes::CutScene::spawn("intro");
    if (btnIntro) btnIntro->reskin("intromovie", false);
}

void UIMenuIntro::reqAchievements() { GameCenterConductor::showAchievements(); }
void UIMenuIntro::initGC() { GameCenterConductor::authLocalPlayer(); }

void UIMenuIntro::attachExpBtnFilter() { btnExp->setFilter(expBtnFilter); }

// An endless loop: both values jump to their start, run for 4000 ms, and the end of the intensity
// tween calls this method again. The intensity reaches 0 just then, so the jump of the position
// back to its start is not seen. The loop ends when the tweens are cancelled or the filter is
// gone.
void UIMenuIntro::beginExpBtnFilterAnim() {
    if (!expBtnFilter) return;
    expBtnFilter->setIntensity(3);
    expBtnFilter->setPosition(-0.005);
    Oper::evtTween(this, expBtnFilter.get(), "position", -3, 4000, "easeOutIn");
    Oper::evtTween(this, expBtnFilter.get(), "intensity", 0, 4000, "easeOut",
                   ::core::Callback::method(this, &UIMenuIntro::beginExpBtnFilterAnim));
}

void UIMenuIntro::ceaseExpBtnFilterAnim() {
    if (!expBtnFilter) return;
    Oper::evtTweenCancel(this, expBtnFilter.get(), "position");
    Oper::evtTweenCancel(this, expBtnFilter.get(), "intensity");
}

void UIMenuIntro::destroyIntroScreen() {
    if (expBtnFilter) {
        // The tweens hold a plain pointer to the filter, so they are cancelled before it is
        // disposed; after that it is taken off the button, which would otherwise go on drawing
        // with it.
        ceaseExpBtnFilterAnim();
        if (btnExp) btnExp->setFilter(nullptr);
        expBtnFilter->dispose();
        expBtnFilter.reset();
    }
    if (!screenIntro) return;
    if (eyeCandy) {
        eyeCandy->removeChildren(0, -1, true);
        dropChild(screenIntro.get(), eyeCandy, true);
    }
    ecUnitTop.reset(), ecUnitBtm.reset(), ecEnemyTop.reset(), ecEnemyBtm.reset();
    eyeCandy.reset();
    for (auto* l : {&logo_1, &logo_2}) {
        if (!*l) continue;
        dropChild(screenIntro.get(), *l);
        (*l)->Destroy();
        l->reset();
    }
    // The loop runs over the addresses of the members, so that each reset clears the member itself
    // and not a copy of the pointer.
    for (auto* b : {&btnPlay, &btnExp, &btnEndless, &btnAssault, &btnCredits, &btnSettings, &btnIntro, &btnDonors, &btnAch}) {
        if (!*b) continue;
        (*b)->Destroy();
        b->reset();
    }
    // The alert hangs on the intro sprite, so it has to go while that sprite still exists.
    killCSAlert();
    screenIntro->removeChildren(0, -1, true);
    dropChild(this, screenIntro);
    screenIntro.reset();
}

// --- 6. Sections --------------------------------------------------------------

void UIMenuIntro::setupEndlessScreen() {
    setupDone_.push_back("setupEndlessScreen");
    // The play button of this section passes 77 to `toLevel`, and the assault section 78. The
    // title has to be exactly "assault" there, because the section compares it to choose the score
    // request.
    if (screenEndless) screenEndless->setup(screenFn(), ::core::makeList({scrnid_intro}), levelFn(), ::core::makeList({77}), "endless");
}

void UIMenuIntro::setupAssaultScreen() {
    setupDone_.push_back("setupAssaultScreen");
    if (screenAssault) screenAssault->setup(screenFn(), ::core::makeList({scrnid_intro}), levelFn(), ::core::makeList({78}), "assault");
}

void UIMenuIntro::setupDonorScreen() {
    setupDone_.push_back("setupDonorScreen");
    if (screenDonors)
        screenDonors->setup(screenFn(), ::core::makeList({scrnid_intro}),
                            ::core::Callback::method(this, &UIMenuIntro::openDonationPage), std::make_shared<::core::List>(),
                            "supporters");
}

void UIMenuIntro::openDonationPage() {
    const auto address = util::GameSettings::get(util::GameSettings::donate_url);
    if (!address || address->empty()) {
        // The flag is static, so the message appears once per run of the program, even if the menu
        // is rebuilt in between.
        static bool told = false;
        if (!told) ::core::Log::info("no donation page is set (donate_url): the donate button opens nothing");
        told = true;
        return;
    }
    platform::System::allowPage(*address);
    platform::System::openURL(*address);
}

namespace {
// One row of the intro elements' moves: a button or logo, the property, the
// target and the time.
struct Move {
    platform::DisplayObject* target;
    const char* property;
    double value;
    int ms;
};
}  // namespace

// Starts one tween per row and skips the rows whose element no longer exists. The tweens are
// registered under the menu, so `finalRemoval` drops them along with its other events.
static void runMoves(UIMenuIntro* menu, std::initializer_list<Move> moves) {
    for (const Move& m : moves)
        if (m.target) Oper::evtTween(menu, m.target, m.property, m.value, m.ms, "easeOut");
}

// Every intro element off the screen edges; the chosen section's button
// leaves more slowly than its neighbour.
void UIMenuIntro::moveIntroOut(int endlessMs, int assaultMs) {
    // Credits, settings, movie and supporters leave sideways, and everything else vertically.
    // `lateIn` depends on this split when it decides which buttons may take their home height
    // while a section is open.
    runMoves(this, {{logo_1.get(), "y", double(em_y_logo1), 600}, {logo_2.get(), "y", double(em_y_logo2), 600},
                    {btnPlay.get(), "y", double(em_y_play), 450}, {btnEndless.get(), "y", double(em_y_endless), endlessMs},
                    {btnAssault.get(), "y", double(em_y_endless), assaultMs},
                    {btnCredits.get(), "x", double(em_x_credits), 300}, {btnSettings.get(), "x", double(em_x_settings), 300},
                    {btnIntro.get(), "x", double(em_x_intro), 300}, {btnDonors.get(), "x", double(em_x_donors), 300},
                    {btnAch.get(), "y", double(em_y_ach), 300}, {btnExp.get(), "y", double(em_y_exp), 300}});
}

// Every intro element home again; the second-campaign button arrives last.
void UIMenuIntro::moveIntroHome(int endlessMs, int assaultMs, int expMs) {
    // Each element returns on the axis on which it left, so a row changed here or in
    // `moveIntroOut` has to be changed in both.
    runMoves(this, {{logo_1.get(), "y", double(logo_1_home_y), 600}, {logo_2.get(), "y", double(logo_2_home_y), 600},
                    {btnPlay.get(), "y", double(btnPlay_home_y), 450},
                    {btnEndless.get(), "y", double(btnEndless_home_y), endlessMs},
                    {btnAssault.get(), "y", double(btnEndless_home_y), assaultMs},
                    {btnCredits.get(), "x", double(btnCredits_home_x), 300},
                    {btnSettings.get(), "x", double(btnSettings_home_x), 300},
                    {btnIntro.get(), "x", double(btnIntro_home_x), 300}, {btnDonors.get(), "x", double(btnDonor_home_x), 300},
                    {btnAch.get(), "y", double(btnBtms_home_y), 300}, {btnExp.get(), "y", double(btnExp_home_y), expMs}});
}

void UIMenuIntro::animSwitchToEndless() {
    if (!logo_1) return;
    // The intro's elements start to leave at once, while the section's own children wait for the
    // 200 and 500 ms timers in `show`.
    moveIntroOut(600, 450);
    screenEndless->show();
}

void UIMenuIntro::animSwitchToAssault() {
    if (!logo_1) return;
    moveIntroOut(450, 600);
    screenAssault->show();
}

void UIMenuIntro::animSwitchToDonors() {
    if (!logo_1) return;
    // The supporters section uses the same times as the assault section, as it has no button of
    // its own among the two timed ones.
    moveIntroOut(450, 600);
    screenDonors->show();
    GameCenterConductor::earnAchievement("firstocc_seedonors");
}

void UIMenuIntro::animSwitchToIntro(bool fromAssault) {
    if (fromAssault) {
        if (screenAssault) screenAssault->hide();
        // The delay equals the 200 ms the section's play button takes to leave, so the returning
        // elements do not cross it.
        Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animSwitchToIntro_3), 200);
    } else {
        if (screenEndless) screenEndless->hide();
        Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animSwitchToIntro_2), 200);
    }
}

// Takes the same two steps as the supporters branch in `jumpToScreen`, so a change to the timing
// belongs in both places.
void UIMenuIntro::animSwitchToIntroFromDonors() {
    if (screenDonors) screenDonors->hide();
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIMenuIntro::animSwitchToIntro_3), 200);
}

void UIMenuIntro::animSwitchToIntro_2() {
    // On the way back, too, the times tell where the player came from: after the endless section
    // its button is home in 450 ms and the assault button in 550; `animSwitchToIntro_3` has the
    // two the other way round.
    if (logo_1) moveIntroHome(450, 550, 660);
}

void UIMenuIntro::animSwitchToIntro_3() {
    if (logo_1) moveIntroHome(550, 450, 700);
}

// Detaches a screen, destroys it and clears the menu's pointer through the reference, so a
// repeated call finds null and returns.
template <class T>
static void destroyScreen(UIMenuIntro* menu, std::shared_ptr<T>& screen) {
    if (!screen) return;
    if (menu->getChildIndex(screen.get()) >= 0) menu->removeChild(screen.get());
    screen->Destroy();
    screen.reset();
}

void UIMenuIntro::destroyLvSelectScreen() { destroyScreen(this, screenLvSelect); }
void UIMenuIntro::destroyExpLvSelScrn() { destroyScreen(this, screenExpLvSel); }
void UIMenuIntro::destroyLvTutorialScreen() { destroyScreen(this, screenTutorial); }
void UIMenuIntro::destroyEnlessScreen() { destroyScreen(this, screenEndless); }
void UIMenuIntro::destroyAsasultScreen() { destroyScreen(this, screenAssault); }
void UIMenuIntro::destroyDonorScreen() { destroyScreen(this, screenDonors); }

// --- 7. Settings, credits and the image factories -------------------------------

UIMenuIntro::Img UIMenuIntro::setImg(const std::string& name, double scale, int x, int y, bool touchable, bool centred) {
    auto image = plainImg(name);
    // The pivot is taken before the scale is set because it counts in unscaled units while the
    // width includes the scale. An image 100 wide needs the pivot 50; read after scaling by 2, the
    // result would be 100 and the image would hang off its centre.
    if (centred) {
        image->setPivotX(image->width() / 2);
        image->setPivotY(image->height() / 2);
    }
    image->setScaleY(scale);
    image->setScaleX(scale);
    image->setX(x);
    image->setY(y);
    image->setTouchable(touchable);
    return image;
}

// Intro images are placed by their centre, whereas those of `creditsImg` below are placed by their
// top left corner; the same coordinates mean different places in the two.
UIMenuIntro::Img UIMenuIntro::introImg(const std::string& name, double scale, int x, int y, bool touchable) {
    return setImg("intro/" + name, scale, x, y, touchable, true);
}

UIMenuIntro::Img UIMenuIntro::creditsImg(const std::string& name, double scale, int x, int y, bool touchable) {
    return setImg("intro/cred/" + name, scale, x, y, touchable, false);
}

void UIMenuIntro::setupSettingsScreen() {
    setupDone_.push_back("setupSettingsScreen");
    if (!screenSettings) return;
    btnSetBack = std::make_shared<BtnUIRendered>(267, 457, "introbkright", screenFn(), ::core::makeList({scrnid_intro}));
    screenSettings->addChild(btnSetBack);
    screenSettings->addChild(introImg("settitle", 2, 160, 40));
    // The sound panel is a shared object that the menu only borrows, so `destroySettingsScreen`
    // treats it apart from the other children.
    auto sound = controls::UISoundOpts::get_i();
    sound->setY(82);
    screenSettings->addChild(sound);
    screenSettings->addChild(introImg("settings_bg", 2, 160, 284));
    screenSettings->addChild(std::make_shared<BtnUIRendered>(160, 286, "colorblind",
                                                             ::core::Callback::method(this, &UIMenuIntro::invokeColourblind),
                                                             std::make_shared<::core::List>()));
    // At size 8 the face's capitals came out 6.5 units high: at 16 they are
    // 13, one stage unit a texel, and the line, 104 units wide, is centred
    // on (58, 466) so that it stays on the stage, over the menu's earth.
    auto version = std::make_shared<platform::TextField>(
        200, 50, std::string("VERSION ") + GridVale::gameVersion, platform::TextFormat("11px16intro", 16, 0xFFFFFF));
    // The field is 200 by 50, so its centre lies at -42 + 100 = 58 and 441 + 25 = 466; a change of
    // its size has to be balanced here.
    version->setX(-42);
    version->setY(441);
    screenSettings->addChild(version);
    btnSetBack->alphaWhenDisabled = 1;
}

void UIMenuIntro::settingsScrnBack() {
    // With the colour-blind pop-up open, back closes only the pop-up and shows the settings again,
    // sending neither the reset nor the save event. A second press then leads to the intro.
    if (popColourblind) {
        killColourblind();
        if (screenSettings) screenSettings->setVisible(true);
        return;
    }
    toScreen(scrnid_intro);
}

void UIMenuIntro::destroySettingsScreen() {
    if (!screenSettings) return;
    // The panel is detached first because the call below disposes whatever is still on the screen.
    // Asking whether it exists avoids reaching for one that was never made.
    if (controls::UISoundOpts::isInitiated()) {
        // Taken off the settings screen, the panel empties and forgets itself.
        auto* panel = controls::UISoundOpts::get_inst();
        if (screenSettings->getChildIndex(panel) >= 0) screenSettings->removeChild(panel);
    }
    screenSettings->removeChildren(0, -1, true);
    btnSetBack.reset();
    dropChild(this, screenSettings);
    screenSettings.reset();
}

void UIMenuIntro::setupCreditsScreen() {
    setupDone_.push_back("setupCreditsScreen");
    if (!screenCredits) return;
    btnCrBack = std::make_shared<BtnUIRendered>(267, 457, "introbkright", screenFn(), ::core::makeList({scrnid_intro}));
    btnCrBack->alphaWhenDisabled = 1;
    screenCredits->addChild(btnCrBack);
    // Three pages lie on top of one another and only the first starts visible; `credSwitch` turns
    // them.
    cred_whos = std::make_shared<Sprite>();
    cred_st = std::make_shared<Sprite>();
    cred_mk = std::make_shared<Sprite>();
    screenCredits->addChild(cred_whos);
    screenCredits->addChild(cred_st);
    screenCredits->addChild(cred_mk);
    screenCredits->addChild(creditsImg("title", 2, 32, 24));
    screenCredits->addChild(creditsImg("avs", 2, 20, 322));
    cred_switchBtn = std::make_shared<BtnUIRendered>(164, 362, "tree", ::core::Callback::method(this, &UIMenuIntro::credSwitch),
                                                     std::make_shared<::core::List>(), ::core::Callback(), ::core::Callback(),
                                                     false, true, "btn_2_down", "btn_2_up");
    screenCredits->addChild(cred_switchBtn);
    cred_st->setVisible(false);
    cred_mk->setVisible(false);
    cred_whos->addChild(creditsImg("who_1", 1, 22, 97));
    cred_whos->addChild(creditsImg("who_2", 1, 66, 160));
    cred_whos->addChild(creditsImg("who_3", 1, 102, 223));
    cred_whos->addChild(creditsImg("who_4", 1, 148, 275));
    cred_st->addChild(creditsImg("st", 1, 82, 114));
    cred_mk->addChild(creditsImg("who_5", 1, 65, 114));
}

void UIMenuIntro::credSwitch() {
    GameCenterConductor::earnAchievement("firstocc_seecredstree");
    if (!cred_mk) return;
    // The pages turn in a ring, from `cred_whos` to `cred_mk`, to `cred_st` and back to
    // `cred_whos`. Each branch hides one page and shows one, so exactly one stays visible.
    if (cred_mk->visible()) {
        cred_mk->setVisible(false);
        cred_st->setVisible(true);
    } else if (cred_st->visible()) {
        cred_st->setVisible(false);
        cred_whos->setVisible(true);
    } else {
        cred_whos->setVisible(false);
        cred_mk->setVisible(true);
    }
}

void UIMenuIntro::destroyCreditsScreen() {
    if (!screenCredits) return;
    if (cred_switchBtn) {
        // The switch button is taken off and destroyed by itself, ahead of the general clearing,
        // so that it is not disposed a second time as a child of the screen.
        dropChild(screenCredits.get(), cred_switchBtn);
        cred_switchBtn->Destroy();
        cred_switchBtn.reset();
    }
    for (auto* page : {cred_whos.get(), cred_st.get(), cred_mk.get()})
        if (page) page->removeChildren(0, -1, true);
    screenCredits->removeChildren(0, -1, true);
    cred_mk.reset(), cred_st.reset(), btnCrBack.reset(), cred_whos.reset();
    dropChild(this, screenCredits);
    screenCredits.reset();
}

// --- 8. Colour-blind pop-up -----------------------------------------------------

void UIMenuIntro::invokeColourblind() {
    if (popColourblind) return;
    if (screenSettings) screenSettings->setVisible(false);
    popColourblind = std::make_shared<Sprite>();
    // The pop-up hangs on the menu and not on the settings screen, so hiding that screen does not
    // hide the pop-up with it.
    addChild(popColourblind);
    popColourblind->addChild(introImg("colorblind_bg", 2, 160, 206));
    popColourblind->addChild(std::make_shared<ColourblindSelection>());
    popColourblind->addChild(std::make_shared<BtnUIRendered>(102, 360, "reset",
                                                             ::core::Callback::method(this, &UIMenuIntro::resetColorblind),
                                                             std::make_shared<::core::List>()));
    popColourblind->addChild(std::make_shared<BtnUIRendered>(218, 360, "save",
                                                             ::core::Callback::method(this, &UIMenuIntro::saveColorblind),
                                                             std::make_shared<::core::List>()));
}

// Only sends the event; the pop-up stays open and nothing is saved yet.
void UIMenuIntro::resetColorblind() { Oper::dis(events::UICmdEvt::COLOURBLIND_RESET); }

void UIMenuIntro::saveColorblind() {
    // The event goes out while the pop-up and its selection still exist, so a listener inside them
    // can still answer it.
    Oper::dis(events::UICmdEvt::COLOURBLIND_SAVE);
    killColourblind();
    if (screenSettings) screenSettings->setVisible(true);
}

void UIMenuIntro::killColourblind() {
    if (!popColourblind) return;
    // The member is cleared before the teardown, so a nested call returns at once; the local
    // pointer keeps the pop-up alive until it has been disposed.
    auto pop = popColourblind;
    popColourblind.reset();
    dropChild(this, pop);
    pop->removeChildren(0, -1, true);
    pop->dispose();
}

}  // namespace gridvale::uui::intromenu
