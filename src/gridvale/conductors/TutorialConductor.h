#pragma once
// The tutorial conductor (static, no instances) plays a tutorial script: it
// picks the script of the running level or mode, has the game root load the
// atlas "tut", then makes the cover and the presenter, spawns the script's
// starting board and runs its preparation, and walks the steps. A step
// waits its `procDelay` (at most 1200 ms unless `forcedNSDelay`), then its
// fields act in a fixed order (cover command, touch windows, texts,
// animations, prompt, holes, the live flags, `execute` last) on a time line
// of 30-ms slots counted from the step's start; the step ends at the first
// dispatch of its `nextEvt` while tutorial mode is on, which closes the
// cover's holes, clears the touch windows and the presenter and prepares
// the next step.
//
// Everything timed or listened to belongs to the run: `Destroy` (through
// `tutorialCompleted` or `forceSkip`) ends the run, and a pending step, a
// delayed hole command or cursor status, or a step's end listener of an
// ended run does nothing; its delayed calls leave the animation queue as it
// ends. Its caller key is the class's own.
//
// Index: state; the run (init, ready, begin); steps; touch windows and the
// cursor; teardown; seams for tests.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "core/Value.h"
#include "gridvale/data/TutScript.h"
#include "platform/events/Event.h"
#include "platform/geometry/Rectangle.h"

namespace gridvale::uui::tutorial {
class TutorialCover;
class TutorialDisplay;
}  // namespace gridvale::uui::tutorial

namespace gridvale::conductors {

class TutorialConductor {
public:
    TutorialConductor() = delete;

    // --- State ----------------------------------------------------------------
    static constexpr int global_delay = 30;
    static constexpr const char* throw_msg = "Tutorial Node prop is unlawfully null";
    // The six scripts, levels 98, 97, 96, endless, assault and 301 in order;
    // built on first use.
    static std::vector<std::shared_ptr<data::TutScript>>& get_tutorials();
    static inline std::shared_ptr<uui::tutorial::TutorialCover> cover;
    static inline std::shared_ptr<uui::tutorial::TutorialDisplay> display;
    static inline std::optional<std::string> exitCoverEvtType;
    static inline std::function<void()> on_init_callback;
    static inline bool has_inited = false;
    static inline int currNodeIndex = -1;
    static inline int currTutLvIndex = -1;
    static int get_stockBtnExtraX();
    static int get_menuAreaExtraY();

    // --- The run ----------------------------------------------------------------
    static void initTutorial();
    static void onReadyToInit();
    static void beginTutorial();
    static void spawnStartEntities();
    static core::ListPtr getCurrent_toSpawnUnits();
    static core::ListPtr getCurrent_toSpawnEnemies();
    static core::ListPtr getCurrent_toSpawnProtectees();

    // --- Steps ------------------------------------------------------------------
    static void preProcNextNode();
    static void processNextNode();
    static void onNextEvent(platform::Event* event = nullptr);
    static core::RecordPtr getCurrentFlowNode();
    static core::RecordPtr getNextFlowNode();

    // --- Touch windows and the cursor ---------------------------------------------
    // The window an uncover entry opens (the empty rectangle for a type
    // without one, or a "protectee" with no protectee on the board).
    static platform::Rectangle interactionArea(const core::Record& entry);
    static void allowInteraction(const core::Record& entry);
    static void allowWholeBoardInteraction();
    static void resetInteraction();
    static void setCursorStatus(int code);
    static void cursor_show();
    static void cursor_hide();

    // --- Teardown ---------------------------------------------------------------
    static void tutorialCompleted();
    static void Destroy();
    static void forceSkip();
    // Calls of `tutorialCompleted` in this run of the program (tests).
    static inline int completions = 0;

    // --- Seams for tests ----------------------------------------------------------
    // How the atlas "tut" is loaded (the game root by default) and how the
    // cover and presenter are made.
    static inline std::function<void(const std::string&, const core::Callback&)> loadAtlas;
    static inline std::function<std::shared_ptr<uui::tutorial::TutorialCover>()> makeCover;
    static inline std::function<std::shared_ptr<uui::tutorial::TutorialDisplay>()> makeDisplay;
    // Forgets every run's state (a test's end); the scripts stay.
    static void reset();

    // A callback that runs `f` only while the run it was made in goes on
    // (the scripts' delayed actions are made with it). When the run ends,
    // its delayed calls of such callbacks leave the animation queue.
    static core::Callback inRun(std::function<void()> f);

private:
    static data::TutScript* currentScript();
    static void removePendingEnd();
    static inline int run_ = 0;
    // The callbacks `inRun` made for the run under way.
    static inline std::vector<core::Callback> runCalls_;
    static inline bool levelBegun_ = false;
    static inline std::string pendingEndType_;
    static inline core::Callback pendingEnd_;
    // Notes that the level began (a skip then does not begin it again).
    static inline core::Callback beginWatch_;
};

}  // namespace gridvale::conductors
