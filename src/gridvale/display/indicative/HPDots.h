#pragma once
// The hit-point bar of enemies and protectees: one atlas frame per pair of
// starting and remaining dots, "ui/hps/<orig>/<curr>" (98 x 16). The number
// of dots is fixed when the bar is made; `setAsFraction` rounds the dots
// lost (halves up), not the dots left, and does not clamp the share. A pair
// the atlas has no frame for draws nothing (the image keeps its size).
//
// Every y given to the bar lands 7 units higher, and its pivot x is 25, so
// at the entity display's x of -24 the bar runs from -49 to 49.

#include "gridvale/ntrfaces/IHPDisplay.h"
#include "platform/scene/Image.h"

namespace gridvale::display::indicative {

class HPDots : public platform::Image, public ntrfaces::IHPDisplay {
public:
    static constexpr const char* pre = "hps/";

    HPDots(int currHp, int origHp);

    int currHp() const { return currHp_; }
    int origHp() const { return origHp_; }
    // The frame name under "ui/" that the bar shows.
    std::string frameName() const;

    void setY(double y) override;

    platform::DisplayObject* asDisplayObject() override { return this; }
    double get_x() const override { return x(); }
    void set_x(double value) override { setX(value); }
    double get_y() const override { return y(); }
    void set_y(double value) override { setY(value); }
    double get_scaleX() const override { return scaleX(); }
    void set_scaleX(double value) override { setScaleX(value); }
    double get_alpha() const override { return alpha(); }
    void set_alpha(double value) override { setAlpha(value); }
    bool get_visible() const override { return visible(); }
    void set_visible(bool value) override { setVisible(value); }
    double get_pivotX() const override { return pivotX(); }
    void set_pivotX(double value) override { setPivotX(value); }

    void setAsFraction(double fraction) override;
    void Destroy() override;

private:
    void retexture();

    int currHp_;
    int origHp_;
};

}  // namespace gridvale::display::indicative
