#pragma once
// Game helpers shared by the rules. So far the one the combatants call: the
// assault wave's completion text, recomputed from the wave's hit points.
// The other helpers join this class with the game's utilities.

namespace gridvale::util {

class GameUtil {
public:
    GameUtil() = delete;

    // LiveData::waveEnemies_completedFract = the last two digits of
    // floor((1 - current / total hit points) x 100 + 0.5), "00" for a wave
    // without hit points.
    static void recalcAMWaveCompleteFract();
};

}  // namespace gridvale::util
