/*
 * Drives the program from splash to running game as a chain that the frame loop pushes forward.
 * The constructor puts the splash on nativeStage_ and registers an ENTER_FRAME listener;
 * renderFrame counts drawn frames in presented_, and once that is above zero, frame() fires the
 * listener, which stores defaults, builds the Starling framework and adds the GridVale root.
 * finishedLoading starts the timer whose ticks end in completedFadeOut. handleInput meanwhile
 * splits events between the activation steps, the key handler and the framework. The activation
 * and fade steps share midLoading, mIsActive and pendingDeactivation, so the order in which they
 * change them matters.
 */
#include "Main.h"

#include <stdexcept>

#include "GridVale.h"
#include "Oper.h"
#include "Splashscreen.h"
#include "SplashscreenImageRestore.h"
#include "core/CompilerAlarms.h"
#include "core/Log.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/UICmdInput.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/ScreenSetup.h"
#include "platform/app/FrameStats.h"
#include "platform/app/Timers.h"
#include "platform/audio/AudioManager.h"
#include "platform/events/Event.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Starling.h"

namespace {

// What the facade reads of the native stage.
class NativeStageView : public Oper::Stage {
public:
    explicit NativeStageView(Main& main) : main_(main) {}
    // Truncated, not rounded: a width of 480.7 reads as 480.
    int stageWidth() const override { return static_cast<int>(main_.nativeStage().stageWidth()); }
    int stageHeight() const override { return static_cast<int>(main_.nativeStage().stageHeight()); }
    std::string quality() const override { return main_.stageQuality(); }
    void setQuality(const std::string& quality) override { main_.setStageQuality(quality); }

private:
    Main& main_;
};

constexpr double kStageWidth = 320, kStageHeight = 480;

}  // namespace

Main::Main(Host* host, double nativeWidth, double nativeHeight)
    : host_(host),
      nativeStage_(std::make_shared<platform::Stage>(nativeWidth, nativeHeight, 0)),
      blankStage_(std::make_shared<platform::Stage>(kStageWidth, kStageHeight, 0)) {
    fadeOut_itrs = 9;
    fadeOutId = -1;
    fadeOutItr = 0;
    // Checked before i and running_ are assigned. A constructor that throws gets no destructor
    // call, so the instance already up keeps both pointers.
    if (i) throw std::runtime_error("Singleton");
    midLoading = true;
    i = this;
    running_ = this;
    // Nothing is written before the splash is on screen unless the last run
    // left something to undo: a tutorial flag still set is cleared at once,
    // and a first start's defaults wait for `storeStartDefaults`.
    if (gridvale::util::DataStore::peek(gridvale::consts::VUNDERTHEHOOD::dsid_crash_during_tut).asBool())
        gridvale::data::StoredData::set_wasMidTut(false);
    // Comes before "unfings" is read, so the choice of splash sees the store as this call leaves
    // it.
    GridVale::dropFailedResume();
    const bool stored = !gridvale::util::DataStore::peek("unfings").asText().empty();
    if (stored) {
        splashScreen = std::make_shared<SplashscreenImageRestore>();
    } else {
        splashScreen = std::make_shared<Splashscreen>();
    }
    nativeStage_->addChild(splashScreen);
    init();
}

Main::~Main() {
    endLife();
    // A tick after destruction would call fadeOut on a dead object.
    if (fadeOutId != -1) platform::Timers::clear(fadeOutId);
    // Compared first because i is null once the fade ends, which lets a second Main be
    // constructed; the older one must not clear the newer one's pointers.
    if (i == this) i = nullptr;
    if (running_ == this) running_ = nullptr;
    fadeOutCallback = {};
    // The root goes before the framework instance that holds it.
    root_.reset();
    mStarling.reset();
}

GridVale* Main::root() const { return root_.get(); }

void Main::init() {
    setupRequired();
    setupStage();
    enterFrameArmed_ = true;
    // frame() sends no ENTER_FRAME until a frame has been drawn, and the splash is already a child
    // of this stage, so the heavy set-up waits until the splash has been rendered once.
    nativeStage_->addEventListener(platform::Event::ENTER_FRAME,
                                   core::Callback::method(this, &Main::onCorrectStageSize));
}

void Main::setupRequired() {
    Oper::init(std::make_shared<NativeStageView>(*this));
    Oper::noTrace = true;
}

void Main::setupStage() { quality_ = "high"; }

void Main::onCorrectStageSize() {
    // One shot: frame() keeps sending ENTER_FRAME for the whole run, and the set-up must not run
    // again. The flag below guards the same rule if this is called directly.
    nativeStage_->removeEventListener(platform::Event::ENTER_FRAME,
                                      core::Callback::method(this, &Main::onCorrectStageSize));
    if (!enterFrameArmed_) return;
    enterFrameArmed_ = false;
    storeStartDefaults();
    setupApp();
}

