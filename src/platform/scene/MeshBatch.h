#pragma once
// Many meshes of one texture merged into one mesh, drawn in one call. A
// batchable batch joins the painter's current batch like any mesh; a
// non-batchable one is drawn on its own.

#include "platform/scene/Mesh.h"

namespace platform {

class MeshBatch : public Mesh {
public:
    MeshBatch();

    // Adds a mesh with `matrix` (null: the mesh's own transform) and an
    // extra alpha. The batch takes the first mesh's texture; a mesh of
    // another root texture is refused (false).
    bool addMesh(const Mesh& mesh, const Matrix* matrix = nullptr, double alpha = 1);
    void clear();
    bool batchable = true;

    void render(Painter& painter) override;
};

}  // namespace platform
