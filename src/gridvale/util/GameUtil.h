#pragma once
// Static helpers the game's rules and screens share: the two number texts
// of the score fields, the tutorial's touch test and the assault wave's
// completion text.
//
// - commaCoder: the decimal digits in groups of three from the right joined
//   by "," (1000000 gives "1,000,000"); a minus sign stays in front and only
//   the digits are grouped (-1234 gives "-1,234").
// - twoDecimalCoder: the number's text (core::Num) with at least two
//   decimals: "12" gives "12.00", "12.5" gives "12.50", "12.345" stays.
// - touchIsDeniedByTutorial: while a tutorial restricts touches (tutorial
//   mode on, full interaction off), a touch counts only inside one of the
//   allowed rectangles (edges included), tested at its stage position less
//   the game root's offset; without rectangles every touch is refused.

#include <string>

namespace platform {
class Touch;
}
//
// - recalcAMWaveCompleteFract: LiveData::waveEnemies_completedFract = the
//   last two digits of floor((1 - current / total hit points) x 100 + 0.5),
//   "00" for a wave without hit points.
// - calcUnitPixelX/Y: the stage centre of a board tile (52 x tile + 30,
//   52 x tile + 132); angleBetween: the direction from the first point to
//   the second in degrees (atan2, plus 90, so 0 points up) plus an offset,
//   brought into [0, 360);
//   distBetween: the straight-line distance.

namespace gridvale::util {

class GameUtil {
public:
    GameUtil() = delete;

    static std::string commaCoder(int n);
    static std::string twoDecimalCoder(double x);
    static bool touchIsDeniedByTutorial(const platform::Touch& touch);
    static void recalcAMWaveCompleteFract();
    static int calcUnitPixelX(int column);
    static int calcUnitPixelY(int row);
    static double angleBetween(double x1, double y1, double x2, double y2, double offset = 0);
    static double distBetween(double x1, double y1, double x2, double y2);
};

}  // namespace gridvale::util
