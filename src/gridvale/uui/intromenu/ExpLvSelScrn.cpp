/*
 * Lays out a four-column level select and keeps it in step with the stored mode and star records.
 * Showing it runs build() the first time and refresh() later; build() ends in refresh() too, so
 * both paths draw the current records. Nodes and boss buttons share onLvSelected(), which
 * translates the tapped number for the current mode and reports it. The back and mode buttons
 * start disabled and wait for set_btnsEnabled(true).
 */
#include "gridvale/uui/intromenu/ExpLvSelScrn.h"

#include <algorithm>
#include <string>

#include "Oper.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendMultiState.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/intromenu/ExpLSSNode.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/util/kvas/ClassForKvaIn.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::intromenu {

using btns::BtnUIRendered;
using btns::BtnUIRendMultiState;
using data::StoredData;
using util::kvas::ClassForKvaIn;

namespace {
constexpr std::array<int, 4> kBossX{48, 124, 198, 272};
// Used for the boss star rows as well, so each row lines up with its pole.
constexpr std::array<int, 4> kPoleX{14, 90, 166, 242};
}  // namespace

ExpLvSelScrn::ExpLvSelScrn(const core::Callback& onChosen_, const core::Callback& onBackTouch_,
                           const core::ListPtr& onBackTouchArgs_)
    : onBackTouch(onBackTouch_), onBackTouchArgs(onBackTouchArgs_), onChosen(onChosen_) {}

ExpLvSelScrn::~ExpLvSelScrn() { endLife(); }

std::shared_ptr<platform::Texture> ExpLvSelScrn::kva(const std::string& name) {
    return ClassForKvaIn::kvaIn("expansion/lvsel/" + name);
}

bool ExpLvSelScrn::get_currModeIsNormal() const { return StoredData::get_lastExpLvSelMode_isNormal(); }

void ExpLvSelScrn::setVisible(bool flag) {
    if (flag) {
        if (built) refresh();
        else build();
    }
    Sprite::setVisible(flag);
}

void ExpLvSelScrn::build() {
    btnBack = std::make_shared<BtnUIRendered>(52, 457, "introbkleft", onBackTouch, onBackTouchArgs);
    addChild(btnBack);
    for (std::size_t i = 0; i < poles.size(); ++i) {
        poles[i] = std::make_shared<platform::Image>(kva("pole"));
        addChild(poles[i]);
        poles[i]->setScale(2);
        poles[i]->setX(kPoleX[i]);
        poles[i]->setY(90);
    }
    for (std::size_t i = 0; i < btnBoss.size(); ++i) {
        // The boss is the last level of its column: i = 0 gives 5 and i = 3 gives 20.
        const int n = static_cast<int>(i + 1) * num_lvs_per_col;
        btnBoss[i] = std::make_shared<BtnUIRendered>(kBossX[i], 43, "explvsel_" + std::to_string(n),
                                                     core::Callback::method(this, &ExpLvSelScrn::onLvSelected),
                                                     core::makeList({n}));
        addChild(btnBoss[i]);
    }
    for (std::size_t i = 0; i < starsBoss.size(); ++i) {
        starsBoss[i] = std::make_shared<platform::Image>(ClassForKvaIn::kvaIn("nums/explvselstars/6"));
        addChild(starsBoss[i]);
        starsBoss[i]->setX(kPoleX[i]);
        starsBoss[i]->setY(74);
        starsBoss[i]->setVisible(false);
    }
    for (auto& boss : btnBoss) {
        boss->setScale(2);
        // Keeps the statue fully opaque while it is disabled, which it stays until refresh() finds
        // a record of 0 or more.
        boss->alphaWhenDisabled = 1;
        boss->setEnabled(false);
    }
    btnBack->alphaWhenDisabled = 1;
    btnBack->setEnabled(false);
    nodes.clear();
    const bool isNormal = get_currModeIsNormal();
    for (int count = 0; count < num_levels; ++count) {
        const int n = count + 1;
        // Multiples of five are the boss levels, which already have their buttons, so 16 of the 20
        // levels get a node.
        if (n % num_lvs_per_col == 0) continue;
        // Level 7 has count 6, so column 1 and row 1, which puts it at x = 8 + 76 = 84 and y = 298
        // - 70 = 228. The negative y_jump makes the rows climb.
        const int col = count / num_lvs_per_col, row = count - num_lvs_per_col * col;
        auto node = std::make_shared<ExpLSSNode>(n, core::Callback::method(this, &ExpLvSelScrn::onLvSelected), isNormal);
        addChild(node);
        nodes.push_back(node);
        node->setX(8 + x_jump * col);
        node->setY(298 + y_jump * row);
    }
    btnMode = std::make_shared<BtnUIRendMultiState>(204, 423, "explvselmode",
                                                    core::Callback::method(this, &ExpLvSelScrn::onSwitchMode),
                                                    std::make_shared<core::List>(), isNormal, false);
    addChild(btnMode);
    btnMode->alphaWhenDisabled = 1;
    btnMode->setEnabled(false);
    // Must be set before the call below, because refresh() returns at once while it is false.
    built = true;
    refresh();
}

void ExpLvSelScrn::refresh() {
    if (!built) return;
    const bool isNormal = get_currModeIsNormal();
    for (auto& node : nodes) node->refresh(isNormal);
    for (std::size_t i = 0; i < btnBoss.size(); ++i) {
        const int n = static_cast<int>(i + 1) * num_lvs_per_col;
        const int v = StoredData::getExpLvStarData_untranslatedLvNum(isNormal, n);
        btnBoss[i]->setEnabled(v >= 0);
        starsBoss[i]->setVisible(v >= 0);
        if (v >= 0)
            starsBoss[i]->setTexture(ClassForKvaIn::kvaIn("nums/explvselstars/" + std::to_string(std::clamp(v, 0, 6) + 1)));
    }
}

void ExpLvSelScrn::onSwitchMode() {
    if (!btnMode) return;
    // The button's foreground state stands for normal mode, as build() creates it with isNormal.
    const bool next = !btnMode->isFg;
    btnMode->setFg(next);
    // refresh() reads the mode back from StoredData, so the listener has to store the new one
    // before this call returns; otherwise the old mode's records would be drawn again.
    Oper::dis(events::UICmdEvt::REQ_EXPLVSELMODE, core::makeList({next}));
    refresh();
}

void ExpLvSelScrn::onLvSelected(int n) {
    // Nothing in this class sets chosen back to false, so a second tap does nothing.
    if (chosen || !onChosen) return;
    chosen = true;
    onChosen(util::GameUtil::translate_untranslatedExpLvNum(get_currModeIsNormal(), n));
}

bool ExpLvSelScrn::set_btnsEnabled(bool flag) {
    // Before build() the two buttons do not exist and the call has no effect. Boss buttons are
    // left out because their state follows the records.
    if (built) {
        btnMode->setEnabled(flag);
        btnBack->setEnabled(flag);
    }
    return flag;
}

void ExpLvSelScrn::Destroy() {
    // Nodes have a Destroy() of their own to release their parts and callback, so they go one by
    // one before the remaining children are removed together.
    for (auto& node : nodes) {
        removeChild(node.get());
        node->Destroy();
    }
    nodes.clear();
    removeChildren(0, -1, true);
    btnBack.reset();
    poles = {};
    btnBoss = {};
    starsBoss = {};
    btnMode.reset();
    onBackTouch = {};
    onBackTouchArgs.reset();
    onChosen = {};
    // Stops refresh() from reaching into the boss arrays, which now hold null pointers.
    built = false;
}

}  // namespace gridvale::uui::intromenu