void Main::storeStartDefaults() {
    // The screen set-up stores its "andr_sqr" default before the set-up
    // below reads it.
    {
        // The window's drawable area is the native stage's size; the density
        // is the platform's standard one.
        static std::vector<double> assetScales{1};
        // Held weakly because the size callback stays with ScreenSetup and may outlive this
        // object. Once the stage is gone it returns a default Screen.
        std::weak_ptr<platform::Stage> native = nativeStage_;
        gridvale::util::ScreenSetup::init(
            [native] {
                gridvale::util::ScreenSetup::Screen screen;
                if (auto stage = native.lock()) {
                    screen.width = static_cast<int>(stage->stageWidth());
                    screen.height = static_cast<int>(stage->stageHeight());
                }
                return screen;
            },
            &assetScales);
    }
    gridvale::data::StoredData::set_wasMidTut(false);
    gridvale::util::DataStore::find("unfings", "");
}

void Main::setupApp() {
    Oper::noTrace = true;
    Oper::tr("==========================Running Setupapp======================");
    Oper::tr("Running on Sailfish");
    GridVale::version = 7;
    GridVale::coreVersion = 57;
    gridvale::uui::intromenu::UIMenuIntro::allow_ca_filter = true;
    // True selects the stretched set-up, false the square one. ScreenSetup::init has run by now,
    // so its stored default is what a first start finds here.
    if (gridvale::util::DataStore::find("andr_sqr", false).asBool()) {
        Oper::tr("setting stretched ratio");
        setupApp_Stretched();
    } else {
        Oper::tr("setting square ratio");
        setupApp_SquareRatio();
    }
}

void Main::applyViewport() {
    auto* setup = gridvale::util::ScreenSetup::instance();
    // Does nothing until both the framework and the screen set-up exist. A resize during the
    // splash therefore just changes the native stage, and the set-up picks that size up when it
    // calls this.
    if (!mStarling || !setup) return;
    setup->recalculate();
    mStarling->handleInput(platform::InputEvent::resized(static_cast<int>(nativeStage_->stageWidth()),
                                                         static_cast<int>(nativeStage_->stageHeight())));
    // Read after recalculate(), so touches map to the same rectangle that renderFrame draws into.
    mStarling->touchProcessor().setViewport(setup->get_viewPort());
}

void Main::setupApp_SquareRatio() {
    mStarling = std::make_unique<platform::Starling>();
    mStarling->stage().setColor(GridVale::stage_colour);
    applyViewport();
    // Runs after mStarling is made, so that its start() is reached.
    onAppActivate();
    // Until this point handleInput drops the platform's activation, deactivation and key handling,
    // so none of them can reach a half-built set-up.
    setupListeners();
    // Our GL context exists before the framework instance: its creation is
    // the moment the square set-up sizes the stage.
    mStarling->stage().setStageWidth(kStageWidth);
    mStarling->stage().setStageHeight(kStageHeight);
    createRoot();
}

void Main::setupApp_Stretched() {
    mStarling = std::make_unique<platform::Starling>();
    mStarling->stage().setColor(GridVale::stage_colour);
    mStarling->stage().setStageWidth(kStageWidth);
    mStarling->stage().setStageHeight(kStageHeight);
    applyViewport();
    onAppActivate();
    setupListeners();
    createRoot();
}

void Main::createRoot() {
    setUp_ = true;
    // A failure while building or adding the root is logged and shown to the player instead of
    // leaving through the frame loop.
    try {
        GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
        root_ = std::make_shared<GridVale>();
        GRIDVALE_GCC_FALSE_ALARM_END
        mStarling->stage().addChild(root_);
    } catch (const std::exception& e) {
        core::Log::error(std::string("the game could not start: ") + e.what());
        platform::Starling::showFatalErrorMsg(std::string("The game could not start: ") + e.what() +
                                              "\nPlease quit the app and re-launch.");
    }
}

void Main::setupListeners() { listening_ = true; }

void Main::onAppActivate() {
    // Cleared before the early return: mIsActive stays true while a deactivation is merely
    // remembered, so leaving the background during the splash must cancel it here or the fade's
    // end would still apply it.
    pendingDeactivation = false;
    if (mIsActive) return;
    if (host_) host_->allowScreenTimeout(false);
    mIsActive = true;
    if (mStarling) mStarling->start();
    gridvale::audio::BGMPlayer::unpause();
    platform::audio::AudioManager::resume();
}

void Main::onAppDeactivate() {
    // mIsActive is left alone here, so the replay from completedFadeOut finds it true and carries
    // out the steps.
    if (midLoading) {
        Oper::tr("exiting self");
        pendingDeactivation = true;
        return;
    }
    if (!mIsActive) return;
    if (host_) host_->allowScreenTimeout(true);
    mIsActive = false;
    gridvale::audio::BGMPlayer::pause();
    if (mStarling) mStarling->stop();
    platform::audio::AudioManager::suspend();
}

bool Main::onKeyDown(platform::Key key) { return gridvale::events::UICmdInput::onKeyDown(key); }

