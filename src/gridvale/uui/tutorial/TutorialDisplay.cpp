/*
 * Moves the tutorial's panels between idle, shown and destroyed. Adding a text takes a panel from
 * the front of the pool to the end of `inUse`; clearing asks each panel in use to hide and hands
 * it a callback, through which it returns to the pool. Shared pointers own the panels, prompts and
 * animation, while `lastNextBtn` merely points at one of the two prompts. Once `destroyed` is set,
 * calls that add, clear or recycle return at once.
 */
#include "gridvale/uui/tutorial/TutorialDisplay.h"

#include <algorithm>

#include "Oper.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/uui/tutorial/TutAnimDisplay.h"
#include "gridvale/uui/tutorial/TutPromptNext.h"
#include "gridvale/uui/tutorial/TutTextDisplay.h"

namespace gridvale::uui::tutorial {

using events::FleetingObjEvt;

TutorialDisplay::TutorialDisplay() { construct(); }

TutorialDisplay::~TutorialDisplay() { endLife(); }

void TutorialDisplay::construct() {
    destroyed = false;
    textsPool.clear();
    inUse.clear();
    nextBtn_0 = std::make_shared<TutPromptNext>(0);
    addChild(nextBtn_0);
    nextBtn_1 = std::make_shared<TutPromptNext>(1);
    addChild(nextBtn_1);
}

void TutorialDisplay::announceCreation() {
    Oper::dis(FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, ::core::makeList({::core::Value(this)}));
}

TutTextDisplay* TutorialDisplay::get_nextText() {
    if (textsPool.empty()) {
        auto panel = std::make_shared<TutTextDisplay>();
        addChild(panel);
        textsPool.push_back(panel);
    }
    auto panel = textsPool.front();
    textsPool.erase(textsPool.begin());
    inUse.push_back(panel);
    return panel.get();
}

TutPromptNext* TutorialDisplay::get_nextBtn() {
    // The index starts at 0, so the first call gives 1; the next finds 1 + 1 == 2 and wraps to 0.
    nextBtn_itr = nextBtn_itr + 1 == 2 ? 0 : nextBtn_itr + 1;
    return nextBtn_itr == 0 ? nextBtn_0.get() : nextBtn_1.get();
}

void TutorialDisplay::addText(int id, int y, int delay, bool noScale) {
    if (destroyed) return;
    get_nextText()->show(id, y, delay, noScale);
}

void TutorialDisplay::addAnim(const std::string& id, int y, int fps) {
    if (destroyed) return;
    anim = std::make_shared<TutAnimDisplay>(true);
    addChild(anim);
    anim->show(id, y, fps);
}

void TutorialDisplay::showBtn(int y, int delay) {
    if (destroyed) return;
    lastNextBtn = get_nextBtn();
    lastNextBtn->show(y, delay);
}

void TutorialDisplay::clearAll(std::optional<int> stagger) {
    if (destroyed) return;
    const int s = stagger.value_or(60);
    const auto recycle = ::core::Callback::bound(this, [this](::core::Value panel) {
        textRecycle(panel.as<TutTextDisplay>());
    });
    const auto shown = inUse;  // the panels stay in `inUse` until they are out
    // Loops over the copy because `textRecycle` erases from `inUse`. Three texts at the default 60
    // get delays of 0, 60 and 120.
    for (std::size_t k = 0; k < shown.size(); ++k) shown[k]->hide(recycle, static_cast<int>(k) * s);
    if (anim) {
        anim->hide();
        anim.reset();
    }
    // With those three texts the prompt's delay is 60 * 4 = 240, behind the last text.
    if (lastNextBtn && lastNextBtn->visible()) lastNextBtn->hide(s * (static_cast<int>(shown.size()) + 1));
}

void TutorialDisplay::textRecycle(TutTextDisplay* panel) {
    if (destroyed || !panel) return;
    auto found = std::find_if(inUse.begin(), inUse.end(), [panel](const auto& p) { return p.get() == panel; });
    // A panel that is not in use is ignored, so a repeated report cannot pool it twice.
    if (found == inUse.end()) return;
    auto keep = *found;
    inUse.erase(found);
    textsPool.push_back(keep);
}

void TutorialDisplay::Destroy() {
    if (destroyed) return;
    destroyed = true;
    // Keeps a shared presenter alive to the end of this method, even if a listener drops the last
    // other reference during the announcement.
    auto keep = weak_from_this().lock();
    Oper::dis(FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING, ::core::makeList({::core::Value(this)}));
    for (auto* list : {&textsPool, &inUse}) {
        for (auto& panel : *list) {
            removeChild(panel.get(), true);
            panel->Destroy();
        }
        list->clear();
    }
    for (auto* btn : {&nextBtn_0, &nextBtn_1}) {
        if (!*btn) continue;
        removeChild(btn->get(), true);
        (*btn)->Destroy();
        btn->reset();
    }
    // Points into a prompt released just above, so it must not outlive the loop.
    lastNextBtn = nullptr;
    if (anim) {
        anim->Destroy();
        anim.reset();
    }
}

}  // namespace gridvale::uui::tutorial
