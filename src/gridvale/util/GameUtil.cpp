#include "gridvale/util/GameUtil.h"

#include <cmath>
#include <string>

#include "gridvale/data/LiveData.h"

namespace gridvale::util {

void GameUtil::recalcAMWaveCompleteFract() {
    using data::LiveData;
    if (LiveData::waveEnemies_totalHp == 0) {
        LiveData::waveEnemies_completedFract = "00";
        return;
    }
    const double taken = 1 - static_cast<double>(LiveData::waveEnemies_currHp) / LiveData::waveEnemies_totalHp;
    const double percent = std::floor(taken * 100 + 0.5);
    const long long digits = static_cast<long long>(std::fmod(std::fabs(percent), 100.0));
    LiveData::waveEnemies_completedFract = (digits < 10 ? "0" : "") + std::to_string(digits);
}

}  // namespace gridvale::util
