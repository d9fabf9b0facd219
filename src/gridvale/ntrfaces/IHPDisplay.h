#pragma once
// What an entity display needs of its hit-point display: the display-object
// properties it places and shows it by (x, y, scaleX, alpha, visible,
// pivotX), the remaining share of the starting hit points, and its teardown.
// Every implementation is a display object, so the entity display can take
// it off its children (`asDisplayObject`).

namespace platform {
class DisplayObject;
}

namespace gridvale::ntrfaces {

class IHPDisplay {
public:
    virtual ~IHPDisplay() = default;

    virtual platform::DisplayObject* asDisplayObject() = 0;

    virtual double get_x() const = 0;
    virtual void set_x(double value) = 0;
    virtual double get_y() const = 0;
    virtual void set_y(double value) = 0;
    virtual double get_scaleX() const = 0;
    virtual void set_scaleX(double value) = 0;
    virtual double get_alpha() const = 0;
    virtual void set_alpha(double value) = 0;
    virtual bool get_visible() const = 0;
    virtual void set_visible(bool value) = 0;
    virtual double get_pivotX() const = 0;
    virtual void set_pivotX(double value) = 0;

    // The remaining hit points as a share of the starting ones (0 to 1).
    virtual void setAsFraction(double fraction) = 0;
    virtual void Destroy() = 0;
};

}  // namespace gridvale::ntrfaces
