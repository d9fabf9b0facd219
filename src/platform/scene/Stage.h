#pragma once
// The root of the display list: its size in stage units and its colour.
// A point on the stage that hits no child hits the stage itself.

#include <cstdint>

#include "platform/scene/DisplayObjectContainer.h"

namespace platform {

class Stage : public DisplayObjectContainer {
public:
    Stage(double width = 480, double height = 720, std::uint32_t color = 0);

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    void setStageWidth(double w) { width_ = w; }
    void setStageHeight(double h) { height_ = h; }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t c) { color_ = c; }

    DisplayObject* hitTest(const Point& localPoint) override;
    Stage* asStage() override { return this; }
    // The stage's own transform cannot change.
    void setX(double) override {}
    void setY(double) override {}
    void setScaleX(double) override {}
    void setScaleY(double) override {}

private:
    double width_, height_;
    std::uint32_t color_;
};

}  // namespace platform
