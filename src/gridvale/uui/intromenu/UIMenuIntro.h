#pragma once
// The main menu: one container that owns every menu screen and the layered
// landscape behind them. The screens stand in columns 368 units wide
// (settings and credits at -1, the intro screen and its three sections at 0,
// both level selects at 1, the tutorial select at 2); switching screens
// slides every column together with the landscape (`animX`: the foreground
// moves fully, the hills by a half, the trees by a third, the far hills by a
// quarter, the sky not at all) and, into or out of the second-campaign
// select, fades the landscape's tint. The endless, assault and supporters
// sections open over the intro column: the intro elements fly out and the
// section comes in, and back again.
//
// Made with its first flag unset it builds everything at once and starts the
// cold-start animation 100 ms later (or, with the second or third flag,
// opens at once on a level select). With the first flag set it only sets its
// members; the level loader then runs the eight set-up steps one per loading
// step (setupCore, setupIntroScreen, setupSettingsScreen,
// setupCreditsScreen, setupEndlessScreen, setupAssaultScreen,
// setupDonorScreen, initBtnStates) and one state setter, which shows its
// screen with every intro element at home and no animation.
//
// A screen starts a level through `toLevel`: the menu asks the root to load
// the level (`GridVale.doLoadLv(level, fullRemoval, finalRemoval)`) and,
// once the load is taken, stops hearing the back key and the mode switch and
// disables every screen's controls: `fullRemoval` destroys the screens and
// the landscape under the load screen, `finalRemoval` disposes the menu and
// asks the root to drop it. A load the root refuses (another one runs)
// leaves the menu as it was, the select screens ready for the next tap.
//
// The back key does nothing while a screen slides, while the exit question
// is open or while a cut scene is on screen (game interaction disabled). A
// switch asked for while another one slides is dropped: two buttons pressed
// within their 20 ms (two fingers, two quick clicks) both fire after the
// first switch has begun, and the first one goes on alone.
//
// Sections of the source: 1. construction, set-up and state setters;
// 2. landscape properties and tint; 3. leaving and removal; 4. navigation;
// 5. intro screen and cold-start animation; 6. sections; 7. settings,
// credits and the image factories; 8. colour-blind pop-up.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Callback.h"
#include "core/Value.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class DisplayObject;
class Event;
class Image;
class ShineFilter;
class Texture;
class Sprite;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvImage;
}
namespace gridvale::display::eyecandy {
class SimplestAnim;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
class KvBtnUIRendered;
}  // namespace gridvale::uui::btns

namespace gridvale::uui::intromenu {

class ExpLvSelScrn;
class LvSelectScreen;
class LvTutorialScreen;
class UIDonorScreen;
class UIIntroSectEndlessModes;

class UIMenuIntro : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    using Img = std::shared_ptr<platform::Image>;
    using Btn = std::shared_ptr<btns::KvBtnUIRendered>;

    explicit UIMenuIntro(bool deferSetup = false, bool atLvSel = false, bool atExpLvSel = false);
    ~UIMenuIntro() override;

    // Lets the shine run on the second campaign's button.
    static inline bool allow_ca_filter = true;

    // --- 1. Set-up and state setters
    void setupCore();
    void setupIntroScreen();
    void setupSettingsScreen();
    void setupCreditsScreen();
    void setupEndlessScreen();
    void setupAssaultScreen();
    void setupDonorScreen();
    void initBtnStates();
    void setStateAtLvSelScreen();
    void setStateAtTutSelScreen();
    void setStateAtIntroScreen();
    void setStateAtExpLvSelScreen();
    static void setStateAtColdIntro();
    void setStateAtScreen(int id = 1);

    // --- 2. Landscape
    double get_animY() const { return mAnimY; }
    double set_animY(double v);
    double get_bgAnimY() const;
    double set_bgAnimY(double v);
    double get_bgsCol() const { return mBgsCol; }
    double set_bgsCol(double v);
    double get_animX() const { return mAnimX; }
    double set_animX(double x);
    void onChangedExpLvSelModeEvent(platform::Event* event);
    void onChangedExpLvSelMode(bool isNormal);
    void flattenCore() {}
    void unflattenCore() {}

    // --- 3. Leaving
    void toLevel(int level);
    void fullRemoval();
    void finalRemoval();
    void destroyCore();

