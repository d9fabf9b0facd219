/*
 * A strict comparison of the running level's id with one bound: 300 gives false, 301 true.
 */
#include "gridvale/util/iss/ClassForIsShadowLv.h"

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"

namespace gridvale::util::iss {

bool ClassForIsShadowLv::isShadowLv() {
    return data::LiveData::current_level > consts::VUNDERTHEHOOD::lvids_shadow_exp_lvs_live_beyond;
}

}  // namespace gridvale::util::iss
