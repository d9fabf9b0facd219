#include "gridvale/uui/midgame/UIDismisserPop.h"

#include "core/Log.h"
#include "gridvale/data/LiveData.h"

namespace gridvale::uui::midgame {

void UIDismisserPop::spawn(bool fromMainMenu) {
    if (data::LiveData::dismisserpop_shown) return;
    ++spawned;
    data::LiveData::dismisserpop_shown = true;
    core::Log::info(fromMainMenu ? "exit question asked from the main menu" : "exit question asked");
}

void UIDismisserPop::close() { data::LiveData::dismisserpop_shown = false; }

}  // namespace gridvale::uui::midgame
