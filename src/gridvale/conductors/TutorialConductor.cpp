#include "gridvale/conductors/TutorialConductor.h"

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/GameFlowEvt.h"

namespace gridvale::conductors {

void TutorialConductor::tutorialCompleted() {
    ++completions;
    data::StoredData::set_wasMidTut(false);
    GridVale::disposeAtlasTexture("tut");
}

void TutorialConductor::forceSkip() {
    data::LiveData::tutorial_settings_reset();
    Oper::dis(events::GameFlowEvt::LEVEL_BEGIN);
    data::StoredData::set_wasMidTut(false);
}

void TutorialConductor::initTutorial() {}
void TutorialConductor::beginTutorial() {}
void TutorialConductor::cursor_hide() {}

}  // namespace gridvale::conductors
