#include "platform/scene/Mesh.h"

#include <algorithm>

#include "platform/render/Painter.h"
#include "platform/textures/Texture.h"

namespace platform {

namespace {
const core::PropertyTable<Mesh>& meshProperties() {
    static const core::PropertyTable<Mesh> table = [] {
        core::PropertyTable<Mesh> t;
        t.add("color", [](const Mesh& m) { return core::Value(static_cast<int>(m.color())); },
              [](Mesh& m, const core::Value& v) { m.setColor(static_cast<std::uint32_t>(v.asFloat())); });
        return t;
    }();
    return table;
}
}  // namespace

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint16_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

Mesh::~Mesh() = default;

void Mesh::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    setRequiresRedraw();
}

std::uint32_t Mesh::color() const { return vertices_.empty() ? 0xFFFFFF : vertices_[0].color; }

void Mesh::setColor(std::uint32_t rgb) {
    for (auto& v : vertices_) v.color = rgb & 0xFFFFFF;
    setRequiresRedraw();
}

void Mesh::setVertexColor(int i, std::uint32_t rgb) {
    vertices_.at(static_cast<std::size_t>(i)).color = rgb & 0xFFFFFF;
    setRequiresRedraw();
}

void Mesh::setVertexAlpha(int i, double a) {
    vertices_.at(static_cast<std::size_t>(i)).alpha = static_cast<float>(a);
    setRequiresRedraw();
}

void Mesh::setTexCoords(int i, double u, double v) {
    auto& vx = vertices_.at(static_cast<std::size_t>(i));
    vx.u = static_cast<float>(u);
    vx.v = static_cast<float>(v);
    setRequiresRedraw();
}

Point Mesh::getTexCoords(int i) const {
    const auto& vx = vertices_.at(static_cast<std::size_t>(i));
    return {vx.u, vx.v};
}

void Mesh::setVertexPosition(int i, double x, double y) {
    auto& vx = vertices_.at(static_cast<std::size_t>(i));
    vx.x = static_cast<float>(x);
    vx.y = static_cast<float>(y);
    setRequiresRedraw();
}

Point Mesh::getVertexPosition(int i) const {
    const auto& vx = vertices_.at(static_cast<std::size_t>(i));
    return {vx.x, vx.y};
}

bool Mesh::tinted() const {
    return std::any_of(vertices_.begin(), vertices_.end(),
                       [](const MeshVertex& v) { return v.color != 0xFFFFFF || v.alpha != 1.0f; });
}

Rectangle Mesh::getBounds(const DisplayObject* targetSpace) const {
    if (vertices_.empty()) return DisplayObject::getBounds(targetSpace);
    Matrix m = getTransformationMatrix(targetSpace);
    Point p = m.transformPoint(vertices_[0].x, vertices_[0].y);
    double l = p.x, t = p.y, r = p.x, b = p.y;
    for (const auto& v : vertices_) {
        p = m.transformPoint(v.x, v.y);
        l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    }
    return Rectangle(l, t, r - l, b - t);
}

void Mesh::render(Painter& painter) { painter.batchMesh(*this); }

void Mesh::dispose() {
    texture_.reset();
    DisplayObject::dispose();
}

std::optional<core::Value> Mesh::getProperty(std::string_view name) const {
    if (auto v = meshProperties().get(*this, name)) return v;
    return DisplayObject::getProperty(name);
}

bool Mesh::setProperty(std::string_view name, const core::Value& value) {
    if (meshProperties().set(*this, name, value)) return true;
    return DisplayObject::setProperty(name, value);
}

}  // namespace platform
