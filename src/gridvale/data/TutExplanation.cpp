/*
 * Assembles the script rows that explanation screens are made of, and puts the live flags back
 * when the explanation is over. lastPage starts from page and changes only the exit, so a change
 * to page reaches both.
 */
#include "gridvale/data/TutExplanation.h"

#include "Oper.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::data {

using events::UICmdEvt;

TutScriptRow TutExplanation::page(int procDelay, std::initializer_list<TutText> texts, int btnY) {
    TutScriptRow row(procDelay);
    // A page with delay 0 gets cover(0) and one with delay 250 gets cover(1), so a later page must
    // not pass 0.
    row.cover(procDelay == 0 ? 0 : 1).texts(texts).btn(btnY).next(UICmdEvt::TUT_BTN_ADVANCE)
        .exit(UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE);
    return row;
}

TutScriptRow TutExplanation::lastPage(int procDelay, std::initializer_list<TutText> texts, int btnY) {
    TutScriptRow row = page(procDelay, texts, btnY);
    // Must follow page(), which has already set the exit that fades to black.
    row.exit(UICmdEvt::TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE);
    return row;
}

TutScriptRow TutExplanation::closing(const core::Value& action) {
    TutScriptRow row(1000);
    row.cover(1).end(UICmdEvt::TUT_BTN_ADVANCE).execute(action);
    return row;
}

void TutExplanation::finish(const std::function<void()>& markExplained) {
    // The flags are reset before LEVEL_BEGIN goes out, so its listeners already see normal play.
    LiveData::tutorial_mode = false;
    LiveData::covergameplay_touchallowed = true;
    LiveData::tutorial_fullinteraction_enabled = true;
    LiveData::tutorial_menubtnsinteraction_disabled = false;
    LiveData::tutorial_goEasy = false;
    LiveData::tutorial_alt_tc = false;
    LiveData::forced_fullyhide_currplace = false;
    Oper::dis(events::GameFlowEvt::LEVEL_BEGIN);
    // Calling an empty std::function throws, so a mode without a flag may pass one.
    if (markExplained) markExplained();
    conductors::TutorialConductor::tutorialCompleted();
}

}  // namespace gridvale::data
