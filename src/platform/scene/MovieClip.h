#pragma once
// An image that steps through frame textures at a frame rate while a
// juggler advances it. "complete" is sent when the last frame has been shown
// for its full time (every cycle when looping). A clip starts out playing
// and looping at frame 0.

#include <memory>
#include <vector>

#include "platform/animation/Animatable.h"
#include "platform/scene/Image.h"

namespace platform {

class MovieClip : public Image, public Animatable {
public:
    // Throws std::invalid_argument "Empty texture array" and
    // "Invalid fps: <fps>".
    MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps = 12);

    void addFrame(std::shared_ptr<Texture> texture, double duration = -1);
    // Duration -1: the default duration (1 / fps).
    void addFrameAt(int index, std::shared_ptr<Texture> texture, double duration = -1);
    // Throws std::logic_error when it is the last frame left.
    void removeFrameAt(int index);
    std::shared_ptr<Texture> getFrameTexture(int index) const;
    void setFrameTexture(int index, std::shared_ptr<Texture> texture);
    double getFrameDuration(int index) const;
    void setFrameDuration(int index, double seconds);
    void reverseFrames();

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    // Stops and goes back to frame 0.
    virtual void stop();
    bool isPlaying() const;
    bool isComplete() const;

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return currentFrame_; }
    void setCurrentFrame(int frame);
    double currentTime() const { return currentTime_; }
    void setCurrentTime(double seconds);
    double totalTime() const;
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    double fps() const { return 1.0 / defaultFrameDuration_; }
    void setFps(double fps);

    // Starts over with new frames, as construction does: every frame lasts
    // 1 / fps, frame 0, playing and looping; per-frame durations set before
    // are gone. Refuses what construction refuses ("Empty texture array",
    // "Invalid fps: <fps>"), and then changes nothing.
    void Resetter(std::vector<std::shared_ptr<Texture>> textures, double fps = 12);
    void advanceTime(double seconds) override;

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

protected:
    // Starts over with new frames: every frame lasts 1 / fps, frame 0,
    // playing and looping. Throws "Invalid fps: <fps>" for fps <= 0.
    void init(std::vector<std::shared_ptr<Texture>> textures, double fps);

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;
        double startTime;
    };
    void updateStartTimes();
    void showFrame(int frame);

    std::vector<Frame> frames_;
    double defaultFrameDuration_ = 1.0 / 12;
    double currentTime_ = 0;
    int currentFrame_ = 0;
    bool loop_ = true;
    bool playing_ = true;
};

}  // namespace platform
