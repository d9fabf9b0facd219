#include "gridvale/util/GameUtil.h"

#include <cmath>
#include <string>

#include "GridVale.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "platform/input/Touch.h"

namespace gridvale::util {

std::string GameUtil::commaCoder(int n) {
    const std::string s = core::Num::toString(n);
    const std::size_t first = (!s.empty() && s[0] == '-') ? 1 : 0;
    const std::size_t digits = s.size() - first;
    std::string out = s.substr(0, first);
    for (std::size_t i = 0; i < digits; ++i) {
        if (i != 0 && (digits - i) % 3 == 0) out += ',';
        out += s[first + i];
    }
    return out;
}

std::string GameUtil::twoDecimalCoder(double x) {
    const std::string s = core::Num::toString(x);
    const std::size_t point = s.find('.');
    if (point == std::string::npos) return s + ".00";
    if (s.size() - point - 1 == 1) return s + "0";
    return s;
}

bool GameUtil::touchIsDeniedByTutorial(const platform::Touch& touch) {
    using data::LiveData;
    if (!LiveData::tutorial_mode || LiveData::tutorial_fullinteraction_enabled) return false;
    if (!LiveData::tutorial_allowed_touchareas || LiveData::tutorial_allowed_touchareas->empty()) return true;
    const double px = touch.globalX() - GridVale::xOffset;
    const double py = touch.globalY() - GridVale::yOffset;
    for (const auto& r : *LiveData::tutorial_allowed_touchareas)
        if (r.x <= px && px <= r.x + r.width && r.y <= py && py <= r.y + r.height) return false;
    return true;
}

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

int GameUtil::calcUnitPixelX(int column) {
    using consts::VUNDERTHEHOOD;
    return VUNDERTHEHOOD::tilesize * column + VUNDERTHEHOOD::units_initadded_x + VUNDERTHEHOOD::tilesize_h;
}

int GameUtil::calcUnitPixelY(int row) {
    using consts::VUNDERTHEHOOD;
    return VUNDERTHEHOOD::tilesize * row + VUNDERTHEHOOD::units_initadded_y + VUNDERTHEHOOD::tilesize_h;
}

double GameUtil::angleBetween(double x1, double y1, double x2, double y2, double offset) {
    const double angle = std::fmod(offset + std::atan2(y2 - y1, x2 - x1) * 180 / M_PI + 90, 360.0);
    return angle < 0 ? angle + 360 : angle;
}

double GameUtil::distBetween(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace gridvale::util
