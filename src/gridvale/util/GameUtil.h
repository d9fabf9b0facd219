#pragma once
// Static helpers the game's rules and screens share. The class keeps no
// state; the only state it writes is the assault wave's completion text of
// the live level state.
//
// - Positions: the stage centre of a board tile (52 x tile + 30 across,
//   52 x tile + 132 down) and of an enemy column (52 x tile + 50, + 62);
//   negative tiles follow the same formulas. A board tile's top-left
//   corner (4 + 52 x column, 106 + 52 x row) and its square. All of them
//   from the board geometry of consts::VUNDERTHEHOOD.
// - angleBetween: the direction from point 1 to point 2 in degrees (0 up the
//   screen, 90 right, 180 down, 270 left) plus the offset, in [0, 360).
//   distBetween: the straight-line distance.
// - commaCoder: the decimal digits in groups of three from the right joined
//   by "," (1000000 gives "1,000,000"); a minus sign stays in front and only
//   the digits are grouped (-1234 gives "-1,234").
// - twoDecimalCoder: the number's text (core::Num) with at least two
//   decimals: "12" gives "12.00", "12.5" gives "12.50", "12.345" stays.
// - zSort: the depth order of the board layer "lowgrnd": the object whose
//   hit area ends higher up the screen first, ties by the present child
//   order; a strict weak order (a bottom edge that is no number sorts last),
//   for the layer's stable sort.
// - recalcAMWaveCompleteFract: LiveData::waveEnemies_completedFract = the
//   share of the assault wave's hit points taken, rounded to whole percent
//   (halves up), as the last two digits of its size: a whole wave (and
//   99.6 %) shows "00", a share above the whole wave shows its excess, and a
//   wave without hit points shows "00" without dividing.
// - getMoveScareTurnAtomsVal: the turn-atom price of the next speck move or
//   protectee scare, the use count clamped to the price list (10, 20, 40,
//   60, 80, then 100 for every later use; a negative count pays the first).
// - Second-campaign numbers: shown number n is level n + 200 (normal) or
//   n + 300 (shadow); the reverse takes 300 from ids above 300, else 200
//   from ids above 200.
// - The tutorial's touch tests: while a tutorial restricts touches
//   (tutorial mode on, full interaction off), a touch counts only inside one
//   of the allowed rectangles (left and top edges in, right and bottom out); without rectangles every
//   touch is refused. A touch is tested at its stage position less the game
//   root's offset, a board entity at its own position in the game root.

#include <string>

#include "platform/geometry/Rectangle.h"

namespace platform {
class Touch;
class DisplayObject;
}  // namespace platform

namespace gridvale::entities {
class VisualEntity;
}

namespace gridvale::util {

class GameUtil {
public:
    GameUtil() = delete;

    static int calcUnitPixelX(int tile);
    static int calcUnitPixelY(int tile);
    static int calcEnemyPixelX(int tile);
    static int calcEnemyPixelY(int tile);
    static int tileLeft(int column);
    static int tileTop(int row);
    static platform::Rectangle tileArea(int column, int row);
    static double angleBetween(double x1, double y1, double x2, double y2, double offset = 0);
    static double distBetween(double x1, double y1, double x2, double y2);

    static std::string commaCoder(int n);
    static std::string twoDecimalCoder(double x);
    static double zSort(platform::DisplayObject* a, platform::DisplayObject* b);

    static void recalcAMWaveCompleteFract();
    static int getMoveScareTurnAtomsVal(bool isMove);

    static int translate_untranslatedExpLvNum(bool isNormal, int n);
    static int untranslate_translatedExpLvNum(int id);
    // The level id of shown number n in the mode the second campaign's
    // level select shows last (normal or shadow).
    static int autoTranslateExpLvNumIfExpLv(int n);

    static bool touchIsDeniedByTutorial(const platform::Touch& touch);
    static bool visEntityTouchIsDeniedByTutorial(const entities::VisualEntity& entity);
};

}  // namespace gridvale::util
