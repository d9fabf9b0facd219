/*
 * Merges the triangles of several meshes into one vertex list and one index list, so that they can
 * be drawn together. Adding a mesh bakes its transform and alpha into copied vertices, so later
 * changes to the source do not reach the batch. The meshes must share one root texture, fixed by
 * the first textured mesh until the batch is cleared.
 */
#include "platform/scene/MeshBatch.h"

#include "platform/textures/ConcreteTexture.h"
#include "platform/render/Painter.h"
#include "platform/textures/Texture.h"

namespace platform {

MeshBatch::MeshBatch() : Mesh({}, {}) {}

bool MeshBatch::addMesh(const Mesh& mesh, const Matrix* matrix, double alpha) {
    if (mesh.texture()) {
        if (!texture()) {
            setTexture(mesh.texture());
        } else if (texture()->root() != mesh.texture()->root()) {
            // Refused before the lists are touched, so the batch stays as it was.
            return false;
        }
    }
    const Matrix m = matrix ? *matrix : mesh.transformationMatrix();
    auto& verts = mutableVertices();
    auto& idx = mutableIndices();
    auto base = static_cast<std::uint16_t>(verts.size());
    // With an extra alpha of 0.5 and a mesh alpha of 0.8, a vertex alpha of 0.5 ends as 0.2.
    float a = static_cast<float>(alpha * mesh.alpha());
    // Texture coordinates are kept in this batch's texture space: meshes of
    // other sub-textures of the same root are mapped through the root.
    bool sameTexture = !mesh.texture() || mesh.texture() == texture();
    Matrix toBatch;
    if (!sameTexture) {
        // Source space to root, then root to batch space by the inverse.
        toBatch = mesh.texture()->uvToRoot();
        toBatch.concat(texture()->uvToRoot().inverted());
    }
    for (const MeshVertex& v : mesh.vertices()) {
        MeshVertex o = v;
        Point p = m.transformPoint(v.x, v.y);
        o.x = static_cast<float>(p.x);
        o.y = static_cast<float>(p.y);
        if (!sameTexture) {
            Point uv = toBatch.transformPoint(v.u, v.v);
            o.u = static_cast<float>(uv.x);
            o.v = static_cast<float>(uv.y);
        }
        o.alpha *= a;
        verts.push_back(o);
    }
    // Indices count from the mesh's own first vertex: after 4 earlier vertices, index 2 becomes 6.
    for (std::uint16_t i : mesh.indices()) idx.push_back(static_cast<std::uint16_t>(base + i));
    setRequiresRedraw();
    return true;
}

void MeshBatch::clear() {
    mutableVertices().clear();
    mutableIndices().clear();
    // Without a texture the batch can take one of another root next.
    setTexture(nullptr);
}

void MeshBatch::render(Painter& painter) {
    if (numVertices() == 0) return;
    if (!batchable) painter.finishMeshBatch();
    painter.batchMesh(*this);
    if (!batchable) painter.finishMeshBatch();
}

}  // namespace platform
