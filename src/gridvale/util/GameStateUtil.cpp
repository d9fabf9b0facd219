#include "gridvale/util/GameStateUtil.h"

#include "gridvale/data/LiveData.h"

namespace gridvale::util {

void GameStateUtil::captureCurrentState() {
    if (data::LiveData::can_capture_states) ++capturesTaken;
}

}  // namespace gridvale::util
