#pragma once
// The document class: the first object of the game, made by the program's
// entry once the window and its GL context exist. It shows the splash on the
// native display list (a stage of the window's size drawn above the 2D
// scene), and one frame later, once the splash is on screen, sets the
// platform id (7) and edition code (57), creates the 2D framework (stage
// colour 0xA3C5D0, a 320 x 480 stage drawn into the screen set-up's
// viewport) and adds the game root `GridVale` to its stage, which boots.
// `finishedLoading` fades the splash out over nine 20 ms ticks (alpha 8/9 ...
// 0), empties the native list and then calls its callback once; a call
// during the fade takes the new callback and starts no second timer, a call
// after it does nothing.
//
// For the whole run it handles the application's activation (the app back
// in front, the window restored or shown) and deactivation (the app in the
// background, the window minimised or hidden; a change of keyboard focus
// alone is neither): deactivation lets the screen time out, pauses the
// music, stops the 2D framework's frame step and touches (drawing goes on)
// and suspends the audio; activation undoes the four steps, once each. A
// deactivation while the splash is up is remembered and applied when the
// fade ends, unless an activation came first. Back and Menu reach the hub as
// `REQ_ANDR_BACK` / `REQ_ANDR_MENU` and go no further. `exitSelf` ends the
// run with exit code 0.

#include <memory>
#include <string>

#include "core/Callback.h"
#include "core/Object.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace platform {
class DisplayObject;
class Renderer;
class Stage;
class Starling;
}  // namespace platform

class GridVale;

class Main : public core::Object {
public:
    // What the document class asks of the program that runs it.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void exit(int code) = 0;
        virtual void allowScreenTimeout(bool allow) = 0;
    };

    // Throws "Singleton" while another instance's splash is up.
    explicit Main(Host* host = nullptr, double nativeWidth = 480, double nativeHeight = 720);
    ~Main() override;

    // The instance until the splash fade ends; then null.
    static inline Main* i = nullptr;
    static inline core::Callback fadeOutCallback;
    // The instance for the whole run (activation, keys, exit).
    static Main* running() { return running_; }

    static void finishedLoading(const core::Callback& callback);
    static void exitSelf();
    // Exit requests made without a host (tests).
    static inline int exitRequests = 0;

    // --- The steps, in the order they first run ------------------------------
    void init();
    void setupRequired();
    void setupStage();
    void onCorrectStageSize();
    // What a first start stores as defaults (the screen set-up's, the
    // tutorial flag, the unfinished level), in the frame after the splash
    // was shown.
    void storeStartDefaults();
    void setupApp();
    void setupApp_SquareRatio();
    void setupApp_Stretched();
    void setupListeners();
    void onAppActivate();
    void onAppDeactivate();
    // True when the key was handled (it goes no further).
    bool onKeyDown(platform::Key key);
    void fadeOut();
    void completedFadeOut();

    // --- The program's frame -------------------------------------------------
    // One platform input event: activation, keys and the window's size are
    // the document class's; everything else goes to the 2D framework.
    void handleInput(const platform::InputEvent& event);
    // The frame step: the native list's "enterFrame" (from the frame after
    // the first one shown), then the 2D framework's step.
    void frame();
    // Called after each frame was drawn.
    void framePresented() { ++presented_; }
    // Draws the frame into a back buffer of pixelWidth x pixelHeight: the
    // 2D scene, then the native display list over it.
    void renderFrame(platform::Renderer& renderer, int pixelWidth, int pixelHeight);
    // The stage to draw: the 2D framework's, or a black one before it exists.
    platform::Stage& drawnStage();
    platform::Stage& nativeStage() { return *nativeStage_; }
    platform::Starling* starling() { return mStarling.get(); }
    GridVale* root() const;
    const std::string& stageQuality() const { return quality_; }
    void setStageQuality(const std::string& q) { quality_ = q; }

    // --- Members -------------------------------------------------------------
    std::unique_ptr<platform::Starling> mStarling;
    bool mIsActive = false;
    std::shared_ptr<platform::DisplayObject> splashScreen;
    bool midLoading = false;
    int fadeOutId = -1;
    int fadeOutItr = 0;
    int fadeOut_itrs = 9;
    bool pendingDeactivation = false;

private:
    void createRoot();
    void applyViewport();

    static inline Main* running_ = nullptr;
    Host* host_;
    std::shared_ptr<platform::Stage> nativeStage_;
    std::shared_ptr<platform::Stage> blankStage_;
    std::shared_ptr<GridVale> root_;
    std::string quality_ = "high";
    bool listening_ = false;
    bool setUp_ = false;
    bool enterFrameArmed_ = false;
    int presented_ = 0;
    bool soundPrepared_ = false;
};
