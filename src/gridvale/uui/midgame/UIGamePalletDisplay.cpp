/*
 * Runs the in-game pallet: a turn meter of bubbles and four layouts, normal, endless, puzzle and
 * shadow, that share one container. Level events call `show`, which picks the layout, refills the
 * meter during active play and slides the pallet in. A setup method builds its parts on first use,
 * marked by a `hasSetup` flag, and later shows them again after hiding the other layouts. The
 * meter path runs from `onTurnAtomsChanged` through `setDisplay` to `addAnimAt` and `rmvAnimAt`,
 * which swap a still bubble for an animation and back. `levelToken_` voids delayed calls left over
 * from an earlier level.
 */
#include "gridvale/uui/midgame/UIGamePalletDisplay.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Oper.h"
#include "core/Log.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/fonts/FntEMTS.h"
#include "gridvale/uui/fonts/FntHighScore.h"
#include "gridvale/uui/informational/UIAMSpecks.h"
#include "gridvale/uui/midgame/ExpPalletActsNum.h"
#include "gridvale/uui/midgame/ExpPalletUndoBtn.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/ClassForKvmUI.h"
#include "gridvale/util/kvas/KvasLookup.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Starling.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::GameFlowEvt;
using events::UICmdEvt;
using kv::ol::vor::kelvar::display::KvAnimatedSprite;
using util::iss::ClassForIsShadowLv;

namespace {

// An interface frame; a missing one draws nothing and is logged once.
std::shared_ptr<platform::Texture> ui(const std::string& name) {
    auto texture = util::kvas::KvasUtil::kvaUI(name);
    if (!texture) {
        static std::set<std::string> told;
        if (told.insert(name).second) ::core::Log::warn("no frame ui/" + name + " for the pallet");
    }
    return texture;
}

std::string stageNum() { return ::core::Num::toString(LiveData::current_stage); }

void removeFromParent(platform::DisplayObject& object) {
    if (auto* parent = object.parent()) parent->removeChild(&object);
}

}  // namespace

// --- Life and visibility --------------------------------------------------------

UIGamePalletDisplay::UIGamePalletDisplay() {
    setY(hide_y);
    menuPalletBg = std::make_shared<platform::Image>(ui("menupals/1"));
    addChild(menuPalletBg);
    menuPalletBg->setScale(2);
    menuPalletBg->setX(-32);
    menuPalletBg->setY(-6);
    menuPalletBg->setTouchable(false);
    bg = std::make_shared<platform::Image>(ui("actions/bgs/1"));
    addChild(bg);
    bg->setX(plateX());
    bg->setY(0);
    bg->setTouchable(false);
    // Builds the meter before anything else can run: `setupEndless` uses `amSpecks` unchecked, and
    // `setBg` and `setDisplay` work on the vectors filled here.
    setupNormal();
    setName("uitd");
    hide();

    auto on = [this](const char* type, auto method) { Oper::evtAlways(this, type, ::core::Callback::method(this, method)); };
    on(GameFlowEvt::LEVEL_BEGIN, &UIGamePalletDisplay::show);
    on(GameFlowEvt::EXPTUT_FORCEPALLETSHOW, &UIGamePalletDisplay::show);
    on(GameFlowEvt::LEVEL_ABOUTTOBEGIN, &UIGamePalletDisplay::onLevelAboutToBegin);
    on(GameFlowEvt::TURNATOMS_MODIFIED, &UIGamePalletDisplay::onTurnAtomsChanged);
    on(UICmdEvt::ALERT_TURNATOMSFULL, &UIGamePalletDisplay::onTurnAtomsFull);
    on(GameFlowEvt::HIGHSCORE_UPDATED, &UIGamePalletDisplay::onHighScoreChanged);
    on(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW, &UIGamePalletDisplay::setVisibilityEventTrue);
    on(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE, &UIGamePalletDisplay::setVisibilityEventFalse);
    on(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW, &UIGamePalletDisplay::refreshTextures);
    on(GameFlowEvt::LINEACT_INITED, &UIGamePalletDisplay::onLineActInited);
    on(GameFlowEvt::LINEACT_COMPLETED, &UIGamePalletDisplay::onLineActCompleted);
    on(GameFlowEvt::LINEACT_RESET, &UIGamePalletDisplay::onLineActReset);
    on(GameFlowEvt::SCAREAGAIN_INVOKE, &UIGamePalletDisplay::onScareAgainInvoke);
    on(GameFlowEvt::SCAREAGAIN_DISMISS, &UIGamePalletDisplay::onScareAgainDismiss);
    on(GameFlowEvt::LEVEL_CLEARPREVIOUS, &UIGamePalletDisplay::onLevelClear);
}

