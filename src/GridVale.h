#pragma once
// The game root: the one object the 2D framework holds as the root of its
// display list, for the whole run. Made without arguments, it waits for its
// first "addedToStage"; then `init` runs the whole boot in one call chain:
// the game pause on, the profile open, smoothing "none", the hub, the stored
// unfinished level read, the event classes registered, the atlases
// "persistent" and "intro" (or "all" when a level is to be resumed) with
// that atlas's fonts, the per-game reset, the three masterminds, the level
// file, the top layer "ovrevry", and either the resume of the stored level
// or the main menu. A second root refuses with "Singleton" and changes
// nothing.
//
// Every move between the menu and the levels runs through `loadLv` (one
// load at a time: a load asked for while one runs is ignored and logged):
// the load screen covers the stage and calls back, the previous level is
// cleared, the atlas switched between "intro" and "all" when the move
// crosses between menu and game (fonts registered again 60 ms later), the
// loading steps run 50 ms apart on the application's timers reporting the
// load fraction, and a level's board slides in from -580.
//
// A load whose step throws (the level's set-up, an atlas, the fonts) ends:
// the load screen goes and the game returns to the main menu.
//
// A start that finds the resume marker (a resume that never reached its
// level's begin: a kill, a crash, a fault in the start) rebuilds the level
// once more; the second such start in a row drops the stored level and opens
// the menu, so a level that cannot be rebuilt never loops the boot. A failed
// rebuild clears the record and takes the player to the menu through the
// loader; the fatal-error display is the last resort.
//
// Input: the root alone listens to the stage's touches and turns the first
// touch of each event into INPUT_TOUCH_BEGUN / _MOVED / _ENDED with that
// touch; `GAMEBASE_MOVE` slides the board and the cover layer; `flashStage`
// blinks the root over the stage colour, one flash at a time.
//
// Sections: statics and members; boot; atlases and fonts; layers; loading;
// menu; resume; input and flash; tests' seams.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "gridvale/util/GameStateUtil.h"
#include "core/Value.h"
#include "platform/events/Event.h"
#include "platform/scene/Sprite.h"

namespace platform {
class Texture;
}
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
class KvDisplayBase;
class KvDisplayBaseNaive;
}  // namespace kv::ol::vor::kelvar::display
namespace gridvale::uui::intromenu {
class UIMenuIntro;
}
namespace gridvale::uui::transitional {
class UILvLoadScreen;
class LvIntroDisplay;
}  // namespace gridvale::uui::transitional

class GridVale : public platform::Sprite {
public:
    // --- Statics -----------------------------------------------------------
    // Platform id (7 on this platform once the shell set it up) and edition
    // code (57 here).
    static inline int version = 0;
    static inline int coreVersion = 0;
    // The game root's offset on the stage (0 on this platform).
    static inline int xOffset = 0;
    static inline int yOffset = 0;
    static inline bool debugging = false;
    static constexpr const char* gameVersion = "2.0.1";
    static inline int specificVersion = -1;
    // The unfinished level found at boot; cleared by the next load.
    static inline core::RecordPtr unfinishedGameState;
    static GridVale* instance() { return instance_; }
    static bool get_webDebugVer() { return version == 5; }

    // The save key of the resume marker: set while a resume runs, cleared
    // when the resumed level's begin was handled.
    // The key is the level record's own marker, so both sides read one flag.
    static constexpr const char* resume_marker_key = gridvale::util::GameStateUtil::resume_marker;
    // The save key of the starts in a row that found the marker set (a
    // rebuild they began never finished), and how many starts a stored level
    // gets before it is dropped.
    static constexpr const char* resume_fails_key = "unfings_resume_fails";
    static constexpr int resume_attempts = 2;
    // The stage colour while no flash runs.
    static constexpr unsigned stage_colour = 0xA3C5D0;
    // The atlases the loader can load by name, and the two ends of a switch.
    static bool isKnownAtlas(const std::string& name);
    // The ids of the game's levels: 1-36, 66, 77, 78, 96-99, 201-220, 301-320.
    static bool isGameLevelId(int id);
    static bool isMenuCode(int code) { return code == 0 || code == 100 || code == 101 || code == 401; }

    GridVale();
    ~GridVale() override;

    // --- Members (read by the screens and the tests) ------------------------
    std::shared_ptr<gridvale::uui::intromenu::UIMenuIntro> intro;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> gameBase;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayBase> ovrCover;
    bool hasInitedGameBase = false;
    std::shared_ptr<gridvale::uui::transitional::UILvLoadScreen> lvLoad;
    std::shared_ptr<gridvale::uui::transitional::LvIntroDisplay> lvIntroDisplay;
    std::shared_ptr<platform::DisplayObject> lvAnimInBg;
    bool loadingExternalData = false;
    bool attemptedGameStateResumeInit = false;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayBaseNaive> ovrEverything;
    int load_pause = 50;
    int lastLvLoaded = 0;
    int lvToLoad = 0;
    int loadLvCallsTotal = 0;
    core::Callback lvLoadMidCallback, lvLoadPostCallback;
    std::optional<std::string> sprSheetToLoad;  // null before the first load