    // --- 4. Navigation
    void toScreen(int id, bool instant = false);
    void jumpToScreen(int column, bool instant = false);
    void jumpedToScreen();
    void checkFg();
    void checkBgm3();
    void checkAll();
    void onAndrBack();
    void introScreenBtnsEnabled(bool flag);
    void lvSelScreenBtnsEnabled(bool flag);
    void settingsScreenBtnsEnabled(bool flag);
    void creditsScreenBtnsEnabled(bool flag);
    void tutorialScreenBtnsEnabled(bool flag);
    void endlessScreenBtnsEnabled(bool flag);
    void assaultScreenBtnsEnabled(bool flag);
    void donorScreenBtnsEnabled(bool flag);
    void expLvSelBtnsEnabled(bool flag);
    int columnOf(int id) const;
    bool isSection(int id) const { return id == scrnid_endless || id == scrnid_assault || id == scrnid_donors; }

    // --- 5. Intro screen
    void animIn_1();
    void animIn_1p1();
    void animIn_1p5();
    void animIn_1p6();
    void animIn_2();
    void animIn_3();
    void animIn_4();
    void animIn_5();
    void animIn_5p5();
    void animIn_5p6();
    void animIn_5p7();
    void animIn_6();
    void animIn_7();
    void animIn_8();
    void animIn_9();
    void onFullyAnimatedIn();
    void showCSAlert() { onFullyAnimatedIn(); }
    void killCSAlert();
    void spawnCSIntro();
    void reqAchievements();
    void initGC();
    void beginExpBtnFilterAnim();
    void ceaseExpBtnFilterAnim();
    void attachExpBtnFilter();
    int getRndUnit(int exclude = 0, bool second = false);
    int getRndEnemy(int exclude = 0, bool second = false);
    static std::shared_ptr<platform::Texture> tex(const std::string& name);
    void destroyIntroScreen();

    // --- 6. Sections
    void animSwitchToEndless();
    void animSwitchToAssault();
    void animSwitchToDonors();
    void animSwitchToIntro(bool fromAssault = false);
    void animSwitchToIntroFromDonors();
    void animSwitchToIntro_2();
    void animSwitchToIntro_3();
    void openDonationPage();
    void destroyLvSelectScreen();
    void destroyExpLvSelScrn();
    void destroyLvTutorialScreen();
    void destroyEnlessScreen();
    void destroyAsasultScreen();
    void destroyDonorScreen();

    // --- 7. Settings and credits
    void settingsScrnBack();
    void destroySettingsScreen();
    void credSwitch();
    void destroyCreditsScreen();
    static Img setImg(const std::string& name, double scale = 1, int x = 160, int y = 240, bool touchable = false,
                      bool centred = true);
    static Img introImg(const std::string& name, double scale = 1, int x = 160, int y = 240, bool touchable = false);
    static Img creditsImg(const std::string& name, double scale = 1, int x = 160, int y = 240, bool touchable = false);

    // --- 8. Colour-blind pop-up
    void invokeColourblind();
    void resetColorblind();
    void saveColorblind();
    void killColourblind();

