/*
 * Plays the end-of-level animations as chains of timed steps: a step starts its tweens and books
 * the next one through later, which ties it to the value seq_ has at that moment. onLevelWin,
 * onGameOver and clear each raise seq_, so steps booked before them do nothing when they fire. The
 * rows, options and statistics are separate panels that the steps fetch through adopt, place
 * transparent, and slide in afterwards. LiveData's mode flags are read again inside the steps and
 * choose both the path and the heights.
 */
#include "gridvale/uui/endoflvscrn/UIWinLossScreen.h"

#include "Oper.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/uui/controls/UILevelOpts.h"
#include "gridvale/uui/controls/UIWinScrnOpts.h"
#include "gridvale/uui/endoflvscrn/UIAMFinStatsScrn.h"
#include "gridvale/uui/endoflvscrn/UIEMFinStatsScrn.h"
#include "gridvale/uui/endoflvscrn/UIWinScrnAwards.h"
#include "gridvale/uui/endoflvscrn/UIWinScrnStars.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Starling.h"

namespace gridvale::uui::endoflvscrn {

using gridvale::audio::BGMPlayer;
using gridvale::audio::SFXPlayer;
using gridvale::data::LiveData;
using gridvale::uui::controls::ScreenTex;
using gridvale::uui::controls::UILevelOpts;
using gridvale::uui::controls::UIWinScrnOpts;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;
using kv::ol::vor::kelvar::display::KvImage;
namespace E = gridvale::events;

namespace {
// The two modes that show a statistics panel on a loss. The title then rests at 140 and the
// options at 300 instead of 190 and 250, which leaves room for the panel at 200.
bool scoreMode() { return LiveData::endless_mode || LiveData::assault_mode; }

// Fetches a band and adds it as the screen's child. A band that another
// owner shows (the pause menu's level options) is taken from it first: it
// empties itself as it leaves, so a fresh one is fetched in its place.
template <class Band>
Band* adopt(KvDisplayObjContainer& screen, Band* (*get)()) {
    Band* band = get();
    if (band->parent() && band->parent() != &screen) {
        band->parent()->removeChild(band);
        band = get();
    }
    // A band already on this screen is not added again, so several steps may adopt the same one.
    if (band->parent() != &screen) screen.addChild(band->sharedSelf());
    return band;
}

// Does nothing for null or for a band that sits in another container, so it can be called twice
// for one band and leaves a band shown elsewhere alone.
template <class Band>
void removeIfChild(KvDisplayObjContainer& screen, Band* band) {
    if (band && band->parent() == &screen) screen.removeChild(band);
}
}  // namespace

UIWinLossScreen::UIWinLossScreen() : KvDisplayObjContainer(0, 0, "UIWinLossScreen") {
    setPivotX(0);
    setPivotY(0);
    // Has to come before the images below, which are built from these textures.
    refreshTextures();
    bg = std::make_shared<KvImage>(bgDark);
    addChild(bg);
    bg->setPivotX(0);
    bg->setPivotY(0);
    bg->setScaleX(16);
    bg->setScaleY(16);
    bg->setX(gridvale::consts::VUNDERTHEHOOD::covers_offset_x);
    bg->setY(gridvale::consts::VUNDERTHEHOOD::covers_offset_y);
    title = std::make_shared<KvImage>(titleLoss, 160, 200);
    addChild(title);
    title->setScaleX(2);
    title->setScaleY(2);
    title->setTouchable(false);
    setVisible(false);
    Oper::evtAlways(this, E::GameFlowEvt::GAME_OVER_TRIGGERED, core::Callback::method(this, &UIWinLossScreen::onGameOver));
    Oper::evtAlways(this, E::GameFlowEvt::LEVELWIN_TRIGGERED, core::Callback::method(this, &UIWinLossScreen::onLevelWin));
    Oper::evtAlways(this, E::GameFlowEvt::LEVEL_CLEARPREVIOUS, core::Callback::method(this, &UIWinLossScreen::clear));
    Oper::evtAlways(this, E::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    core::Callback::method(this, &UIWinLossScreen::refreshTextures));
}

UIWinLossScreen::~UIWinLossScreen() { endLife(); }

// The number is copied when the step is booked and compared when it fires. A step booked under 4
// still fires after clear has raised seq_ to 5, but finds 4 != 5 and does nothing.
core::Callback UIWinLossScreen::guarded(void (UIWinLossScreen::*step)()) {
    const int token = seq_;
    return core::Callback::bound(this, [this, token, step] {
        if (token == seq_) (this->*step)();
    });
}

// The delay counts from this call, so two calls in one step run side by side, not one after the
// other.
void UIWinLossScreen::later(int ms, void (UIWinLossScreen::*step)()) { Oper::evtOnceTimed(this, guarded(step), ms); }

// Replaces only the stored textures. The cover and title take them up when the next sequence calls
// setTexture.
void UIWinLossScreen::refreshTextures() {
    bgDark = ScreenTex::ui("misc/cover");
    bgLight = ScreenTex::ui("misc/coverwh");
    titleWin = ScreenTex::ui("textpops/victory");
    titleLoss = ScreenTex::ui("textpops/defeated");
    titleTutWin = ScreenTex::ui("textpops/welldone");
}

// --- Win -------------------------------------------------------------------

void UIWinLossScreen::onLevelWin() {
    // Raised before anything is booked, so steps left from an earlier sequence are void and the
    // new ones carry the new number.
    ++seq_;
    stopOwnTweens();
    BGMPlayer::fadeOut();
    platform::Starling::pauseGame();
    setVisible(true);
    lastViewWasLoss = false;
    // Decided once per sequence; the later steps read gameWin for their bands, delays and heights.
    gameWin = LiveData::current_level == 99 || LiveData::current_level == 36;
    bg->setTexture(bgLight);
    title->setTexture(LiveData::tutorial_mode ? titleTutWin : titleWin);
    title->setAlpha(0);
    bg->setAlpha(0);
    title->setY(win_title_init_y);
    if (gameWin) {
        title->setVisible(false);
        // A picture left from an earlier game win is taken out and destroyed before the pointer is
        // overwritten, or it would stay among the children.
        if (titleGameWin) {
            removeChild(titleGameWin.get());
            titleGameWin->Destroy();
        }
        titleGameWin = std::make_shared<KvImage>(ScreenTex::ui("textpops/congrats"), 160, win_title_init_y);
        addChild(titleGameWin);
        titleGameWin->setAlpha(0);
    } else {
        title->setVisible(true);
    }
    lvWin_1();
}

// The next step starts at 300 ms, while the cover still has 100 ms of its fade to go, so the title
// pops into a brightening screen.
void UIWinLossScreen::lvWin_1() {
    bg->toAlpha(bg_alpha_win, 400, "easeOut");
    later(300, &UIWinLossScreen::lvWin_2);
}

// A method of its own so that later can book it under the sequence number: a win cleared within
// the 200 ms does not start its track over the next level.
void UIWinLossScreen::playWinMusic() { BGMPlayer::play(BGMPlayer::TRACK_VICTORY); }

// The game-win picture grows from almost nothing to scale 1, while the ordinary title shrinks from
// 6 to its resting scale of 2.
void UIWinLossScreen::lvWin_2() {
    if (gameWin && titleGameWin) {
        titleGameWin->setScaleX(0.001);
        titleGameWin->setScaleY(0.001);
        titleGameWin->toAlpha(1, 300, "linear");
        titleGameWin->toScale(1, 1, 1100, "easeOutElasticP2");
        SFXPlayer::play("victoryin", SFXPlayer::TYPE_COMMON);
    } else {
        title->setScaleX(6);
        title->setScaleY(6);
        title->toAlpha(1, 400, "linear");
        title->toScale(2, 2, 900, "easeOutElasticP2");
        if (LiveData::music_muted) SFXPlayer::play("victoryin", SFXPlayer::TYPE_COMMON);
    }
    // Both waits outlast the pop above (1100 of 3000 ms, 900 of 1500 ms), so lvWin_3 moves a title
    // that has settled.
    later(gameWin ? 3000 : 1500, &UIWinLossScreen::lvWin_3);
    later(200, &UIWinLossScreen::playWinMusic);
}

void UIWinLossScreen::lvWin_3() {
    if (gameWin && titleGameWin) {
        titleGameWin->toY(gamewin_title_home_y, 1000, "easeInOut");
    } else {
        // The title rests at 180 in a tutorial, 140 in a puzzle level and 60 otherwise, where the
        // star row needs the space below it. The tutorial flag is tested first and wins if both
        // are set.
        const int y = LiveData::tutorial_mode ? tutwin_title_home_y
                      : LiveData::puzzle_mode ? pzmdwin_title_home_y
                                              : win_title_home_y;
        title->toY(y, 500, "easeInOut");
    }
    // A tutorial has no rows to bring in, so it goes straight to the options, 100 ms after the
    // title's 500 ms slide ends.
    if (LiveData::tutorial_mode) {
        later(600, &UIWinLossScreen::lvWin_8);
        return;
    }
    if (!LiveData::puzzle_mode) {
        // The rows are only placed here, transparent and 8 below their resting height (112 for
        // 104); lvWin_4 and lvWin_6 fade and slide them in.
        auto* stars = adopt(*this, &UIWinScrnStars::get_i);
        stars->setX(0);
        stars->setY(gameWin ? gamewin_winstars_hide_y : winstars_hide_y);
        stars->setAlpha(0);
    }
    if (!gameWin) {
        auto* awards = adopt(*this, &UIWinScrnAwards::get_i);
        awards->setX(0);
        awards->setY(LiveData::puzzle_mode ? pzmd_winawards_hide_y : winawards_hide_y);
        awards->setAlpha(0);
    }
    // Puzzle levels skip lvWin_4 and lvWin_5, which handle the star row. On a game win the 1100 ms
    // wait lets the 1000 ms title slide finish; otherwise the row starts 100 ms before the title
    // arrives.
    later(gameWin ? 1100 : 400, LiveData::puzzle_mode ? &UIWinLossScreen::lvWin_6 : &UIWinLossScreen::lvWin_4);
}

void UIWinLossScreen::lvWin_4() {
    // get_inst is used because get_i would reset the row; if there is no row, the slide is skipped
    // and the chain goes on.
    if (auto* stars = UIWinScrnStars::get_inst()) {
        stars->toAlpha(1, 400, "easeOut");
        stars->toY(gameWin ? gamewin_winstars_home_y : winstars_home_y, 400, "easeOut");
    }
    later(500, &UIWinLossScreen::lvWin_5);
}

void UIWinLossScreen::lvWin_5() {
    // Fetching through get_i resets the stars to their start state, which show needs for its pops,
    // and builds a new row if the old one has gone.
    adopt(*this, &UIWinScrnStars::get_i)->show();
    // The row needs 1300 ms in all: its last star lands at 360 + 900 = 1260 ms and its button is
    // in at 1000 + 300. A game win has no awards row and goes on to the options.
    later(1800, gameWin ? &UIWinLossScreen::lvWin_8 : &UIWinLossScreen::lvWin_6);
}

void UIWinLossScreen::lvWin_6() {
    if (auto* awards = UIWinScrnAwards::get_inst()) {
        awards->toAlpha(1, 400, "easeOut");
        awards->toY(LiveData::puzzle_mode ? pzmd_winawards_home_y : winawards_home_y, 400, "easeOut");
    }
    later(500, &UIWinLossScreen::lvWin_7);
}

void UIWinLossScreen::lvWin_7() {
    adopt(*this, &UIWinScrnAwards::get_i)->show();
    // The third award starts at 320 ms and fades for 500, so the awards are in by 820 ms, before
    // the options appear.
    later(1100, &UIWinLossScreen::lvWin_8);
}

void UIWinLossScreen::enableWinOpts() { UIWinScrnOpts::enableBtns(true); }

// Last step of the win chain, reached from lvWin_3 in a tutorial, from lvWin_5 on a game win
// outside puzzle levels, and otherwise from lvWin_7.
void UIWinLossScreen::lvWin_8() {
    auto* opts = adopt(*this, &UIWinScrnOpts::get_i);
    opts->setX(0);
    opts->setAlpha(0);
    // Each pair starts 8 below its resting height, for example 396 to 388. The tests run in order,
    // so a game win takes precedence over the tutorial and puzzle heights.
    int from = winopts_init_y, to = winopts_home_y;
    if (gameWin) {
        from = gamewin_opts_init_y;
        to = gamewin_opts_home_y;
    } else if (LiveData::tutorial_mode) {
        from = tutwinopts_init_y;
        to = tutwinopts_home_y;
    } else if (LiveData::puzzle_mode) {
        from = pzmd_winopts_init_y;
        to = pzmd_winopts_home_y;
    }
    opts->setY(from);
    const int ms = gameWin ? 800 : 400;
    // The tween's completion does not pass through later, so it carries its own copy of the
    // number; otherwise a fade ending after clear could still enable the buttons.
    const int token = seq_;
    opts->toAlpha(1, ms, "easeOut", core::Callback::bound(this, [this, token] {
                      if (token == seq_) enableWinOpts();
                  }));
    opts->toY(to, ms, "easeOut");
}

// --- Loss ------------------------------------------------------------------

void UIWinLossScreen::onGameOver() {
    ++seq_;
    stopOwnTweens();
    BGMPlayer::fadeOut(0.02);
    platform::Starling::pauseGame();
    setVisible(true);
    lastViewWasLoss = true;
    bg->setTexture(bgDark);
    title->setTexture(titleLoss);
    title->setVisible(true);
    title->setAlpha(0);
    bg->setAlpha(0);
    // The title image is shared with the win sequence, which starts its pop at scale 6 and may
    // have been stopped on the way to 2.
    title->setScaleX(2);
    title->setScaleY(2);
    title->setY(scoreMode() ? em_loss_title_hide_y : loss_title_hide_y);
    bg->toAlpha(bg_alpha_loss, 750, "easeOut");
    later(350, &UIWinLossScreen::gameOver_2);
}

// Places the options and any statistics panel out of sight and books their entry. The three delays
// below all count from this step: music at 200 ms, statistics at 1400, options at 1600.
void UIWinLossScreen::gameOver_2() {
    title->toAlpha(1, 2000, "easeOut");
    title->toY(scoreMode() ? em_loss_title_home_y : loss_title_home_y, 1800, "easeOut");
    auto* opts = adopt(*this, &UILevelOpts::get_i);
    // A static flag, so it applies to the level options as a class and not just to the band
    // adopted here.
    UILevelOpts::requireConf = false;
    opts->setX(0);
    opts->setY(scoreMode() ? em_uiopts_hide_y : uiopts_hide_y);
    opts->setAlpha(0);
    // Stays null outside endless and assault mode, and then statsIn is not booked. Endless mode is
    // tested first.
    KvDisplayObjContainer* stats = nullptr;
    if (LiveData::endless_mode)
        stats = adopt(*this, &UIEMFinStatsScrn::get_i);
    else if (LiveData::assault_mode)
        stats = adopt(*this, &UIAMFinStatsScrn::get_i);
    if (stats) {
        stats->setY(em_uistats_hide_y);
        stats->setAlpha(0);
        later(1400, &UIWinLossScreen::statsIn);
    }
    later(1600, &UIWinLossScreen::levelOptsIn);
    later(200, &UIWinLossScreen::playLossMusic);
}

void UIWinLossScreen::statsIn() {
    // Takes whichever panel exists instead of asking for the mode again, the endless one first.
    KvDisplayObjContainer* stats = UIEMFinStatsScrn::get_inst();
    if (!stats) stats = UIAMFinStatsScrn::get_inst();
    if (!stats) return;
    stats->toAlpha(1, 500, "easeIn");
    stats->toY(em_uistats_home_y, 500, "easeOut");
}

void UIWinLossScreen::enableLevelOpts() { UILevelOpts::enableBtns(true); }

// Does not build a missing band, unlike lvWin_5: options that were taken away in the meantime stay
// away.
void UIWinLossScreen::levelOptsIn() {
    UILevelOpts* opts = UILevelOpts::get_inst();
    if (!opts) return;
    const int token = seq_;
    opts->toAlpha(1, 500, "easeIn", core::Callback::bound(this, [this, token] {
                      if (token == seq_) enableLevelOpts();
                  }));
    opts->toY(scoreMode() ? em_uiopts_home_y : uiopts_home_y, 500, "easeOut");
}

void UIWinLossScreen::playLossMusic() { BGMPlayer::play(BGMPlayer::TRACK_GAMEOVER, 0.0); }

// --- Clear -----------------------------------------------------------------

void UIWinLossScreen::stopOwnTweens() {
    // These are the properties that the steps animate on the screen's own images; one animated in
    // future belongs in this list too. Tweens do not check seq_, so without this an old fade or
    // slide would work against the start values of a new sequence.
    for (const char* p : {"alpha", "y", "scaleX", "scaleY"}) {
        bg->toCancel(p);
        title->toCancel(p);
        if (titleGameWin) titleGameWin->toCancel(p);
    }
}

void UIWinLossScreen::clear() {
    ++seq_;  // the running sequence ends here: no late step or completion runs
    stopOwnTweens();
    // Counterpart of the pauseGame call that opens both sequences.
    platform::Starling::unpauseGame();
    // The removals after this block cover the same four bands again, whichever branch ran. That is
    // harmless because removeIfChild skips a band that is no longer a child, and get_inst is asked
    // anew each time.
    if (lastViewWasLoss && UILevelOpts::isInitiated()) {
        removeIfChild(*this, UILevelOpts::get_inst());
    } else {
        if (UIWinScrnOpts::isInitiated()) removeIfChild(*this, UIWinScrnOpts::get_inst());
        if (!LiveData::tutorial_mode) {
            if (UIWinScrnStars::isInitiated()) removeIfChild(*this, UIWinScrnStars::get_inst());
            if (UIWinScrnAwards::isInitiated()) removeIfChild(*this, UIWinScrnAwards::get_inst());
        }
    }
    // Bands a cleared sequence may have left behind, whatever its kind.
    removeIfChild(*this, UILevelOpts::get_inst());
    removeIfChild(*this, UIWinScrnOpts::get_inst());
    removeIfChild(*this, UIWinScrnStars::get_inst());
    removeIfChild(*this, UIWinScrnAwards::get_inst());
    // The pointer is reset as well, because stopOwnTweens and onLevelWin take a non-null one for a
    // picture still on the screen.
    if (titleGameWin) {
        removeChild(titleGameWin.get());
        titleGameWin->Destroy();
        titleGameWin.reset();
    }
    // The panels are taken off the screen first and destroyed after that.
    removeIfChild(*this, UIEMFinStatsScrn::get_inst());
    removeIfChild(*this, UIAMFinStatsScrn::get_inst());
    UIEMFinStatsScrn::DestroyStatsScrn();
    UIAMFinStatsScrn::DestroyUIAMFinStatsScrn();
    setVisible(false);
}

}  // namespace gridvale::uui::endoflvscrn
