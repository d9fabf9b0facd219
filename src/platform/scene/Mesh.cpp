/*
 * Holds vertices and indices in the object's own space and turns them into the form the painter
 * batches. The setters write to the vertices or the texture and then report the change; drawData
 * rebuilds its cached copy when the version has moved on. That rebuild maps texture coordinates to
 * the root texture, premultiplies colours, and works out whether the mesh is tinted, made of plain
 * quads and fully opaque. Bounds come from the vertices themselves, and property names not found
 * here are passed to DisplayObject.
 */
#include "platform/scene/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Painter.h"
#include "platform/textures/ConcreteTexture.h"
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
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

bool quadPattern(const std::vector<std::uint16_t>& indices, std::size_t vertices) {
    if (vertices == 0 || vertices % 4 != 0 || indices.size() != vertices / 4 * 6) return false;
    static constexpr std::uint16_t kQuad[6] = {0, 1, 2, 1, 3, 2};
    // Each group of six indices must repeat the pattern four vertices further on. With 8 vertices
    // there are 12 indices, and number 7 must be 1 * 4 + kQuad[1] = 5.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] != i / 6 * 4 + kQuad[i % 6]) return false;
    return true;
}

// Whether every texel under the mapped coordinates has full alpha. Only the
// box around them is asked for, once per change of the mesh; a large box is
// taken as not opaque rather than read.
bool texelsOpaque(const ConcreteTexture& root, const std::vector<BatchVertex>& vertices) {
    const int w = root.pixelWidth(), h = root.pixelHeight();
    if (w <= 0 || h <= 0) return false;
    float u0 = vertices[0].u, u1 = u0, v0 = vertices[0].v, v1 = v0;
    for (const auto& v : vertices) {
        u0 = std::min(u0, v.u), u1 = std::max(u1, v.u);
        v0 = std::min(v0, v.v), v1 = std::max(v1, v.v);
    }
    // The texels a sample can reach, bilinear neighbours included.
    const int x0 = std::max(0, static_cast<int>(std::floor(u0 * w - 0.5f)));
    const int x1 = std::min(w, static_cast<int>(std::ceil(u1 * w + 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(v0 * h - 0.5f)));
    const int y1 = std::min(h, static_cast<int>(std::ceil(v1 * h + 0.5f)));
    // The limit is an area of 1048576 texels, such as 1024 by 1024. Answering false is the
    // cautious result, as it claims no opacity that was not checked.
    if (x1 <= x0 || y1 <= y0 || static_cast<long>(x1 - x0) * (y1 - y0) > (1L << 20)) return false;
    return root.texelsOpaque(x0, y0, x1, y1);
}
}  // namespace

const MeshDrawData& Mesh::drawData() const {
    MeshDrawData& d = drawData_;
    // The cached data stands as long as version_ does, so repeated draws of an unchanged mesh skip
    // the conversion and the texel check.
    if (d.version == version_) return d;
    d.version = version_;
    d.root = texture_ ? texture_->root() : nullptr;
    d.vertices.resize(vertices_.size());
    const Matrix* uv = texture_ ? &texture_->uvToRoot() : nullptr;
    bool tinted = false, opaque = true;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const MeshVertex& v = vertices_[i];
        BatchVertex& o = d.vertices[i];
        o.x = v.x;
        o.y = v.y;
        if (uv) {
            o.u = static_cast<float>(uv->a * v.u + uv->c * v.v + uv->tx);
            o.v = static_cast<float>(uv->b * v.u + uv->d * v.v + uv->ty);
        } else {
            o.u = v.u;
            o.v = v.v;
        }
        const double a = v.alpha;
        // Colours are premultiplied by alpha. For 0xFF8000 at alpha 0.5, red is 128, green 64,
        // blue 0 and alpha 128.
        o.r = toByte(((v.color >> 16) & 0xFF) / 255.0 * a);
        o.g = toByte(((v.color >> 8) & 0xFF) / 255.0 * a);
        o.b = toByte((v.color & 0xFF) / 255.0 * a);
        o.a = toByte(a);
        tinted = tinted || v.color != 0xFFFFFF || v.alpha != 1.0f;
        opaque = opaque && o.a == 255;
    }
    d.tinted = tinted;
    d.quads = quadPattern(indices_, vertices_.size());
    // The order matters: texelsOpaque reads the first vertex, so an empty mesh must be ruled out
    // before it, and a disposed root is not asked for texels. Without a texture the vertex alphas
    // alone decide.
    d.opaque = opaque && !d.vertices.empty() && (!d.root || (!d.root->disposed() && texelsOpaque(*d.root, d.vertices)));
    return d;
}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint16_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

Mesh::~Mesh() = default;

void Mesh::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    changed();
}

void Mesh::setTextureSmoothing(TextureSmoothing s) {
    if (textureSmoothing_ != s) textureSmoothing_ = s, changed();
}

// The first vertex speaks for the whole mesh, even when the others differ; an empty mesh reads as
// white.
std::uint32_t Mesh::color() const { return vertices_.empty() ? 0xFFFFFF : vertices_[0].color; }

void Mesh::setColor(std::uint32_t rgb) {
    for (auto& v : vertices_) v.color = rgb & 0xFFFFFF;
    changed();
}

void Mesh::setVertexColor(int i, std::uint32_t rgb) {
    // A negative index becomes a huge unsigned value in the cast, so at() throws std::out_of_range
    // for it as for one past the end.
    vertices_.at(static_cast<std::size_t>(i)).color = rgb & 0xFFFFFF;
    changed();
}

void Mesh::setVertexAlpha(int i, double a) {
    vertices_.at(static_cast<std::size_t>(i)).alpha = static_cast<float>(a);
    changed();
}

void Mesh::setTexCoords(int i, double u, double v) {
    auto& vx = vertices_.at(static_cast<std::size_t>(i));
    vx.u = static_cast<float>(u);
    vx.v = static_cast<float>(v);
    changed();
}

Point Mesh::getTexCoords(int i) const {
    const auto& vx = vertices_.at(static_cast<std::size_t>(i));
    return {vx.u, vx.v};
}

void Mesh::setVertexPosition(int i, double x, double y) {
    auto& vx = vertices_.at(static_cast<std::size_t>(i));
    vx.x = static_cast<float>(x);
    vx.y = static_cast<float>(y);
    changed();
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
    // The first vertex seeds the box, so the origin is not drawn into it. Transforming every
    // vertex fits the box to the mesh even under rotation, where transforming a local box could
    // give a larger one.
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
    // The mesh's own names are tried first, so they take precedence over the same name in
    // DisplayObject.
    if (auto v = meshProperties().get(*this, name)) return v;
    return DisplayObject::getProperty(name);
}

bool Mesh::setProperty(std::string_view name, const core::Value& value) {
    if (meshProperties().set(*this, name, value)) return true;
    return DisplayObject::setProperty(name, value);
}

}  // namespace platform
