/*
 * Scales a mesh by the reciprocal of s on each axis.
 */
#include "models.h"
#include "shapes.h"

namespace art::meshes {

void ToFileUnits(Mesh& mesh, glm::vec3 s) {
  Transform(mesh, Size(1.0f / s));
}

}  // namespace art::meshes
