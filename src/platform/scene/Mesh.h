#pragma once
// Triangles with per-vertex position, texture coordinates (in the texture's
// own 0..1 space), colour and alpha, and an optional texture. The colour
// multiplies the texture (a tint).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RetainedGeometry.h"
#include "platform/scene/DisplayObject.h"
#include "platform/textures/TextureSmoothing.h"

namespace platform {

class Texture;

struct MeshVertex {
    float x = 0, y = 0, u = 0, v = 0;
    std::uint32_t color = 0xFFFFFF;
    float alpha = 1;
};

class Mesh : public DisplayObject {
public:
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint16_t> indices);
    ~Mesh() override;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    virtual void setTexture(std::shared_ptr<Texture> texture);

    // The colour of the first vertex; setting colours every vertex.
    std::uint32_t color() const;
    void setColor(std::uint32_t rgb);
    std::uint32_t getVertexColor(int i) const { return vertices_.at(static_cast<std::size_t>(i)).color; }
    void setVertexColor(int i, std::uint32_t rgb);
    double getVertexAlpha(int i) const { return vertices_.at(static_cast<std::size_t>(i)).alpha; }
    void setVertexAlpha(int i, double a);
    void setTexCoords(int i, double u, double v);
    Point getTexCoords(int i) const;
    void setVertexPosition(int i, double x, double y);
    Point getVertexPosition(int i) const;
    // New meshes take defaultTextureSmoothing().
    TextureSmoothing textureSmoothing() const { return textureSmoothing_; }
    void setTextureSmoothing(TextureSmoothing s);
    bool pixelSnapping = false;

    int numVertices() const { return static_cast<int>(vertices_.size()); }
    int numIndices() const { return static_cast<int>(indices_.size()); }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    // Whether any vertex has a colour other than white or an alpha below 1.
    bool tinted() const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;
    void dispose() override;

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

protected:
    // For changing the lists in place: the mesh counts as changed.
    std::vector<MeshVertex>& mutableVertices() {
        changed();
        return vertices_;
    }
    std::vector<std::uint16_t>& mutableIndices() {
        changed();
        return indices_;
    }

private:
    friend class Painter;
    // Something drawn changed: the painter's data of this mesh is rebuilt.
    void changed() {
        ++version_;
        setRequiresRedraw();
    }
    // The vertices as batches take them, rebuilt when the mesh changed.
    const MeshDrawData& drawData() const;

    std::uint64_t version_ = 0;
    mutable MeshDrawData drawData_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::shared_ptr<Texture> texture_;
    TextureSmoothing textureSmoothing_ = defaultTextureSmoothing();
};

}  // namespace platform
