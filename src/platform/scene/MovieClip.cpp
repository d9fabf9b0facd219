/*
 * Plays a list of textures by keeping a time position and a frame index that must agree with each
 * other. Frame start times are running sums of the durations, so edits to the list or to a
 * duration recompute them and then repair the position. Advancing adds the passed time, walks
 * forward over the frames that have ended, swaps the image's texture if the frame differs, and
 * finally reports completion. Seeking works the other way, finding the frame from a time or the
 * time from a frame.
 */
#include "platform/scene/MovieClip.h"

#include <stdexcept>

#include "core/Num.h"
#include "platform/events/Event.h"

namespace platform {

namespace {
void checkFps(double fps) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(fps > 0)) throw std::invalid_argument("Invalid fps: " + core::Num::toString(fps));
}
std::shared_ptr<Texture> firstOf(const std::vector<std::shared_ptr<Texture>>& textures) {
    if (textures.empty()) throw std::invalid_argument("Empty texture array");
    return textures.front();
}
}  // namespace

// The base class needs a texture before the body runs, so an empty list is refused here. firstOf
// copies the pointer, which leaves the list whole for the move into init.
MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps) : Image(firstOf(textures)) {
    init(std::move(textures), fps);
}

void MovieClip::init(std::vector<std::shared_ptr<Texture>> textures, double fps) {
    checkFps(fps);
    defaultFrameDuration_ = 1.0 / fps;
    loop_ = true;
    playing_ = true;
    currentTime_ = 0;
    currentFrame_ = 0;
    frames_.clear();
    for (auto& t : textures) frames_.push_back(Frame{std::move(t), defaultFrameDuration_, 0});
    updateStartTimes();
    if (!frames_.empty()) setTexture(frames_[0].texture);
}

void MovieClip::Resetter(std::vector<std::shared_ptr<Texture>> textures, double fps) {
    // Both checks come before the first change, so a refused call leaves the clip as it was. The
    // first texture is read before the list is moved away.
    if (textures.empty()) throw std::invalid_argument("Empty texture array");
    checkFps(fps);
    setTexture(textures.front());
    init(std::move(textures), fps);
}

// Durations 0.1, 0.2 and 0.1 give start times 0, 0.1 and 0.3. Must run after a change to the list
// or to a duration, since seeking and advancing rely on these values.
void MovieClip::updateStartTimes() {
    double t = 0;
    for (auto& f : frames_) {
        f.startTime = t;
        t += f.duration;
    }
}

void MovieClip::showFrame(int frame) {
    if (frame >= 0 && frame < numFrames()) setTexture(frames_[static_cast<std::size_t>(frame)].texture);
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
    addFrameAt(numFrames(), std::move(texture), duration);
}

void MovieClip::addFrameAt(int index, std::shared_ptr<Texture> texture, double duration) {
    if (index < 0 || index > numFrames()) throw std::out_of_range("Invalid frame id");
    if (duration < 0) duration = defaultFrameDuration_;
    frames_.insert(frames_.begin() + index, Frame{std::move(texture), duration, 0});
    updateStartTimes();
    // With frame 1 shown at 0.15 s, inserting a 0.1 s frame at index 0 moves the position to frame
    // 2 at 0.25 s. The count test leaves the index at 0 when the list was empty before.
    if (index <= currentFrame_ && numFrames() > 1) {
        // The frame shown stays the one shown.
        ++currentFrame_;
        currentTime_ += duration;
    }
}

void MovieClip::removeFrameAt(int index) {
    if (index < 0 || index >= numFrames()) throw std::out_of_range("Invalid frame id");
    if (numFrames() == 1) throw std::logic_error("Movie clip must not be empty");
    frames_.erase(frames_.begin() + index);
    // Removing the last frame while it is shown would leave the index past the end.
    if (currentFrame_ >= numFrames()) currentFrame_ = numFrames() - 1;
    updateStartTimes();
    currentTime_ = frames_[static_cast<std::size_t>(currentFrame_)].startTime;
    showFrame(currentFrame_);
}

std::shared_ptr<Texture> MovieClip::getFrameTexture(int index) const {
    return frames_.at(static_cast<std::size_t>(index)).texture;
}

void MovieClip::setFrameTexture(int index, std::shared_ptr<Texture> texture) {
    frames_.at(static_cast<std::size_t>(index)).texture = std::move(texture);
    if (index == currentFrame_) showFrame(index);
}

double MovieClip::getFrameDuration(int index) const { return frames_.at(static_cast<std::size_t>(index)).duration; }

void MovieClip::setFrameDuration(int index, double seconds) {
    frames_.at(static_cast<std::size_t>(index)).duration = seconds;
    // The time already spent in the current frame is measured against the old start times and
    // added back to the new ones. At 0.12 s in a frame that starts at 0.1 s, lengthening the frame
    // before it by 0.2 s gives 0.32 s.
    double offset = currentTime_ - frames_[static_cast<std::size_t>(currentFrame_)].startTime;
    updateStartTimes();
    currentTime_ = frames_[static_cast<std::size_t>(currentFrame_)].startTime + offset;
}

