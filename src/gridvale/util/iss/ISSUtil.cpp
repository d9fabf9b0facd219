/*
 * One strict comparison with the lower bound, so 200 gives false while 201 and 301 give true.
 */
#include "gridvale/util/iss/ISSUtil.h"

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"

namespace gridvale::util::iss {

bool ISSUtil::isAnyExpLv() {
    return data::LiveData::current_level > consts::VUNDERTHEHOOD::lvids_all_exp_lvs_live_beyond;
}

}  // namespace gridvale::util::iss