    struct Step {
        std::string name;
        std::function<void()> run;
    };
    std::deque<Step> loadLvCalls;
    // The names of the steps still to run.
    std::vector<std::string> pendingStepNames() const;

    // --- Boot ---------------------------------------------------------------
    void init();
    void setupRequired();
    void registerEvents();
    void init_pt2();
    void setupMasterMinds();
    void attemptToLoadWavesData();
    void onLoadedWavesData();
    void initer();
    void initDatas();
    // The boot stopped at a fault it could not get past (an embedded atlas
    // or font that could not be read): the fatal-error display is up.
    bool bootFailed() const { return bootFailed_; }

    // --- Atlases and fonts --------------------------------------------------
    void registerEmbeddedTextures();
    void registerFonts(bool isBoot = false);
    void onLoadingEmbeddedTextures(double ratio);
    void onLoadingEmbeddedError(const std::string& error);
    void onLoadingEmbeddedComplete();
    // Loads one embedded atlas into the asset manager, then calls `onLoaded`.
    // "unspecified texture atlas name :: <name>" for a name that is not an
    // atlas; a known atlas whose files are not embedded logs and registers
    // nothing.
    static void loadAtlasTexture(const std::string& name, const core::Callback& onLoaded,
                                 const core::Callback& onProgress = {});
    static void disposeAtlasTexture(const std::string& name);

    // --- Layers -------------------------------------------------------------
    void setupGameBases_1();
    void setupGameBases_2();
    void ovrEverythingSort();

    // --- Loading ------------------------------------------------------------
    // True when the load was taken (false while another load runs).
    static bool doLoadLv(int level, const core::Callback& mid = {}, const core::Callback& post = {});
    bool loadLv(int level, const core::Callback& mid = {}, const core::Callback& post = {});
    void lvLoadMid();
    void lvLoadPenultimate();
    void lvLoadPost();
    static void beginLoadLv();
    void beginLoadLvInstance();
    void loadLvNextBit();
    void loadSprSheetBeforeLvNextBit();
    void loadSprSheetBeforeLvNextBit_complete();
    void initToLoadLv();
    void initLvLoadingBits_1();
    void slideBoardIn();
    void lvLoaded();
    // A load whose step throws ends: the error is traced and logged, the load
    // screen goes, the record of an unfinished level is dropped and the game
    // goes back to the main menu. Should that load fail too, the fatal-error
    // display is the last resort.
    void loadFailed(const std::string& what, const std::string& error);

    // --- Menu ---------------------------------------------------------------
    void initMainMenu();
    void initMainMenuFromGame();
    static void killMainMenu();

    // --- Resume -------------------------------------------------------------
    void initGameStateResume();
    // The level id of a record's "lv": an integer as it is, a number cut
    // toward zero, a boolean 0 or 1, anything else 0.
    static int resumeLevelId(const core::RecordPtr& record);
    void beginResumedLevel();
    // A start that finds the marker set counts a failed rebuild and clears
    // the marker; the second failed start in a row drops the stored level
    // (true when it did). The document class asks before it picks its
    // splash; a second call in the same start finds the marker clear.
    static bool dropFailedResume();
    static int failedResumes();

    // --- Input and flash ----------------------------------------------------
    void setupGameListeners();
    void onTouch(platform::Event* event);
    void setupClassListeners();
    void reqGamebaseMoveEvent(platform::Event* event);
    void reqGamebaseMove(int y, bool fast = false);
    static void flashStage(int colour = 0xFFFFFF, int count = 0, int toggles = 5, int interval = 40);
    static void flashStep(int colour, int count, int toggles, int interval, int generation);
    // How many flashes began since the start (a new one cancels the one running).
    static int flashesBegun();

    // --- Tests' seams -------------------------------------------------------
    struct ForTests {
        // Where atlas pages come from (default: the embedded PNG decoded).
        static inline std::function<std::shared_ptr<platform::Texture>(const std::string& pngPath)> atlasPage;
        // Runs at every level build with its id; a throw fails the build.
        static void setLevelBuildHook(std::function<void(int)> hook);
        // The support address of the last-resort message.
        static std::string supportAddress();
        // When set, stands in for the loader: every doLoadLv hands it the id.
        static inline std::function<void(int)> loadRequested;
        // Forgets the root, its masterminds and every static of the shell.
        static void reset();
    };

private:
    static std::shared_ptr<platform::Texture> readAtlasPage(const std::string& pngPath);
    static void registerAtlas(const std::string& name);
    void failBoot(const std::string& what);
    static void forgetFailedResumes();
    // Runs one stage of a level load; a throw ends the load (`loadFailed`).
    // True when it ran to its end.
    bool runLoadStep(const std::string& what, const std::function<void()>& work);
    void clearLastScreen();
    void listLoadSteps();
    void startLoadedLevel();
    void resumeFailed(const std::string& what);
    void onAddedToStage();

    static inline GridVale* instance_ = nullptr;
    bool inited_ = false;
    bool bootFailed_ = false;
    bool listenersSet_ = false;
    // The pending step or font registration of the running load; -1: none.
    int loadTimer_ = -1;
    // The load running goes back to the menu after a failed one.
    bool recoveringLoad_ = false;
    std::shared_ptr<core::Object> playableLevel_;
};