UIGamePalletDisplay::~UIGamePalletDisplay() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

int UIGamePalletDisplay::bubbleX(int i) {
    // Bubbles stand 26 apart from a start that depends on the mode: the third one (i = 2) is at
    // 148 in a normal level and at 118 in assault mode.
    const int base = LiveData::assault_mode ? 66 : LiveData::endless_mode ? 72 : 96;
    return base + 26 * i;
}

// Stays 15 left of the first bubble in the three cases (51 and 66, 57 and 72, 81 and 96); change
// both methods together.
int UIGamePalletDisplay::plateX() { return LiveData::assault_mode ? 51 : LiveData::endless_mode ? 57 : 81; }

void UIGamePalletDisplay::show() {
    // The order decides when flags overlap: endless wins over puzzle, and puzzle over a shadow
    // level.
    if (LiveData::endless_mode) setupEndless();
    else if (LiveData::puzzle_mode) setupPuzzle();
    else if (ClassForIsShadowLv::isShadowLv()) setupExp();
    else setupNormal();
    if (LiveData::in_active_play) onTurnAtomsChanged();
    setBg();
    if (ClassForIsShadowLv::isShadowLv()) {
        if (expBtnActivate) expBtnActivate->reskin("exp_activate");
        if (expBtnTargs) expBtnTargs->reskin("exp_targsfront");
        if (expBtnUndo) expBtnUndo->reskin("exp_reset");
    }
    setVisible(true);
    Oper::evtTween(this, this, "y", home_y, 500, std::string("easeInOut"));
}

void UIGamePalletDisplay::hide() {
    setVisible(false);
    // A slide still running would otherwise move the pallet away from `hide_y` after it is set.
    Oper::evtTweenCancel(this, this, "y");
    setY(hide_y);
    if (topScores) topScores->setVisible(false);
}

void UIGamePalletDisplay::onLevelAboutToBegin() {
    // Makes a top-score call scheduled by the last level compare unequal and do nothing.
    ++levelToken_;
    hide();
    // Drops the animations without their scale-out, so none of them is still fading when the next
    // level starts.
    retireAnimsAtOnce();
}

void UIGamePalletDisplay::onLevelClear() { ++levelToken_; }

void UIGamePalletDisplay::setVisibility(bool visible) { setVisible(visible); }
void UIGamePalletDisplay::setVisibilityEventTrue(platform::Event*) { setVisible(true); }
void UIGamePalletDisplay::setVisibilityEventFalse(platform::Event*) { setVisible(false); }

void UIGamePalletDisplay::setBg() {
    menuPalletBg->setTexture(ui("menupals/" + stageNum()));
    // These layouts have no plate; a blank frame keeps `bg` in the tree so a later level can give
    // it a texture again.
    if (LiveData::puzzle_mode || ClassForIsShadowLv::isShadowLv()) bg->setTexture(ui("misc/blank"));
    else if (LiveData::endless_mode) bg->setTexture(ui("endless/palbgs/" + stageNum()));
    else bg->setTexture(ui("actions/bgs/" + stageNum()));
    bg->setX(plateX());
    // Bubbles are built once but the mode can change between levels, so their x is worked out
    // again here.
    for (std::size_t i = 0; i < statuses.size(); ++i) statuses[i]->setX(bubbleX(static_cast<int>(i)));
    if ((LiveData::assault_mode || LiveData::endless_mode) && amSpecks) amSpecks->update();
    if (ClassForIsShadowLv::isShadowLv() && expBg) expBg->setTexture(ui("exp/menupals/" + stageNum()));
}

