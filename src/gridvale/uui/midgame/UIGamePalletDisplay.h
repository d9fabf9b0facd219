#pragma once
// The pallet at the foot of the board ("uitd", a child of "GmBase"): the
// turn meter and the parts that some kinds of level show in its place.
//
// Turn meter: one bubble per turn the bank holds (five), each filled in
// `max_tex` steps (twenty frames) by the turn atoms of the turn it holds; a
// bubble holding a whole turn is a looping animation instead of a still
// frame. `TURNATOMS_MODIFIED` redraws it during active play while the main
// atlas is the active sheet; the banked turns are clamped to 0-5 and the
// partial fill to 0-19. A full bubble grows in (scale 3 -> 1 in 350 ms,
// alpha in 250 ms); ending with the meter full bounces every animation
// (bubble i 50 i ms after bubble 0, up to 2 and back, 200 ms each way, 400
// ms on the first tutorial level), as `ALERT_TURNATOMSFULL` does. A bubble
// that empties scales its animation out (to 3 in 350 ms, fading in 300 ms)
// and shows its still frame again.
//
// Layouts (chosen on `LEVEL_BEGIN`, first match): endless mode (score,
// shuffle panel, top scores fading in 600 ms later), puzzle mode (the
// "restart" button at the top of the screen), shadow level (plate,
// "activate"/reset buttons and line-acts counter), else the meter (assault
// mode with the meter moved left and the shuffle panel shown). Each layout
// is built the first time it is chosen and afterwards shown and hidden.
//
// Life: hidden at y 486 on `LEVEL_ABOUTTOBEGIN`, where every full-bubble
// animation is also retired at once (they hold frames of an atlas a level
// switch may dispose; the next show builds them from the live one); on
// `LEVEL_BEGIN` it slides to y 426 in 500 ms. The scare-again bar moves it
// out of and back into view in 200 ms. A pending top-scores fade of a level
// that was left is dropped.
//
// Sections: members; life and visibility; layouts; meter.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace platform {
class Event;
class Image;
class Sprite;
class Texture;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvAnimatedSprite;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
}
namespace gridvale::uui::fonts {
class FntEMTS;
class FntHighScore;
}  // namespace gridvale::uui::fonts
namespace gridvale::uui::informational {
class UIAMSpecks;
}

namespace gridvale::uui::midgame {

class ExpPalletActsNum;
class ExpPalletUndoBtn;

class UIGamePalletDisplay : public platform::DisplayObjectContainer {
public:
    UIGamePalletDisplay();
    ~UIGamePalletDisplay() override;

    // --- Members --------------------------------------------------------------
    int max_tex = 20;  // a full bubble's fill: the bubble frames after the empty one
    int num_statuses = consts::VUNDERTHEHOOD::fullturns_max;
    int hide_y = 486;
    int home_y = 426;
    double alpha_full = 1.0;
    double alpha_part = 0.8;
    std::shared_ptr<platform::Image> bg;
    std::vector<std::shared_ptr<platform::Image>> statuses;
    std::vector<int> setTextures;
    std::vector<std::shared_ptr<platform::Texture>> textureRef;
    double atomsM = 1.0;
    std::vector<std::shared_ptr<kv::ol::vor::kelvar::display::KvAnimatedSprite>> anims;
    std::shared_ptr<platform::Image> menuPalletBg;
    std::shared_ptr<fonts::FntHighScore> highScore;
    std::shared_ptr<platform::Sprite> topScores;
    std::shared_ptr<platform::Image> topScores_bg;
    std::shared_ptr<fonts::FntEMTS> topScores_scoreLeft;
    std::shared_ptr<fonts::FntEMTS> topScores_scoreRight;
    bool hasSetupNormal = false;
    bool hasSetupEndless = false;
    bool hasSetupPuzzle = false;
    bool hasSetupExp = false;
    std::shared_ptr<btns::BtnUIRendered> pzMdBtn;
    std::shared_ptr<informational::UIAMSpecks> amSpecks;
    std::shared_ptr<platform::Image> expBg;
    std::shared_ptr<btns::BtnUIRendered> expBtnActivate;
    std::shared_ptr<btns::BtnUIRendered> expBtnTargs;
    std::shared_ptr<ExpPalletUndoBtn> expBtnUndo;
    std::shared_ptr<ExpPalletActsNum> expActsNum;

    static inline bool alt_exp_mode = true;

    // --- Life and visibility ----------------------------------------------------
    void show();
    void hide();
    void setVisibility(bool visible);
    void setVisibilityEventTrue(platform::Event* event);
    void setVisibilityEventFalse(platform::Event* event);
    void setBg();
    void refreshTextures(platform::Event* event);
    void onScareAgainInvoke(platform::Event* event);
    void onScareAgainDismiss(platform::Event* event);

    // --- Layouts ------------------------------------------------------------
    void setupNormal();
    void showNormal();
    void hideNormal();
    void setupEndless();
    void showEndless();
    void hideEndless();
    void setupTopScores();
    void showTopScores();
    void onHighScoreChanged(platform::Event* event);
    void setupPuzzle();
    void showPuzzle();
    void hidePuzzle();
    void setupExp();
    void showExp();
    void hideExp();
    void onActivate();
    void onLineActInited(platform::Event* event);
    void onLineActCompleted(platform::Event* event);
    void onLineActReset(platform::Event* event);

    // --- Meter ----------------------------------------------------------------
    void onTurnAtomsChanged(platform::Event* event = nullptr);
    void setDisplay(int bubble, int value);
    void addAnimAt(int bubble);
    void rmvAnimAt(int bubble);
    void doneAdd();
    void onTurnAtomsFull(platform::Event* event = nullptr);

    // The x of bubble image i, of its middle (a bubble is 24 units wide) and
    // of the meter plate for the running mode.
    static int bubbleX(int i);
    static int bubbleCentreX(int i) { return bubbleX(i) + 12; }
    static int plateX();

private:
    void onLevelAboutToBegin();
    void onLevelClear();
    void retireAnimsAtOnce();
    void hideEndlessParts();
    void readBubbleFrames();

    int levelToken_ = 0;
};

}  // namespace gridvale::uui::midgame
