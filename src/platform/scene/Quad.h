#pragma once
// A rectangle of one colour, or a texture's frame (see Image). Its bounds
// are its rectangle, whatever part of it a trimmed texture covers.

#include "platform/scene/Mesh.h"

namespace platform {

class Quad : public Mesh {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    // Resets the rectangle to the given size (negative: the texture's frame
    // size, or the current size without a texture).
    virtual void readjustSize(double width = -1, double height = -1);
    const Rectangle& localRect() const { return bounds_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void setTexture(std::shared_ptr<Texture> texture) override;

protected:
    // Lays the texture (or the plain rectangle) into the bounds.
    void setupVertices();
    Rectangle bounds_;
};

}  // namespace platform
