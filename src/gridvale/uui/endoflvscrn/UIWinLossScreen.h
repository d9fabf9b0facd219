#pragma once
// The end-of-level screen, made once by the game root and kept for the
// run; hidden until the turn engine reports the end of a level.
//
// `GameFlowEvt.LEVELWIN_TRIGGERED` plays the win sequence: the music fades,
// the game pauses, a light cover fades to 0.5, the title pops (the
// congratulations picture on a game win, levels 36 and 99; "welldone" in a
// tutorial; "victory" otherwise) with track 6 200 ms later ("victoryin"
// instead when the music is muted, and always on a game win), then the
// star row (not in puzzle levels or tutorials), the awards row (not on a
// game win or in tutorials) and the win options, whose buttons are enabled
// when they have faded in. `GameFlowEvt.GAME_OVER_TRIGGERED` plays the loss
// sequence: a dark cover to 0.75, "defeated", track 3, the final statistics
// panel in endless and assault mode and the level options without
// confirmation, enabled when they have arrived.
//
// `GameFlowEvt.LEVEL_CLEARPREVIOUS` (`clear`) resumes the game, takes every
// band away (each empties itself as it leaves the stage) and hides the
// screen. Each sequence carries a number that its steps and tween
// completions check: `clear` ends the running sequence, so no late step
// builds a band over the next level or enables its buttons.

#include <memory>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Texture;
}
namespace kv::ol::vor::kelvar::display {
class KvImage;
}

namespace gridvale::uui::endoflvscrn {

class UIWinLossScreen : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    const double bg_alpha_loss = 0.75, bg_alpha_win = 0.5;
    const int loss_title_hide_y = 170, loss_title_home_y = 190, win_title_init_y = 240, win_title_home_y = 60,
              winopts_init_y = 396, winopts_home_y = 388, pzmd_winopts_init_y = 294, pzmd_winopts_home_y = 286,
              tutwin_title_home_y = 180, tutwinopts_init_y = 248, tutwinopts_home_y = 240,
              pzmdwin_title_home_y = 140, uiopts_hide_y = 270, uiopts_home_y = 250, em_loss_title_hide_y = 120,
              em_loss_title_home_y = 140, em_uiopts_hide_y = 320, em_uiopts_home_y = 300, em_uistats_hide_y = 220,
              em_uistats_home_y = 200, winstars_home_y = 104, winstars_hide_y = 112, winawards_home_y = 297,
              winawards_hide_y = 305, pzmd_winawards_home_y = 195, pzmd_winawards_hide_y = 203,
              gamewin_title_home_y = 90, gamewin_opts_init_y = 388, gamewin_opts_home_y = 380,
              gamewin_winstars_home_y = 180, gamewin_winstars_hide_y = 188;

    UIWinLossScreen();
    ~UIWinLossScreen() override;

    void onLevelWin();
    void onGameOver();
    void clear();
    void refreshTextures();
    void lvWin_1();
    void lvWin_2();
    void lvWin_3();
    void lvWin_4();
    void lvWin_5();
    void lvWin_6();
    void lvWin_7();
    void lvWin_8();
    void gameOver_2();

    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> bg, title, titleGameWin;
    std::shared_ptr<platform::Texture> bgDark, bgLight, titleWin, titleLoss, titleTutWin;
    bool lastViewWasLoss = false;
    bool gameWin = false;

private:
    core::Callback guarded(void (UIWinLossScreen::*step)());
    void later(int ms, void (UIWinLossScreen::*step)());
    void statsIn();
    void levelOptsIn();
    void playLossMusic();
    void playWinMusic();
    static void enableWinOpts();
    static void enableLevelOpts();
    void stopOwnTweens();

    int seq_ = 0;
};

}  // namespace gridvale::uui::endoflvscrn