void UIGamePalletDisplay::readBubbleFrames() {
    textureRef = util::kvas::KvasLookup::frames("all", "ui/actions/bubbles/");
    // Frame index equals fill level, 0 to `max_tex`, hence one more frame than `max_tex`. A
    // mismatch is only logged; `setDisplay` checks the index itself.
    if (static_cast<int>(textureRef.size()) != max_tex + 1)
        ::core::Log::warn("the turn meter found " + std::to_string(textureRef.size()) + " bubble frames");
}

void UIGamePalletDisplay::refreshTextures(platform::Event*) {
    if (statuses.empty()) return;
    readBubbleFrames();
    setTextures.clear();
    for (auto& bubble : statuses) {
        // Resets the still bubbles to frame 0, and `setTextures` with them; the next
        // `onTurnAtomsChanged` in active play draws the current fill again.
        bubble->setTexture(textureRef.empty() ? nullptr : textureRef[0]);
        setTextures.push_back(0);
    }
    if (pzMdBtn) pzMdBtn->reskin("restart");
}

void UIGamePalletDisplay::onScareAgainInvoke(platform::Event*) {
    if (y() != hide_y) Oper::evtTween(this, this, "y", hide_y, 200, std::string("easeInOut"));
}

void UIGamePalletDisplay::onScareAgainDismiss(platform::Event*) {
    if (y() != home_y) Oper::evtTween(this, this, "y", home_y, 200, std::string("easeInOut"));
}

// --- Layouts ----------------------------------------------------------------------

void UIGamePalletDisplay::hideEndlessParts() {
    if (!hasSetupEndless) return;
    amSpecks->setVisible(false);
    highScore->setVisible(false);
}

void UIGamePalletDisplay::setupNormal() {
    hideEndlessParts();
    if (hasSetupPuzzle) pzMdBtn->setVisible(false);
    if (hasSetupExp) hideExp();
    if (hasSetupNormal) {
        showNormal();
        return;
    }
    hasSetupNormal = true;
    // Frames per atom. If a turn took 100 atoms and `max_tex` were 20, this would be 0.2; the cast
    // to double keeps that fraction.
    atomsM = max_tex / static_cast<double>(consts::VUNDERTHEHOOD::turnatoms_per_fullturn);
    statuses.clear();
    setTextures.clear();
    // One slot per bubble; null means the still picture is showing rather than an animation.
    anims.assign(num_statuses, nullptr);
    readBubbleFrames();
    for (int i = 0; i < num_statuses; ++i) {
        auto bubble = std::make_shared<platform::Image>(textureRef.empty() ? nullptr : textureRef[0]);
        addChild(bubble);
        bubble->setAlpha(alpha_part);
        bubble->setTouchable(false);
        bubble->setX(bubbleX(i));
        bubble->setY(22);
        statuses.push_back(bubble);
        setTextures.push_back(0);
    }
    amSpecks = std::make_shared<informational::UIAMSpecks>();
    addChild(amSpecks);
    amSpecks->setX(208);
    amSpecks->setY(0);
}

void UIGamePalletDisplay::showNormal() {
    if (!hasSetupNormal) return;
    for (auto& bubble : statuses) bubble->setVisible(true);
    amSpecks->setVisible(LiveData::assault_mode || LiveData::endless_mode);
    amSpecks->setX(LiveData::assault_mode ? 208 : 214);
}

void UIGamePalletDisplay::hideNormal() {
    if (!hasSetupNormal) return;
    // `rmvAnimAt` makes its bubble visible again, so the animations must go before the bubbles are
    // hidden.
    for (int i = 0; i < static_cast<int>(anims.size()); ++i) rmvAnimAt(i);
    for (auto& bubble : statuses) bubble->setVisible(false);
    amSpecks->setVisible(false);
}

void UIGamePalletDisplay::setupEndless() {
    hideNormal();
    if (hasSetupPuzzle) pzMdBtn->setVisible(false);
    if (hasSetupExp) hideExp();
    // On the first pass this only schedules the top scores and returns early; the parts are then
    // built below. Later passes show what exists and stop at the next line.
    showEndless();
    if (hasSetupEndless) return;
    hasSetupEndless = true;
    highScore = std::make_shared<fonts::FntHighScore>(LiveData::assault_mode ? 130 : LiveData::endless_mode ? 136 : 160, 34);
    addChild(highScore);
    highScore->setTouchable(false);
    amSpecks->setVisible(true);
    amSpecks->setX(LiveData::assault_mode ? 208 : 214);
    setupTopScores();
}

