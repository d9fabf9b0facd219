/*
 * Shows one page of levels at a time behind a row of tabs and decides from the stored star record
 * which ones are open. The constructor makes the slots and tabs once and ends in onTouchTab(),
 * which sets worldNum; setup() then moves the tab highlight and refreshLockage() redraws the same
 * slots for that page. A slot's level index is num_items * (worldNum - 1) + slot, counted from 0.
 * Tab touches are also logged in lastChosens, which onTutUp() compares with a fixed sequence.
 */
#include "gridvale/uui/intromenu/LvSelectScreen.h"

#include <algorithm>
#include <optional>

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/uui/btns/BtnUIRendMultiState.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/util/kvas/ClassForKvaIn.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::intromenu {

using btns::BtnUIRendered;
using btns::BtnUIRendMultiState;
using data::LiveData;
using data::StoredData;
using util::kvas::ClassForKvaIn;

namespace {
std::shared_ptr<platform::Image> placed(const std::string& frame, double x, double y) {
    return UIMenuIntro::setImg(frame, 1, static_cast<int>(x), static_cast<int>(y), false, false);
}

// The entry of the star record at j: its half stars, or nothing.
std::optional<int> entryAt(const core::ListPtr& stars, int j) {
    // A missing list, an index outside it and a null entry all give nothing, so callers need only
    // one test.
    if (!stars || j < 0 || j >= static_cast<int>(stars->size())) return std::nullopt;
    const core::Value& v = (*stars)[static_cast<std::size_t>(j)];
    if (v.isNull()) return std::nullopt;
    return v.asInt();
}
}  // namespace

LvSelectScreen::LvSelectScreen(const core::Callback& onChosen_, const core::Callback& onBackTouch,
                               const core::ListPtr& onBackTouchArgs, const core::ListPtr& onTutTouchArgs)
    : onChosen(onChosen_) {
    btnBack = std::make_shared<BtnUIRendered>(52, 457, "introbkleft", onBackTouch, onBackTouchArgs);
    addChild(btnBack);
    // Shares onBackTouch with the back button and differs by its arguments; onTutUp() is attached
    // as a further callback.
    btnTut = std::make_shared<BtnUIRendered>(261, 457, "tut", onBackTouch, onTutTouchArgs, core::Callback(),
                                             core::Callback::method(this, &LvSelectScreen::onTutUp));
    addChild(btnTut);
    btnBack->alphaWhenDisabled = 1;
    btnTut->alphaWhenDisabled = 1;
    bg = placed("intro/bg_lvsel", -4, 2);
    bg->setScale(2);
    addChild(bg);
    worldNum = 1;
    // Worlds count from 1, so 0 matches none: the first setup() is sure to draw and has no old tab
    // to reset.
    lastRenderedWorld = 0;
    initialSetup();
}

LvSelectScreen::~LvSelectScreen() { endLife(); }

void LvSelectScreen::initialSetup() {
    d_nums.clear();
    d_stars.clear();
    d_btns.clear();
    tabBtns.clear();
    lastChosens.clear();
    for (int s = 0; s < num_items; ++s) {
        const int col = s % num_cols, row = s / num_cols;
        auto box = placed("nums/lvselbox/0", 62 + col_jump * col, 96 + row_jump * row);
        addChild(box);
        d_nums.push_back(box);
        auto stars = placed("nums/lvselstars/0", 51 + col_jump * col, 134 + row_jump * row);
        addChild(stars);
        d_stars.push_back(stars);
        // Locked slots get a button as well; onLvSelected() is where their taps are turned down.
        auto btn = std::make_shared<BtnUIRendered>(82 + col_jump * col, 128 + row_jump * row, "lvsel",
                                                   core::Callback::method(this, &LvSelectScreen::onLvSelected),
                                                   core::makeList({s}));
        addChild(btn);
        btn->alphaWhenDisabled = 1;
        d_btns.push_back(btn);
    }
    for (int t = 0; t < num_tabs; ++t) {
        auto tab = std::make_shared<BtnUIRendMultiState>(66 + 62 * t, 364, "lvsel_" + std::to_string(t + 1),
                                                         core::Callback::method(this, &LvSelectScreen::onTouchTab),
                                                         core::makeList({t}));
        addChild(tab);
        tab->setScale(2);
        tab->alphaWhenDisabled = 1;
        tabBtns.push_back(tab);
    }
    // Going through the touch handler means the restored tab also becomes the first entry in
    // lastChosens.
    onTouchTab(StoredData::getLastLvSelTab());
}

void LvSelectScreen::onTouchTab(int t) {
    // An index outside the tabs falls back to the first one, and that corrected value is also what
    // gets stored.
    if (t < 0 || t >= num_tabs) t = 0;
    worldNum = t + 1;
    setup();
    StoredData::setLastLvSelTab(t);
    lastChosens.push_back(t);
    // Keeps just the latest touches, as many as the sequence is long. With a sequence of three,
    // touches 0, 1, 2, 1 would leave 1, 2, 1.
    if (lastChosens.size() > consts::VUNDERTHEHOOD::ulpw.size()) lastChosens.erase(lastChosens.begin());
}

void LvSelectScreen::setup() {
    // A touch on the page already drawn ends here, though onTouchTab() still logs it. The empty
    // test covers calls after Destroy(), when there is no tab left to index.
    if (worldNum == lastRenderedWorld || tabBtns.empty()) return;
    if (lastRenderedWorld > 0) {
        auto& old = tabBtns[static_cast<std::size_t>(lastRenderedWorld - 1)];
        old->setFg(false);
        old->setEnabled(true);
    }
    auto& now = tabBtns[static_cast<std::size_t>(worldNum - 1)];
    now->setFg(true);
    now->setEnabled(false);
    lastRenderedWorld = worldNum;
    refreshLockage();
}

bool LvSelectScreen::levelOpen(const core::ListPtr& stars, int j) {
    // The profile's record decides: a level it holds an entry for (0 when
    // unlocked but not yet rated) is open, whatever the level before got.
    if (j == 0 || LiveData::cheat_all_levels_unlocked) return true;
    return entryAt(stars, j).has_value();
}

void LvSelectScreen::refreshLockage() {
    const core::ListPtr stars = StoredData::getStarsAwarded();
    for (int s = 0; s < static_cast<int>(d_nums.size()); ++s) {
        const int j = num_items * (worldNum - 1) + s;
        const auto idx = static_cast<std::size_t>(s);
        if (levelOpen(stars, j)) {
            // An open level may have no entry, as with the first level or under the cheat; it then
            // counts as 0 and shows star frame 1. An entry of 3 shows frame 4, and frame 0 is kept
            // for locked slots.
            const int got = std::clamp(entryAt(stars, j).value_or(0), 0, 6);
            d_nums[idx]->setTexture(ClassForKvaIn::kvaIn("nums/lvselbox/" + std::to_string(j + 1)));
            d_stars[idx]->setTexture(ClassForKvaIn::kvaIn("nums/lvselstars/" + std::to_string(got + 1)));
        } else {
            d_nums[idx]->setTexture(ClassForKvaIn::kvaIn("nums/lvselbox/0"));
            d_stars[idx]->setTexture(ClassForKvaIn::kvaIn("nums/lvselstars/0"));
        }
    }
}

void LvSelectScreen::onLvSelected(int s) {
    if (chosen || !onChosen) return;
    const int index = (worldNum - 1) * num_items + s;
    if (!levelOpen(StoredData::getStarsAwarded(), index)) return;
    // Set only after the lock test, so a tap on a locked level does not use up the single choice.
    chosen = true;
    // Level numbers handed on count from 1: slot 0 of world 1 gives 1.
    onChosen(index + 1);
}

void LvSelectScreen::onTutUp() {
    const auto& sequence = consts::VUNDERTHEHOOD::ulpw;
    // A history shorter than the sequence cannot match, and equal sizes keep the indexing below
    // within bounds.
    if (lastChosens.size() != sequence.size()) return;
    for (std::size_t i = 0; i < sequence.size(); ++i)
        if (lastChosens[i] != sequence[i]) return;
    StoredData::cheat_unlockAllLevels();
}

bool LvSelectScreen::set_btnsEnabled(bool flag) {
    // These are null after Destroy(), when the slot and tab lists are empty too, so a late call
    // does nothing.
    if (btnBack) btnBack->setEnabled(flag);
    if (btnTut) btnTut->setEnabled(flag);
    for (auto& b : d_btns) b->setEnabled(flag);
    for (auto& t : tabBtns) t->setEnabled(flag);
    return flag;
}

void LvSelectScreen::setVisible(bool flag) {
    if (flag) setup();
    Sprite::setVisible(flag);
}

void LvSelectScreen::Destroy() {
    // Cleared first, so a tap that still arrives stops at the test in onLvSelected().
    onChosen = {};
    removeChildren(0, -1, true);
    tabBtns.clear();
    lastChosens.clear();
    btnBack.reset();
    btnTut.reset();
    bg.reset();
    d_nums.clear();
    d_stars.clear();
    d_btns.clear();
}

}  // namespace gridvale::uui::intromenu
