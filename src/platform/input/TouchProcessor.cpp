/*
 * Queues touch updates and, on each advance, turns them one at a time into changed Touch objects
 * and a bubbling event. Updates wait in `queue_`, live touches stay in `current_`, and recent taps
 * are remembered in `lastTaps_` to count multiple taps. Time is the sum of the seconds given to
 * advanceTime, so timestamps and tap intervals follow that clock.
 */
#include "platform/input/TouchProcessor.h"

#include <algorithm>

#include "platform/scene/Stage.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchEvent.h"
#include "platform/input/TouchPhase.h"

namespace platform {

namespace {
// One flag shared by all processors, since the accessors are static.
bool& denied() {
    static bool flag = false;
    return flag;
}
}  // namespace

bool TouchProcessor::interactionDenied() { return denied(); }
void TouchProcessor::setInteractionDenied(bool d) { denied() = d; }

TouchProcessor::TouchProcessor(Stage& stage) : stage_(stage) {}
TouchProcessor::~TouchProcessor() = default;

void TouchProcessor::enqueue(int touchId, TouchPhase phase, double globalX, double globalY) {
    if (denied()) return;
    queue_.push_back(Queued{touchId, phase, globalX, globalY});
}

std::shared_ptr<Touch> TouchProcessor::find(int id) const {
    for (const auto& t : current_)
        if (t->id() == id) return t;
    return nullptr;
}

void TouchProcessor::advanceTime(double seconds) {
    elapsed_ += seconds;
    // Expired taps go before the queue is handled: with the default 0.3, a tap made at 1.0 still
    // counts at 1.2 but is gone at 1.4.
    lastTaps_.erase(std::remove_if(lastTaps_.begin(), lastTaps_.end(),
                                   [&](const Tap& t) { return elapsed_ - t.time > multitapTime; }),
                    lastTaps_.end());
    while (!queue_.empty()) {
        // Copied and popped before processing, because a listener may enqueue more updates or call
        // cancelTouches, which empties the queue.
        Queued q = queue_.front();
        queue_.pop_front();
        process(q);
    }
}

void TouchProcessor::process(const Queued& q) {
    // Each queued update is a delivery of its own, so whatever an earlier one began or moved turns
    // stationary first; the touch being updated gets its new phase below.
    for (const auto& t : current_)
        if (t->phase() == TouchPhase::BEGAN || t->phase() == TouchPhase::MOVED) t->setPhase(TouchPhase::STATIONARY);

    std::shared_ptr<Touch> touch = find(q.id);
    if (!touch) {
        if (q.phase == TouchPhase::ENDED || q.phase == TouchPhase::MOVED) return;  // never began
        touch = std::make_shared<Touch>(q.id);
        touch->setPosition(q.x, q.y);
        current_.push_back(touch);
    }
    // A touch that begins without a hover before it.
    if (touch->phase() == TouchPhase::HOVER && q.phase == TouchPhase::MOVED) return;
    touch->setPosition(q.x, q.y);
    touch->setPhase(q.phase);
    touch->setTimestamp(elapsed_);
    touch->setCancelled(false);

    // Only hovering and beginning look for a target. Later phases keep it, so a drag stays with
    // the object it started on.
    if (q.phase == TouchPhase::HOVER || q.phase == TouchPhase::BEGAN)
        touch->setTarget(stage_.hitTest(Point(q.x, q.y)));

    if (q.phase == TouchPhase::BEGAN) {
        int taps = 1;
        for (auto it = lastTaps_.begin(); it != lastTaps_.end(); ++it) {
            // A tap near a remembered one continues its count and replaces it: after a tap at
            // (100, 100), one at (110, 110) is about 14 away, within 25, and gets count 2.
            if (std::hypot(it->x - q.x, it->y - q.y) <= multitapDistance) {
                taps = it->count + 1;
                lastTaps_.erase(it);
                break;
            }
        }
        touch->setTapCount(taps);
        lastTaps_.push_back(Tap{q.x, q.y, elapsed_, taps});
    }

    // The targets of the update, kept alive while it is delivered.
    std::vector<std::shared_ptr<DisplayObject>> targets;
    auto touches = current_;
    for (const auto& t : touches) {
        // Other touches that merely hover cause no delivery; the updated touch does, even while
        // hovering.
        if (t->phase() == TouchPhase::HOVER && t != touch) continue;
        DisplayObject* target = t->target();
        if (!target) {
            // The target was freed: the stage takes the rest of the touch.
            target = &stage_;
            t->setTarget(target);
        }
        auto ref = target->sharedSelf();
        if (std::find(targets.begin(), targets.end(), ref) == targets.end()) targets.push_back(ref);
        // A target that left the stage keeps its touch; the stage hears it too.
        if (target->stage() != &stage_) {
            auto st = stage_.sharedSelf();
            if (std::find(targets.begin(), targets.end(), st) == targets.end()) targets.push_back(st);
        }
    }
    // The event's list shares ownership of the touches, so they survive a listener that clears
    // `current_` through cancelTouches.
    std::vector<std::shared_ptr<Touch>> active;
    for (const auto& t : touches)
        if (t->phase() != TouchPhase::HOVER || t == touch) active.push_back(t);
    // One event for the update: a parent of several targets hears it once.
    std::vector<EventDispatcher*> path;
    for (const auto& target : targets) path.push_back(target.get());
    TouchEvent e(TouchEvent::TOUCH, active);
    EventDispatcher::dispatchToEach(e, path);

    // Ended touches are removed only after delivery, so listeners still find them in the event and
    // in currentTouches.
    current_.erase(std::remove_if(current_.begin(), current_.end(),
                                  [](const std::shared_ptr<Touch>& t) { return t->phase() == TouchPhase::ENDED; }),
                   current_.end());
}

void TouchProcessor::cancelTouches() {
    queue_.clear();
    // Walks a copy, as each dispatch runs listeners that may change `current_`. Hovering touches
    // get no event but are dropped with the rest at the end.
    auto touches = current_;
    for (const auto& t : touches) {
        if (t->phase() == TouchPhase::HOVER) continue;
        t->setCancelled(true);
        t->setPhase(TouchPhase::ENDED);
        DisplayObject* target = t->target();
        if (!target) {
            target = &stage_;
            t->setTarget(target);
        }
        // Keeps the target alive through its listeners, because its stage is still asked for
        // afterwards.
        auto ref = target->sharedSelf();
        TouchEvent e(TouchEvent::TOUCH, {t});
        ref->dispatchEvent(e);
        if (target->stage() != &stage_) {
            TouchEvent s(TouchEvent::TOUCH, {t});
            stage_.dispatchEvent(s);
        }
    }
    current_.clear();
}

// Takes off the viewport's offset, then scales: with a viewport at x 100 and 800 wide on a stage
// 400 wide, window x 500 becomes (500 - 100) * 400 / 800 = 200.
Point TouchProcessor::windowToStage(double wx, double wy) const {
    Rectangle vp = viewport_;
    if (vp.isEmpty()) vp = Rectangle(0, 0, windowWidth_ > 0 ? windowWidth_ : stage_.stageWidth(),
                                     windowHeight_ > 0 ? windowHeight_ : stage_.stageHeight());
    return {(wx - vp.x) * stage_.stageWidth() / vp.width, (wy - vp.y) * stage_.stageHeight() / vp.height};
}

}  // namespace platform