void UIGamePalletDisplay::showEndless() {
    // Captured by value: if a level starts or is cleared during the delay, the member moves on and
    // the late call does nothing.
    const int token = levelToken_;
    Oper::evtOnceTimed(this, ::core::Callback::bound(this, [this, token]() {
                           if (token == levelToken_) showTopScores();
                       }),
                       600);
    if (!hasSetupEndless) return;
    highScore->update(0);
    amSpecks->setVisible(true);
    highScore->setVisible(true);
    amSpecks->setX(LiveData::assault_mode ? 208 : 214);
}

void UIGamePalletDisplay::hideEndless() { hideEndlessParts(); }

void UIGamePalletDisplay::setupTopScores() {
    topScores = std::make_shared<platform::Sprite>();
    addChild(topScores);
    topScores->setTouchable(false);
    topScores->setName(Oper::generateUniqueId(5));
    topScores_bg = std::make_shared<platform::Image>(ui("endless/infobgs/" + stageNum()));
    topScores->addChild(topScores_bg);
    topScores_scoreLeft = std::make_shared<fonts::FntEMTS>();
    topScores->addChild(topScores_scoreLeft);
    topScores_scoreRight = std::make_shared<fonts::FntEMTS>();
    topScores->addChild(topScores_scoreRight);
    topScores->setX(38);
    topScores->setY(-420);
    topScores_scoreLeft->setX(29);
    topScores_scoreLeft->setY(26);
    topScores_scoreRight->setX(139);
    topScores_scoreRight->setY(26);
    topScores->setVisible(false);
}

void UIGamePalletDisplay::showTopScores() {
    if (!topScores) return;
    const ::core::ListPtr t = data::StoredData::getTopScores(::core::Value("endless"));
    // A short or damaged list reads 0 (shown as "-") where an entry is missing.
    auto at = [&t](std::size_t i) {
        return t && i < t->size() && (*t)[i].isNumber() ? (*t)[i].asInt() : 0;
    };
    topScores_bg->setTexture(ui("endless/infobgs/" + stageNum()));
    // The list is split by alternate entries: 900, 700, 500, 300 puts 900 and 500 on the left, 700
    // and 300 on the right.
    topScores_scoreLeft->update(at(0), at(2));
    topScores_scoreRight->update(at(1), at(3));
    topScores->setVisible(true);
    topScores->setAlpha(0);
    Oper::evtTween(this, topScores.get(), "alpha", 1, 600, std::string("easeIn"));
}

void UIGamePalletDisplay::onHighScoreChanged(platform::Event*) {
    if (highScore) highScore->update(LiveData::get_highscore());
}

void UIGamePalletDisplay::setupPuzzle() {
    hideEndlessParts();
    hideNormal();
    if (hasSetupExp) hideExp();
    if (hasSetupPuzzle) {
        showPuzzle();
        return;
    }
    hasSetupPuzzle = true;
    pzMdBtn = std::make_shared<btns::BtnUIRendered>(
        136, -391, "restart", Oper::disFn(),
        std::make_shared<::core::List>(::core::List{::core::Value(UICmdEvt::REQ_PUZZLEMODE_RESET)}));
    addChild(pzMdBtn);
    pzMdBtn->setName(Oper::generateUniqueId(5));
    showPuzzle();
}

void UIGamePalletDisplay::showPuzzle() {
    if (!hasSetupPuzzle) return;
    pzMdBtn->setVisible(true);
    pzMdBtn->setAlpha(0);
    Oper::evtTween(this, pzMdBtn.get(), "alpha", 1, 800, std::string("easeIn"));
}

void UIGamePalletDisplay::hidePuzzle() {
    if (hasSetupPuzzle) pzMdBtn->setVisible(false);
}

