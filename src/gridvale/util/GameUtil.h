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

namespace platform {
class DisplayObject;
}

namespace gridvale::util {

class GameUtil {
public:
    GameUtil() = delete;

    static std::string commaCoder(int n);
    static std::string twoDecimalCoder(double x);
    static bool touchIsDeniedByTutorial(const platform::Touch& touch);
    static void recalcAMWaveCompleteFract();
    // The order of the layer "lowgrnd": by the bottom of the hit area, ties
    // by the current place among the children.
    static double zSort(platform::DisplayObject* a, platform::DisplayObject* b);
};

}  // namespace gridvale::util
