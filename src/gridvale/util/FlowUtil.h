#pragma once
// The star rules of a cleared level and the targets the game shows while a
// level runs. Static operations only; the class keeps no state.
//
// A rating looks at three measures, each earning 2 (a full star), 1 (a half
// star) or 0, so a level earns 0 to 6 half stars. A normal level rates the
// protectees' mean remaining health, the turns taken and the highest merge
// value among the action specks created; a shadow level rates health, the
// perfect clears and the turns taken, and stores them in that order. The
// award writes the three results into the live state
// (`currlv_staraward_protshp`, `_mvs`, `_unitsval`) for the win screen.
//
// Numbers: to round is floor(x + 0.5) in double precision, then to a 32-bit
// integer, a value that is no finite number giving 0. Where a product with
// 100 is rounded, the product and the added half are one fused step (fma),
// so 0.75 gives 75 and its half-star bound 0.75 x 0.62 gives 47. Measured
// values and targets compare as integers. A level without a threshold
// reads 0 for it.

namespace gridvale::util {

class FlowUtil {
public:
    FlowUtil() = delete;

    // Half stars for the running level; the shadow rule on shadow levels.
    static int calcStarsToAward();
    static int calcStarsToAwardShadow();

    // Mean remaining health of the protectees in whole percent: a killed one
    // counts 0.01; no protectee gives 0.
    static int calcAllProtsAvgHPRemainingPct();

    static double getVIPsHealth_fullStar();
    static double getVIPsHealth_halfStar();
    static int getMovesTaken_fullStar();
    // The whole part of m + m x 0.62 (one fused step).
    static int getMovesTaken_halfStar();
    static double getUnitsVal_fullStar();
    static double getUnitsVal_halfStar();
    static double getLineActs_fullStar();
    static double getLineActs_halfStar();
    static double getPerfectClears_fullStar();
    static double getPerfectClears_noStar();
    static double getPerfectClears_halfStar();

    static int get_currVIPsHealth() { return calcAllProtsAvgHPRemainingPct(); }
    static int get_currLineActs();
    static int get_currPerfectClears();

    // floor(x + 0.5) as a 32-bit integer; 0 for a value that is no finite
    // number or lies beyond the integer range.
    static int roundToInt(double x);

private:
    static int healthRating();
    static int turnsRating();
};

}  // namespace gridvale::util
