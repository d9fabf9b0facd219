#pragma once
// One finger (or the mouse) on the stage: where it is, where it was, its
// phase and the object it touches. The target is fixed from "began" to
// "ended".

#include "core/Object.h"
#include "platform/geometry/Point.h"
#include "platform/input/TouchPhase.h"

namespace platform {

class DisplayObject;

class Touch : public core::Object {
public:
    explicit Touch(int id) : id_(id) {}

    int id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    void setPhase(TouchPhase p) { phase_ = p; }
    double globalX() const { return globalX_; }
    double globalY() const { return globalY_; }
    double previousGlobalX() const { return previousGlobalX_; }
    double previousGlobalY() const { return previousGlobalY_; }
    void setPosition(double x, double y);  // the old position becomes the previous one
    int tapCount() const { return tapCount_; }
    void setTapCount(int n) { tapCount_ = n; }
    double timestamp() const { return timestamp_; }
    void setTimestamp(double t) { timestamp_ = t; }
    bool cancelled() const { return cancelled_; }
    void setCancelled(bool c) { cancelled_ = c; }

    // Null once the target has been freed.
    DisplayObject* target() const { return target_.valid() ? rawTarget_ : nullptr; }
    void setTarget(DisplayObject* t);

    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    Point getMovement(const DisplayObject* space) const;
    // Whether the target is `object` or lies below it.
    bool isTouching(const DisplayObject* object) const;

private:
    int id_;
    TouchPhase phase_ = TouchPhase::BEGAN;
    double globalX_ = 0, globalY_ = 0, previousGlobalX_ = 0, previousGlobalY_ = 0;
    int tapCount_ = 0;
    double timestamp_ = 0;
    bool cancelled_ = false;
    core::WeakRef<core::Object> target_;
    DisplayObject* rawTarget_ = nullptr;
};

}  // namespace platform
