#include "gridvale/mstrmnds/MstMndGameFlow.h"

#include <stdexcept>

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"

namespace gridvale::mstrmnds {

MstMndGameFlow::MstMndGameFlow() {
    if (instance_) throw std::runtime_error("Singleton");
    instance_ = this;
    Oper::evtAlways(this, events::GameFlowEvt::LEVEL_CLEARPREVIOUS,
                    core::Callback::method(this, &MstMndGameFlow::onLevelClearPrevious));
    Oper::evtAlways(this, events::GameFlowEvt::LEVEL_BEGIN, core::Callback::method(this, &MstMndGameFlow::onLevelBegin));
}

MstMndGameFlow::~MstMndGameFlow() {
    endLife();
    Oper::evtRmvAllFromClass(this);
    if (instance_ == this) instance_ = nullptr;
}

void MstMndGameFlow::onLevelClearPrevious() {}

void MstMndGameFlow::onLevelBegin() { data::LiveData::total_game_interaction_disabled = false; }

}  // namespace gridvale::mstrmnds
