#pragma once
// Turns the platform's touch input into touches and "touch" events. Window
// coordinates (what the SDL adapter and recorded input give) map to the
// stage through the viewport
// (the part of the window the stage is drawn into). The target of a touch is
// the top-most visible, touchable object under it, tested on bounds (the
// stage itself when nothing else is hit), and stays its target from "began"
// to "ended". Each update sends one event to each target, bubbling, with
// every touch on the stage; touches that did not change are "stationary".

#include <deque>
#include <memory>
#include <vector>

#include "platform/geometry/Rectangle.h"
#include "platform/input/TouchPhase.h"

namespace platform {

class Stage;
class Touch;

class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage);
    ~TouchProcessor();

    // While set, input is dropped (the game sets it during its flashes).
    static bool interactionDenied();
    static void setInteractionDenied(bool denied);

    // A touch update in stage coordinates, processed at the next advance.
    void enqueue(int touchId, TouchPhase phase, double globalX, double globalY);
    // Processes everything queued.
    void advanceTime(double seconds);
    // Ends every touch as cancelled (the app lost focus).
    void cancelTouches();

    void setWindowSize(int width, int height) { windowWidth_ = width, windowHeight_ = height; }
    // The stage's rectangle in window coordinates; empty: the whole window.
    void setViewport(const Rectangle& viewport) { viewport_ = viewport; }
    Point windowToStage(double wx, double wy) const;

    double multitapTime = 0.3;
    double multitapDistance = 25;
    const std::vector<std::shared_ptr<Touch>>& currentTouches() const { return current_; }

private:
    struct Queued {
        int id;
        TouchPhase phase;
        double x, y;
    };
    void process(const Queued& q);
    std::shared_ptr<Touch> find(int id) const;

    Stage& stage_;
    std::deque<Queued> queue_;
    std::vector<std::shared_ptr<Touch>> current_;
    struct Tap {
        double x, y, time;
        int count;
    };
    std::vector<Tap> lastTaps_;
    double elapsed_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    Rectangle viewport_;
};

}  // namespace platform