    std::optional<::core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const ::core::Value& value) override;

    // What the shell asks: whether the set-up was deferred, whether the
    // cold-start opening began, the screen shown and the set-up steps run.
    enum class Screen { None, Intro, LevelSelect, TutorialSelect, ExpLevelSelect };
    bool frameOnly() const { return deferred_; }
    bool opened() const { return opened_; }
    Screen screen() const;
    const std::vector<std::string>& setupDone() const { return setupDone_; }

    // Constants and members.
    int bgs_col_exp = 0xC2C1EC;
    int bgs_col_exp_hardmode = 0xB87C98;
    int bgs_col_vanilla = 0xFFFFFF;
    int scrnid_intro = 0, scrnid_lvsel = 1, scrnid_settings = 2, scrnid_credits = 3, scrnid_tutorial = 4,
        scrnid_dynamicplay = 5, scrnid_dynamiclast = 6, scrnid_endless = 7, scrnid_donors = 444,
        scrnid_assault = 8, scrnid_exp_postbought = 10;
    int screen_over_w = 368;
    int anim_in_y_dist = 300;
    double in_y_multi_1 = 1.5, in_y_multi_2 = 2.0, in_y_multi_3 = 2.5, in_y_multi_4 = 3.0;
    int logo_1_hide_y = 128, logo_1_home_y = 88, logo_2_home_y = 136;
    int btnPlay_home_y = 210, btnPlay_hide_y = 226;
    int btnBtms_home_y = 457, btnBtms_hide_y = 464;
    int btnEndless_home_y = 282, btnEndless_hide_y = 298;
    int btnCredits_home_x = 50, btnSettings_home_x = 270, btnAch_home_x = 160;
    int btnIntro_home_x = 301, btnIntro_home_y = 21, btnIntro_hide_y = 6;
    int btnDonor_home_x = 19, btnDonor_home_y = 21, btnDonor_hide_y = 6;
    int btnExp_home_y = 362;
    int bg_animtoy = -580;
    std::string anim_logo_1_trn = "easeOut";
    int anim_logo_1_ms = 2000;

    std::shared_ptr<platform::Sprite> core;
    Img bg;
    std::shared_ptr<platform::Sprite> bgm2;
    Img bgm3, bgm4, fg;
    std::shared_ptr<platform::Sprite> eyeCandy;
    Img ecUnitTop, ecUnitBtm, ecEnemyTop, ecEnemyBtm;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> logo_1, logo_2;
    std::shared_ptr<platform::Sprite> screenIntro, screenSettings, screenCredits;
    std::shared_ptr<LvSelectScreen> screenLvSelect;
    std::shared_ptr<LvTutorialScreen> screenTutorial;
    std::shared_ptr<UIIntroSectEndlessModes> screenEndless, screenAssault;
    std::shared_ptr<UIDonorScreen> screenDonors;
    std::shared_ptr<ExpLvSelScrn> screenExpLvSel;
    std::shared_ptr<platform::Sprite> popColourblind;
    Btn btnPlay, btnCredits, btnSettings, btnEndless, btnAssault, btnAch, btnExp, btnIntro, btnDonors;
    std::shared_ptr<btns::BtnUIRendered> btnSetBack, btnCrBack;
    double mAnimX = 0, mAnimY = 0;
    int currScrnId = 0, lastScrnId = 0;
    std::shared_ptr<platform::Sprite> cred_mk, cred_st, cred_whos;
    std::shared_ptr<btns::BtnUIRendered> cred_switchBtn;
    int scaledOffsetX = 0;
    bool midScrnChange = false;
    std::shared_ptr<display::eyecandy::SimplestAnim> alertCSIntro;
    std::vector<Img> colourizableImgs;
    bool transitioningToExpLvSel = false, transitioningFromExpLvSel = false;
    int bgsCol_from = 0xFFFFFF, bgsCol_to = 0xFFFFFF;
    double mBgsCol = 0;
    int lastBgColSet = 0;
    std::shared_ptr<platform::ShineFilter> expBtnFilter;
    int em_y_logo1 = -400, em_y_logo2 = -400, em_y_play = -100, em_y_endless = 600;
    int em_x_credits = -100, em_x_settings = 420, em_x_intro = 420, em_x_donors = -100;
    int em_y_ach = 600, em_y_exp = 700;
    double btnExpFilter_target_intensity = 14.0;

    // How many times the landscape was recoloured (benchmarks and tests).
    int recolourings = 0;

private:
    Btn introButton(int x, int y, const std::string& name, const ::core::Callback& onTouch, const ::core::ListPtr& args,
                    bool swap = false, const std::string& sfxDown = "", const std::string& sfxUp = "");
    ::core::Callback screenFn();
    ::core::Callback levelFn();
    // A late step of the cold-start animation shows its element; it moves it
    // home only while no section owns the intro elements' positions.
    void moveIntroOut(int endlessMs, int assaultMs);
    void moveIntroHome(int endlessMs, int assaultMs, int expMs);
    void lateIn(btns::KvBtnUIRendered& btn, double homeY, int ms, const ::core::Callback& onDone = {});
    bool listening_ = false;
    bool deferred_ = false;
    bool opened_ = false;
    bool removed_ = false;
    std::vector<std::string> setupDone_;
};

}  // namespace gridvale::uui::intromenu