void UIGamePalletDisplay::setupExp() {
    hideEndlessParts();
    hideNormal();
    if (hasSetupPuzzle) pzMdBtn->setVisible(false);
    if (hasSetupExp) {
        showExp();
        return;
    }
    hasSetupExp = true;
    expBg = std::make_shared<platform::Image>(ui("exp/menupals/1"));
    addChild(expBg);
    expBg->setX(64);
    expBg->setY(2);
    expBg->setTouchable(false);
    expBtnActivate = std::make_shared<btns::BtnUIRendered>(140, 36, "exp_activate",
                                                           ::core::Callback::method(this, &UIGamePalletDisplay::onActivate));
    addChild(expBtnActivate);
    expBtnTargs = std::make_shared<btns::BtnUIRendered>(
        210, 36, "exp_targsfront", Oper::disFn(),
        std::make_shared<::core::List>(::core::List{::core::Value(GameFlowEvt::SHOW_EXP_TARGETS_INFO)}));
    addChild(expBtnTargs);
    // Sits almost on top of the activate button (134, 34 against 140, 36), so the two must not be
    // visible together; the line act handlers swap them.
    expBtnUndo = std::make_shared<ExpPalletUndoBtn>(134, 34);
    addChild(expBtnUndo);
    expActsNum = std::make_shared<ExpPalletActsNum>(186, 22);
    addChild(expActsNum);
    // `alt_exp_mode` chooses between the targets button and the acts number, so exactly one of
    // them is visible.
    expBtnTargs->setVisible(!alt_exp_mode);
    expActsNum->setVisible(alt_exp_mode);
}

void UIGamePalletDisplay::showExp() {
    if (!hasSetupExp) return;
    expBtnActivate->setVisible(true);
    expBg->setVisible(true);
    expBtnUndo->setVisible(false);
    expBtnTargs->setVisible(!alt_exp_mode);
    expActsNum->refreshTextures(nullptr);
    expActsNum->setVisible(alt_exp_mode);
}

void UIGamePalletDisplay::hideExp() {
    if (!hasSetupExp) return;
    expBtnUndo->setVisible(false);
    expBtnActivate->setVisible(false);
    expActsNum->setVisible(false);
    expBtnTargs->setVisible(false);
    expBg->setVisible(false);
}

// Only asks for the line act; the buttons are swapped when `LINEACT_INITED` arrives, not on the
// click.
void UIGamePalletDisplay::onActivate() { Oper::dis(UICmdEvt::REQ_FORCE_LINEACT); }

void UIGamePalletDisplay::onLineActInited(platform::Event*) {
    // These buttons are null until `setupExp` has run, while the handler is registered from
    // construction on.
    if (!hasSetupExp) return;
    expBtnActivate->setVisible(false);
    expBtnUndo->show();
}

void UIGamePalletDisplay::onLineActCompleted(platform::Event*) {
    if (!hasSetupExp) return;
    expBtnActivate->setVisible(true);
    expBtnUndo->hide();
}

void UIGamePalletDisplay::onLineActReset(platform::Event*) {}

// --- Meter --------------------------------------------------------------------------

void UIGamePalletDisplay::onTurnAtomsChanged(platform::Event*) {
    if (!LiveData::in_active_play) return;
    const int atoms = LiveData::get_turnatoms();
    // Clamped so a surplus of turns cannot index past the last bubble.
    const int a = std::clamp(LiveData::get_turns_available(), 0, num_statuses);
    for (int i = 0; i < num_statuses; ++i) setDisplay(i, i < a ? max_tex : 0);
    // Fill of the first bubble not yet full. With 100 atoms per turn, `max_tex` 20, 250 atoms and
    // 2 turns available, (250 - 200) * 0.2 gives frame 10. Skipped when the whole meter is full,
    // as index a would then lie past the end.
    if (a != num_statuses) {
        const int part =
            static_cast<int>(std::floor((atoms - consts::VUNDERTHEHOOD::turnatoms_per_fullturn * a) * atomsM));
        // Capped one below `max_tex`, because that value would start the full-bubble animation in
        // `setDisplay`.
        setDisplay(a, std::clamp(part, 0, max_tex - 1));
    }
}

void UIGamePalletDisplay::setDisplay(int i, int v) {
    // Frames in `textureRef` come from the "all" sheet, so nothing is drawn while another sheet is
    // active.
    if (setTextures.empty() || LiveData::active_spr_sheet != "all") return;
    if (i < 0 || i >= static_cast<int>(statuses.size())) return;
    if (v == max_tex) {
        addAnimAt(i);
    } else {
        if (v >= 0 && v < static_cast<int>(textureRef.size())) statuses[i]->setTexture(textureRef[v]);
        statuses[i]->setAlpha(alpha_part);
        rmvAnimAt(i);
    }
    setTextures[i] = v;
}

