#pragma once
// The main menu. Made with its first flag unset it builds every screen at
// once and starts its opening: on its first frame it ends the game pause and
// calls `Main.finishedLoading` (the splash fades out). With the first flag
// set it builds only its frame and the level loader runs its set-up
// operations one per step, then one state operation that names the screen
// shown (and `LiveData.current_level`: 0 level select, 100 tutorial select,
// 101 intro screen). The menu starts a level with `GridVale.doLoadLv(level,
// fullRemoval, finalRemoval)`: `fullRemoval` destroys its screens,
// `finalRemoval` asks the root to take it off (`GridVale.killMainMenu`).
//
// Least form, until the menu is built: no screen is drawn; the set-up steps
// are recorded by name (`setupDone`), the state operations set the screen
// and the current level as the menu will.

#include <string>
#include <vector>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace gridvale::uui::intromenu {

class UIMenuIntro : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    enum class Screen { None, Intro, LevelSelect, TutorialSelect, ExpLevelSelect };

    explicit UIMenuIntro(bool frameOnly = false, bool flag2 = false, bool flag3 = false);
    ~UIMenuIntro() override;

    // Lets the shine filter run on the second campaign's button.
    static inline bool allow_ca_filter = false;

    void setupCore();
    void setupIntroScreen();
    void setupSettingsScreen();
    void setupCreditsScreen();
    void setupEndlessScreen();
    void setupAssaultScreen();
    void initBtnStates();

    void setStateAtLvSelScreen();
    void setStateAtTutSelScreen();
    void setStateAtIntroScreen();
    void setStateAtExpLvSelScreen();
    static void setStateAtColdIntro();

    void fullRemoval();
    void finalRemoval();

    bool frameOnly() const { return frameOnly_; }
    bool opened() const { return opened_; }
    Screen screen() const { return screen_; }
    const std::vector<std::string>& setupDone() const { return setupDone_; }

    // The opening's first step (a frame after the menu was made).
    void beginOpening();

private:
    bool frameOnly_;
    bool opened_ = false;
    Screen screen_ = Screen::None;
    std::vector<std::string> setupDone_;
};

}  // namespace gridvale::uui::intromenu
