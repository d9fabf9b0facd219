/*
 * Builds a rectangle from four vertices and two triangles, keeping bounds_ as the source from
 * which vertex positions are derived. Changing the size or the texture lays the vertices out
 * again, while bounds and hit tests read the rectangle itself, not the vertices.
 */
#include "platform/scene/Quad.h"

#include "platform/textures/Texture.h"

namespace platform {

namespace {
// Corners run top left, top right, bottom left, bottom right. The layout of positions and the
// index list 0 1 2, 1 3 2 depend on this order.
std::vector<MeshVertex> quadVertices(std::uint32_t color) {
    std::vector<MeshVertex> v(4);
    v[1].u = 1;
    v[2].v = 1;
    v[3].u = v[3].v = 1;
    for (auto& x : v) x.color = color & 0xFFFFFF;
    return v;
}
}  // namespace

Quad::Quad(double width, double height, std::uint32_t color)
    : Mesh(quadVertices(color), {0, 1, 2, 1, 3, 2}), bounds_(0, 0, width, height) {
    setupVertices();
}

void Quad::setupVertices() {
    Point p[4];
    if (texture()) {
        texture()->setupVertexPositions(bounds_, p);
    } else {
        p[0] = {bounds_.x, bounds_.y};
        p[1] = {bounds_.right(), bounds_.y};
        p[2] = {bounds_.x, bounds_.bottom()};
        p[3] = {bounds_.right(), bounds_.bottom()};
    }
    for (int i = 0; i < 4; ++i) setVertexPosition(i, p[i].x, p[i].y);
}

void Quad::readjustSize(double width, double height) {
    if (width < 0) width = texture() ? texture()->frameWidth() : bounds_.width;
    if (height < 0) height = texture() ? texture()->frameHeight() : bounds_.height;
    bounds_.setTo(0, 0, width, height);
    setupVertices();
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(bounds_);
}

DisplayObject* Quad::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (mask() && !hitTestMask(localPoint)) return nullptr;
    return bounds_.containsPoint(localPoint) ? this : nullptr;
}

void Quad::setTexture(std::shared_ptr<Texture> texture) {
    if (texture == this->texture()) return;
    // The texture is stored first because setupVertices reads it; the rectangle keeps its size.
    Mesh::setTexture(std::move(texture));
    setupVertices();
}

}  // namespace platform