void UIGamePalletDisplay::addAnimAt(int i) {
    // A bubble that stays full is reported again on later changes; the occupied slot keeps its
    // running animation from restarting.
    if (i < 0 || i >= static_cast<int>(anims.size()) || anims[i]) return;
    auto frames = util::kvas::ClassForKvmUI::kvmUI("actions/bubbleanim");
    if (frames.empty()) {
        ::core::Log::warn("no frames ui/actions/bubbleanim for the turn meter");
        return;
    }
    // Hidden only after the frames were found, so with missing frames the still bubble stays on
    // screen.
    statuses[i]->setVisible(false);
    auto anim = std::make_shared<KvAnimatedSprite>(frames, 12, bubbleCentreX(i), 34);
    addChild(anim);
    platform::Starling::currentJuggler().add(anim);
    anim->setTouchable(false);
    anim->doLoop();
    anim->setScale(3);
    anim->setAlpha(0);
    // When the pop-in ends, `doneAdd` checks whether the meter is full and starts the bounce then.
    anim->toScale(1, 1, 350, "easeOutBack", ::core::Callback::method(this, &UIGamePalletDisplay::doneAdd));
    anim->toAlpha(1, 250, "easeOut");
    anims[i] = anim;
}

void UIGamePalletDisplay::rmvAnimAt(int i) {
    if (i < 0 || i >= static_cast<int>(anims.size()) || !anims[i]) return;
    statuses[i]->setVisible(true);
    // The slot is freed at once, so a new animation can start here while the old one is still
    // scaling out. The display list keeps the old one alive after this method returns.
    std::shared_ptr<KvAnimatedSprite> anim = std::move(anims[i]);
    anims[i].reset();
    anim->stop();
    platform::Starling::currentJuggler().remove(anim.get());
    // A weak pointer, so the callback does not own the sprite it is bound to and does nothing once
    // that sprite is gone.
    std::weak_ptr<KvAnimatedSprite> weak = anim;
    anim->toScale(3, 3, 350, "easeOut", ::core::Callback::bound(anim.get(), [weak]() {
                      // The lock holds the sprite across the removal, which may drop its last
                      // other owner before `Destroy` runs.
                      if (auto held = weak.lock()) {
                          removeFromParent(*held);
                          held->Destroy();
                      }
                  }));
    anim->toAlpha(0, 300, "easeOut");
}

void UIGamePalletDisplay::retireAnimsAtOnce() {
    // Every animation child, in its slot or scaling out: removed and destroyed.
    for (int i = 0; i < static_cast<int>(anims.size()); ++i) {
        if (anims[i]) statuses[i]->setVisible(true);
        // Clearing the slot does not remove the sprite; the loop below finds it among the
        // children, together with those `rmvAnimAt` had already let go of.
        anims[i].reset();
    }
    // Runs backwards because `removeChild` shifts the children behind the removed one.
    for (int c = numChildren() - 1; c >= 0; --c) {
        auto* anim = dynamic_cast<KvAnimatedSprite*>(getChildAt(c));
        if (!anim) continue;
        // Taken before `removeChild`, so `Destroy` still has a live object.
        auto held = std::static_pointer_cast<KvAnimatedSprite>(anim->sharedSelf());
        removeChild(anim);
        held->Destroy();
    }
}

void UIGamePalletDisplay::doneAdd() {
    if (LiveData::turnatomsFull()) onTurnAtomsFull();
}

void UIGamePalletDisplay::onTurnAtomsFull(platform::Event*) {
    const int d = LiveData::current_level == consts::VUNDERTHEHOOD::lvs_tutorial[0] ? 400 : 200;
    // The last argument grows with the slot (0, 50, 100 and so on), staggering the bounce along
    // the meter; slots without an animation are passed over.
    for (int i = 0; i < static_cast<int>(anims.size()); ++i)
        if (anims[i]) anims[i]->bounce(2.0, 1.0, d, d, "easeInOut", "easeOutBack", 50 * i);
}

}  // namespace gridvale::uui::midgame