void MovieClip::reverseFrames() {
    std::vector<Frame> rev(frames_.rbegin(), frames_.rend());
    frames_ = std::move(rev);
    // Mirrors the index so that the same picture stays up: of 5 frames, frame 1 becomes frame 3.
    // Its time restarts at the frame's beginning.
    currentFrame_ = numFrames() - 1 - currentFrame_;
    updateStartTimes();
    currentTime_ = frames_[static_cast<std::size_t>(currentFrame_)].startTime;
    showFrame(currentFrame_);
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

double MovieClip::totalTime() const {
    return frames_.empty() ? 0 : frames_.back().startTime + frames_.back().duration;
}

bool MovieClip::isComplete() const { return !loop_ && currentTime_ >= totalTime(); }

// A clip that does not loop stops counting as playing once its time reaches the end, although
// playing_ stays true.
bool MovieClip::isPlaying() const { return playing_ && (loop_ || currentTime_ < totalTime()); }

void MovieClip::setCurrentFrame(int frame) {
    if (frames_.empty()) return;
    if (frame < 0) frame = 0;
    if (frame >= numFrames()) frame = numFrames() - 1;
    currentFrame_ = frame;
    currentTime_ = frames_[static_cast<std::size_t>(frame)].startTime;
    showFrame(frame);
}

void MovieClip::setCurrentTime(double seconds) {
    double total = totalTime();
    if (seconds < 0) seconds = 0;
    if (seconds > total) seconds = total;
    // A time equal to a frame's start belongs to that frame: with frames of 0.1 s, seeking to 0.1
    // s shows frame 1. Seeking to the total time shows the last frame.
    int frame = 0;
    while (frame + 1 < numFrames() && frames_[static_cast<std::size_t>(frame + 1)].startTime <= seconds) ++frame;
    currentFrame_ = frame;
    currentTime_ = seconds;
    showFrame(frame);
}

void MovieClip::setFps(double fps) {
    checkFps(fps);
    double newDuration = 1.0 / fps;
    // Position and durations scale alike, so the current frame stays the same and custom durations
    // keep their proportions. Going from 12 to 24 fps halves them: 0.5 s becomes 0.25 s.
    double factor = newDuration / defaultFrameDuration_;
    currentTime_ *= factor;
    defaultFrameDuration_ = newDuration;
    for (auto& f : frames_) f.duration *= factor;
    updateStartTimes();
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || seconds <= 0 || frames_.empty()) return;
    const double total = totalTime();
    // With no duration at all, a looping clip would never leave the loop below.
    if (total <= 0) return;
    // A looping clip can stand at its end after a seek, or when looping was turned on after it
    // finished.
    if (loop_ && currentTime_ >= total) {
        currentTime_ = 0;
        currentFrame_ = 0;
    }
    if (currentTime_ >= total) return;  // finished: the last frame stays

    const int previousFrame = currentFrame_;
    const int finalFrame = numFrames() - 1;
    bool completed = false;
    currentTime_ += seconds;
    // One step may cross several frames. With three looping frames of 0.1 s, advancing 0.1 s from
    // 0.25 s passes the end at 0.3 s, wraps to 0.05 s and stops in frame 0.
    while (true) {
        const Frame& f = frames_[static_cast<std::size_t>(currentFrame_)];
        // Small float error must not keep the last frame from finishing.
        if (currentTime_ + 1e-9 < f.startTime + f.duration) break;
        if (currentFrame_ == finalFrame) {
            completed = true;
            if (loop_) {
                currentTime_ -= total;
                // The tolerance can end a cycle slightly before the total, which would leave a
                // tiny negative time.
                if (currentTime_ < 0) currentTime_ = 0;
                currentFrame_ = 0;
                continue;
            }
            currentTime_ = total;
            break;
        }
        ++currentFrame_;
    }
    // Frames skipped within the step are not shown. The event goes out last, once per call however
    // many cycles passed, so listeners find the clip already in its new state.
    if (currentFrame_ != previousFrame) showFrame(currentFrame_);
    if (completed) dispatchEventWith(Event::COMPLETE);
}

std::optional<core::Value> MovieClip::getProperty(std::string_view name) const {
    if (name == "currentFrame") return core::Value(currentFrame_);
    if (name == "fps") return core::Value(fps());
    return Image::getProperty(name);
}

bool MovieClip::setProperty(std::string_view name, const core::Value& value) {
    if (name == "currentFrame") {
        setCurrentFrame(value.asInt());
        return true;
    }
    if (name == "fps") {
        setFps(value.asFloat());
        return true;
    }
    return Image::setProperty(name, value);
}

}  // namespace platform
