#pragma once
// The in-house frame animation: a framework movie clip with an id, play
// commands with a completion callback, a modifier called before every
// render, an opt-in frame-change event, a two-step scale bounce and the
// tween shortcuts.
//
// The sprite never adds itself to a juggler; its owners do. While a juggler
// advances it, every change of its current frame is announced by
// `frameUpdated` (which dispatches only after `evtFrameChanged` was read).
//
// Destroy ends the sprite's life: its completion listeners, bounce timer,
// tweens and hub registrations die with it, and it leaves its juggler. It
// does not leave its parent. A second Destroy in the same life does nothing.

#include <optional>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "platform/scene/MovieClip.h"
#include "platform/textures/Texture.h"

namespace kv::ol::vor::kelvar::display {

class KvAnimatedSprite : public platform::MovieClip {
public:
    using Textures = std::vector<std::shared_ptr<platform::Texture>>;

    // An empty frame list ("Empty texture array") and a rate of 0 or less
    // ("Invalid fps: <rate>") are refused.
    explicit KvAnimatedSprite(const Textures& frames, double fps = 12, double x = 0, double y = 0,
                              const std::string& name = "", ::core::Callback modCall = {}, bool centred = true);

    const std::string& id() const { return id_; }
    bool broadcastFrameChanges() const { return broadcastFrameChanges_; }
    const ::core::Callback& modCall() const { return modCall_; }
    void setModCall(::core::Callback call) { modCall_ = std::move(call); }
    bool destroyed() const { return life_.destroyed(*this); }

    // Plays once, from frame 0 unless fromCurrentFrame; calls the callback
    // with the argument list spread when the clip completes.
    void doPlay(bool fromCurrentFrame = false, const ::core::Callback& onFinish = {}, const ::core::ListPtr& args = nullptr);
    // Loops; restarts at frame 0 only when given false.
    void doLoop(std::optional<bool> fromCurrentFrame = std::nullopt);
    // Pauses; a frame of 0 or more becomes the current one.
    void doPause(std::optional<int> frame = std::nullopt);
    void stop() override;
    void doSetFrameDuration(int frame, int ms);
    void cleanListeners();
    // Retired: throws std::logic_error "no longer supported".
    void doPlayBackwards(bool fromCurrentFrame = false, const ::core::Callback& onFinish = {},
                         const ::core::ListPtr& args = nullptr);
    // Plays forward once; the backwards half that would follow is retired,
    // so at the end an error "no longer supported" is logged and the
    // caller's callback never runs.
    void doPlayFwdThenBack(bool fromCurrentFrame = false, const ::core::Callback& onFinish = {},
                           const ::core::ListPtr& args = nullptr);

    // Switches broadcasting on and gives the sprite's frame-change type.
    std::string evtFrameChanged();
    void frameUpdated(int frame);

    void advanceTime(double seconds) override;
    void render(platform::Painter& painter) override;

    void toPosition(double x, double y, int ms, const std::string& transition = "",
                    const ::core::Callback& onComplete = {}, const ::core::ListPtr& args = nullptr);
    // Two single tweens; the callback goes with the longer one (the y
    // tween when they are equal).
    void toPositionComplex(double x, double y, int msX, int msY, const std::string& transitionX = "",
                           const std::string& transitionY = "", const ::core::Callback& onComplete = {},
                           const ::core::ListPtr& args = nullptr);
    void toScale(double scaleX, double scaleY, int ms, const std::string& transition = "",
                 const ::core::Callback& onComplete = {}, const ::core::ListPtr& args = nullptr);
    void toRotation(double rotation, int ms, const std::string& transition = "",
                    const ::core::Callback& onComplete = {}, const ::core::ListPtr& args = nullptr);
    void toAlpha(double alpha, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
                 const ::core::ListPtr& args = nullptr);
    void toCancel(const std::string& property);

    // Scales both axes to upScale over upMs, then to downScale over downMs;
    // after `delay` ms on a one-shot platform timer when it is not 0.
    void bounce(double upScale, double downScale, int upMs, int downMs, const std::string& upTransition,
                const std::string& downTransition, int delay = 0);
    void doBounceUp(double upScale, double downScale, int upMs, int downMs, const std::string& upTransition,
                    const std::string& downTransition);
    void doBounceDown(double scale, int ms, const std::string& transition);

    virtual void Destroy();

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    std::string id_;
    bool broadcastFrameChanges_ = false;
    ::core::Callback modCall_;
    KvLife life_;
    int bounceTimer_ = -1;
};

}  // namespace kv::ol::vor::kelvar::display
