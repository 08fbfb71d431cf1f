/*
 * Holds a mesh's vertices and groups along with values derived from them. Loading, copying and
 * scaling all end in GeometryChanged, which raises the version and recomputes the bounding sphere
 * from the box; any new code that moves vertices must do the same. Texture and material changes
 * leave both alone.
 */
#include "game/scene/rm/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "game/scene/rm/error.h"
#include "game/scene/rm/mesh_importer.h"

namespace rm {

MeshBuilder::MeshBuilder(std::shared_ptr<MeshImporter> importer) : importer_(std::move(importer)) {}

void MeshBuilder::LoadFromFile(const std::string& file) {
  if (importer_ == nullptr) throw Error("cannot read mesh '" + file + "': no mesh reader");
  // When reading throws, the assignment does not happen and the previous mesh stays as it was.
  data_ = ReadXFile(file, *importer_);
  material_.reset();
  file_ = file;
  GeometryChanged();
}

void MeshBuilder::CopyFrom(const MeshBuilder& source) {
  // Copying a mesh onto itself keeps its data but still drops the material.
  if (&source != this) {
    data_ = source.data_;
    file_ = source.file_;
  }
  material_.reset();
  GeometryChanged();
}

void MeshBuilder::ScaleMesh(float sx, float sy, float sz) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz)) {
    throw Error("ScaleMesh: the scale factors must be finite");
  }
  for (MeshVertex& vertex : data_.vertices) {
    vertex.position = {vertex.position.x * sx, vertex.position.y * sy, vertex.position.z * sz};
    // Normals go through the inverse transpose of the scale; the cofactors stay defined when a
    // factor is zero.
    const Vector& n = vertex.normal;
    // Scaling by (2, 1, 1) turns the normal (0.6, 0.8, 0) into (0.6, 1.6, 0), and dividing by its
    // length 1.709 gives about (0.351, 0.936, 0).
    const double nx = static_cast<double>(n.x) * sy * sz;
    const double ny = static_cast<double>(n.y) * sx * sz;
    const double nz = static_cast<double>(n.z) * sx * sy;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // With two factors at zero the products can all vanish; the old normal is then kept rather
    // than divided by zero.
    if (length > 0) {
      vertex.normal = {static_cast<float>(nx / length), static_cast<float>(ny / length),
                       static_cast<float>(nz / length)};
    }
  }
  GeometryChanged();
}

void MeshBuilder::GeometryChanged() {
  ++geometry_version_;
  const Box box = GetBox();
  bounds_.center = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                    (box.min.z + box.max.z) / 2};
  // Holds the squared distance until the root below: vertices at x = 0 and x = 2 give centre 1 and
  // radius 1.00001.
  double radius = 0;
  for (const MeshVertex& vertex : data_.vertices) {
    const double dx = vertex.position.x - bounds_.center.x;
    const double dy = vertex.position.y - bounds_.center.y;
    const double dz = vertex.position.z - bounds_.center.z;
    radius = std::max(radius, dx * dx + dy * dy + dz * dz);
  }
  // A hair larger, so rounding never leaves a vertex outside.
  bounds_.radius = static_cast<float>(std::sqrt(radius) * (1 + 1e-5));
}

void MeshBuilder::SetTexture(std::shared_ptr<Texture> texture) {
  for (MeshGroup& group : data_.groups) group.texture = texture;
}

void MeshBuilder::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
}

Box MeshBuilder::GetBox() const {
  if (data_.vertices.empty()) return {};
  // Starts from a real vertex, as a zeroed box would wrongly take in the origin.
  Box box{data_.vertices.front().position, data_.vertices.front().position};
  for (const MeshVertex& vertex : data_.vertices) {
    const Vector& p = vertex.position;
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
  }
  return box;
}

}  // namespace rm
