#include "gridvale/uui/intromenu/UIMenuIntro.h"

#include "GridVale.h"
#include "Main.h"
#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "platform/scene/Starling.h"

namespace gridvale::uui::intromenu {

using data::LiveData;

UIMenuIntro::UIMenuIntro(bool frameOnly, bool, bool) : KvDisplayObjContainer(0, 0, "UIMenuIntro"), frameOnly_(frameOnly) {
    if (frameOnly_) return;
    setupCore();
    setupIntroScreen();
    setupSettingsScreen();
    setupCreditsScreen();
    setupEndlessScreen();
    setupAssaultScreen();
    initBtnStates();
    screen_ = Screen::Intro;
    Oper::evtOnceTimed(this, core::Callback::method(this, &UIMenuIntro::beginOpening), 0);
}

UIMenuIntro::~UIMenuIntro() { endLife(); }

void UIMenuIntro::setupCore() { setupDone_.push_back("setupCore"); }
void UIMenuIntro::setupIntroScreen() { setupDone_.push_back("setupIntroScreen"); }
void UIMenuIntro::setupSettingsScreen() { setupDone_.push_back("setupSettingsScreen"); }
void UIMenuIntro::setupCreditsScreen() { setupDone_.push_back("setupCreditsScreen"); }
void UIMenuIntro::setupEndlessScreen() { setupDone_.push_back("setupEndlessScreen"); }
void UIMenuIntro::setupAssaultScreen() { setupDone_.push_back("setupAssaultScreen"); }
void UIMenuIntro::initBtnStates() { setupDone_.push_back("initBtnStates"); }

void UIMenuIntro::setStateAtLvSelScreen() {
    screen_ = Screen::LevelSelect;
    LiveData::current_level = 0;
}

void UIMenuIntro::setStateAtTutSelScreen() {
    screen_ = Screen::TutorialSelect;
    LiveData::current_level = 100;
}

void UIMenuIntro::setStateAtIntroScreen() {
    screen_ = Screen::Intro;
    LiveData::current_level = 101;
}

void UIMenuIntro::setStateAtExpLvSelScreen() { screen_ = Screen::ExpLevelSelect; }

void UIMenuIntro::setStateAtColdIntro() { LiveData::current_level = 101; }

void UIMenuIntro::fullRemoval() { screen_ = Screen::None; }

void UIMenuIntro::finalRemoval() { GridVale::killMainMenu(); }

void UIMenuIntro::beginOpening() {
    if (opened_) return;
    opened_ = true;
    platform::Starling::unpauseGame();
    Main::finishedLoading({});
}

}  // namespace gridvale::uui::intromenu
