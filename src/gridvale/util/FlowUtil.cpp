/*
 * Turns the level's thresholds and the live counters into half stars. calcStarsToAward picks the
 * normal or the shadow rule; each takes three ratings of 0 to 2, stores them in the live state and
 * returns their sum. The health and turns ratings serve both rules. Values are checked for range
 * before a cast to int, because converting a double that does not fit is undefined.
 */
#include "gridvale/util/FlowUtil.h"

#include <cmath>
#include <limits>

#include "Q.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/entities/ActiveEntity.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"

namespace gridvale::util {

using data::LevelsData;
using data::LiveData;

namespace {

// The half-star factor of health, turns and line acts.
constexpr double kHalf = LevelsData::star2threshMultiplier;

// round(x x 100) with the product and the half as one fused step.
double roundPercent(double x) {
    // Rounding the product and then the sum could push a value near a half to the wrong side; fma
    // rounds once.
    const double r = std::floor(std::fma(x, 100.0, 0.5));
    return std::isfinite(r) ? r : 0;
}

double roundWhole(double x) {
    const double r = std::floor(x + 0.5);
    return std::isfinite(r) ? r : 0;
}

}  // namespace

int FlowUtil::roundToInt(double x) {
    const double r = std::floor(x + 0.5);
    if (!std::isfinite(r) || r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(r);
}

int FlowUtil::calcAllProtsAvgHPRemainingPct() {
    const auto prots = Q::getObjects(consts::QCollectionsGame::PROTECTEE);
    double sum = 0;
    int count = 0;
    for (const auto& ref : prots) {
        auto* p = ref.as<entities::ActiveEntity>();
        // A reference that no longer yields an ActiveEntity counts in neither the sum nor the
        // divisor.
        if (!p) continue;
        ++count;
        // One killed and two with hpFraction 1 give 2.01 / 3 x 100, so 67.
        sum += p->isKilled ? 0.01 : p->hpFraction;
    }
    if (count == 0) return 0;  // 0 / 0 is no number
    const double pct = sum / count * 100;
    return roundToInt(pct);
}

double FlowUtil::getVIPsHealth_fullStar() { return roundPercent(LevelsData::getCurrLv_star3thresh_protsHealth()); }

double FlowUtil::getVIPsHealth_halfStar() {
    const double product = LevelsData::getCurrLv_star3thresh_protsHealth() * kHalf;
    return roundPercent(product);
}

int FlowUtil::getMovesTaken_fullStar() { return LevelsData::getCurrLv_star3thresh_movesTaken(); }

int FlowUtil::getMovesTaken_halfStar() {
    const double m = LevelsData::getCurrLv_star3thresh_movesTaken();
    // A target of 10 turns gives 10 + 6.2, cut to 16.
    const double sum = std::trunc(std::fma(m, kHalf, m));
    if (!std::isfinite(sum) || std::fabs(sum) > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(sum);
}

double FlowUtil::getUnitsVal_fullStar() { return LevelsData::getCurrLv_star3thresh_unitsValue(); }
double FlowUtil::getUnitsVal_halfStar() { return getUnitsVal_fullStar() - 1; }

double FlowUtil::getLineActs_fullStar() { return roundWhole(LevelsData::getCurrLv_star3thresh_lineActs()); }

double FlowUtil::getLineActs_halfStar() {
    const double x = LevelsData::getCurrLv_star3thresh_lineActs();
    // The extra part is rounded up before it is added, unlike the turns bound: 10 line acts give
    // 10 + 7 = 17.
    const double c = std::ceil(x * kHalf);
    if (!std::isfinite(c) || std::fabs(c) > std::numeric_limits<int>::max()) return 0;
    return roundWhole(x + static_cast<int>(c));
}

double FlowUtil::getPerfectClears_fullStar() {
    return roundWhole(LevelsData::getCurrLv_star3thresh_perfectClears_fullStar());
}
double FlowUtil::getPerfectClears_noStar() {
    return roundWhole(LevelsData::getCurrLv_star3thresh_perfectClears_noStar());
}
double FlowUtil::getPerfectClears_halfStar() { return getPerfectClears_fullStar() - 1; }

int FlowUtil::get_currLineActs() { return LiveData::num_lineActsIssued; }
int FlowUtil::get_currPerfectClears() { return LiveData::currPerfectClears; }

int FlowUtil::healthRating() {
    const int h = calcAllProtsAvgHPRemainingPct();
    // The higher bound must be tested first, as a value that reaches it also passes the lower one.
    // With a threshold of 0.75, 75 and more earns 2, 47 to 74 earns 1, and 46 earns 0.
    if (h >= getVIPsHealth_fullStar()) return 2;
    return h >= getVIPsHealth_halfStar() ? 1 : 0;
}

int FlowUtil::turnsRating() {
    const int t = LiveData::total_turns_taken;
    // Fewer turns are better, so the bounds are upper limits: with a target of 10, 10 turns earn
    // 2, 11 to 16 earn 1 and 17 earn 0.
    if (t <= LevelsData::getCurrLv_star3thresh_movesTaken()) return 2;
    return t <= getMovesTaken_halfStar() ? 1 : 0;
}

int FlowUtil::calcStarsToAward() {
    if (iss::ClassForIsShadowLv::isShadowLv()) return calcStarsToAwardShadow();
    LiveData::currlv_staraward_protshp = healthRating();
    LiveData::currlv_staraward_mvs = turnsRating();
    const int v = LiveData::highest_createdunit_value;
    const int u = LevelsData::getCurrLv_star3thresh_unitsValue();
    // A target of 8 gives 2 from 8 up, 1 for 7 and 0 below. The subtraction is done in long long
    // so that the smallest int cannot overflow.
    LiveData::currlv_staraward_unitsval = v >= u ? 2 : (static_cast<long long>(v) >= static_cast<long long>(u) - 1 ? 1 : 0);
    return LiveData::currlv_staraward_protshp + LiveData::currlv_staraward_mvs + LiveData::currlv_staraward_unitsval;
}

int FlowUtil::calcStarsToAwardShadow() {
    LiveData::currlv_staraward_protshp = healthRating();
    const int p = LiveData::currPerfectClears;
    // The lower bound is exclusive: with 5 for a full star and 2 for none, 3 and 4 clears earn 1
    // while 2 earn 0.
    LiveData::currlv_staraward_mvs = p >= getPerfectClears_fullStar() ? 2 : (p > getPerfectClears_noStar() ? 1 : 0);
    // On a shadow level this field carries the turns rating, because the perfect clears have taken
    // the _mvs field.
    LiveData::currlv_staraward_unitsval = turnsRating();
    return LiveData::currlv_staraward_protshp + LiveData::currlv_staraward_mvs + LiveData::currlv_staraward_unitsval;
}

}  // namespace gridvale::util