void Main::finishedLoading(const core::Callback& callback) {
    if (!i) return;
    fadeOutCallback = callback;
    // An id other than -1 means the fade timer was already started; the new callback above still
    // replaces the old one.
    if (i->fadeOutId != -1) return;
    i->fadeOutId = platform::Timers::setInterval(core::Callback::method(i, &Main::fadeOut), 20);
}

void Main::fadeOut() {
    fadeOutItr += 1;
    if (fadeOutItr == 1) platform::FrameStats::markSplashFading();
    // With fadeOut_itrs at 9, tick 1 gives 1 - 1/9, about 0.89, and tick 9 gives 0. The test below
    // is true on that same ninth tick (9 > 8), about 180 ms after the start.
    if (splashScreen) splashScreen->setAlpha(1 - static_cast<double>(fadeOutItr) / fadeOut_itrs);
    if (fadeOutItr > fadeOut_itrs - 1) completedFadeOut();
}

void Main::completedFadeOut() {
    if (fadeOutId != -1) platform::Timers::clear(fadeOutId);
    if (splashScreen && splashScreen->parent()) nativeStage_->removeChild(splashScreen.get());
    splashScreen.reset();
    platform::FrameStats::markSplashGone();
    // Must be false before the pending deactivation is replayed below, or onAppDeactivate would
    // just remember it again.
    midLoading = false;
    // Null before the callback runs, so a finishedLoading call made from inside it is ignored.
    if (i == this) i = nullptr;
    quality_ = "low";
    while (nativeStage_->numChildren() > 0) nativeStage_->removeChildAt(0);
    if (fadeOutCallback) {
        // Copied and cleared before the call, so the static slot no longer holds it while it runs.
        core::Callback callback = fadeOutCallback;
        fadeOutCallback = {};
        callback();
    }
    // After the callback, so the game finishes its own loading step before music, framework and
    // audio are halted.
    if (pendingDeactivation) {
        pendingDeactivation = false;
        onAppDeactivate();
    }
}

void Main::exitSelf() {
    Oper::tr("exit self!");
    // Goes through running_ because i is already null once the fade has ended.
    if (running_ && running_->host_) {
        running_->host_->exit(0);
    } else {
        ++exitRequests;
    }
}

void Main::handleInput(const platform::InputEvent& event) {
    using Kind = platform::InputEvent::Kind;
    switch (event.kind) {
        case Kind::APP_ACTIVATED:
            if (listening_) onAppActivate();
            return;
        case Kind::APP_DEACTIVATED:
            if (listening_) onAppDeactivate();
            return;
        case Kind::WINDOW_RESIZED:
            // The native stage takes the new size first, since applyViewport and the screen set-up
            // read it from there. applyViewport also passes the resize on to the framework, hence
            // the return.
            nativeStage_->setStageWidth(event.width);
            nativeStage_->setStageHeight(event.height);
            if (splashScreen) {
                splashScreen->setWidth(event.width);
                splashScreen->setHeight(event.height);
            }
            applyViewport();
            return;
        case Kind::KEY_DOWN:
            // A key that onKeyDown does not claim falls through to the framework, as do pointer
            // and other events.
            if (listening_ && onKeyDown(event.key)) return;
            break;
        default: break;
    }
    if (mStarling) mStarling->handleInput(event);
}

void Main::frame() {
    if (presented_ > 0 && !soundPrepared_) {
        // The first frame is on screen: the sound device opens beside the
        // frames from now on, ahead of the first sound.
        soundPrepared_ = true;
        platform::audio::AudioManager::prepare();
    }
    // On the frame that runs the set-up, mStarling is created inside this dispatch, so nextFrame
    // below already steps it in the same call.
    if (presented_ > 0) {
        platform::Event enterFrame(platform::Event::ENTER_FRAME);
        nativeStage_->dispatchEvent(enterFrame);
    }
    if (mStarling) mStarling->nextFrame();
}

platform::Stage& Main::drawnStage() { return mStarling ? mStarling->stage() : *blankStage_; }

void Main::renderFrame(platform::Renderer& renderer, int pixelWidth, int pixelHeight) {
    // The stage goes where touches map to: the screen set-up's viewport.
    const auto* setup = mStarling ? gridvale::util::ScreenSetup::instance() : nullptr;
    // Before the framework exists an empty rectangle is passed, together with the blank stage from
    // drawnStage.
    renderer.setViewPort(setup ? setup->get_viewPort() : platform::Rectangle(), nativeStage_->stageWidth(),
                         nativeStage_->stageHeight());
    renderer.render(drawnStage(), pixelWidth, pixelHeight);
    // completedFadeOut empties the native list, so after the splash this pass is skipped.
    if (nativeStage_->numChildren() > 0)
        renderer.renderOverlay(*nativeStage_, nativeStage_->stageWidth(), nativeStage_->stageHeight());
    framePresented();
}
