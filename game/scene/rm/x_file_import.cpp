#include "game/scene/rm/x_file_import.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <assimp/Importer.hpp>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "game/scene/rm/error.h"
#include "game/scene/rm/mesh_data_codec.h"

namespace rm {

namespace {

Color ReadColor(const aiMaterial& material, const char* key, unsigned type, unsigned index,
                const Color& fallback) {
  aiColor4D value;
  if (aiGetMaterialColor(&material, key, type, index, &value) != AI_SUCCESS) return fallback;
  return {value.r, value.g, value.b, value.a};
}

MeshGroup ReadGroup(const aiMaterial& material) {
  MeshGroup group;
  // Faces without a material are white (the importer gives them a nameless or default one).
  aiString name;
  if (material.Get(AI_MATKEY_NAME, name) != AI_SUCCESS || name.length == 0 ||
      name == aiString(AI_DEFAULT_MATERIAL_NAME)) {
    return group;
  }
  group.diffuse = ReadColor(material, AI_MATKEY_COLOR_DIFFUSE, {1, 1, 1, 1});
  group.specular = ReadColor(material, AI_MATKEY_COLOR_SPECULAR, {0, 0, 0, 1});
  group.emissive = ReadColor(material, AI_MATKEY_COLOR_EMISSIVE, {0, 0, 0, 1});
  group.specular.a = 1;
  group.emissive.a = 1;
  float power = 0;
  if (aiGetMaterialFloat(&material, AI_MATKEY_SHININESS, &power) == AI_SUCCESS) group.power = power;
  aiString texture;
  if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
    group.texture_file = texture.C_Str();
  }
  return group;
}

bool Finite(const aiVector3D& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A direction in double precision, so that products of large coordinates cannot overflow.
struct Direction {
  double x = 0, y = 0, z = 0;
};

// The unit vector along d; zero stays zero.
Vector Unit(const Direction& d) {
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0};
  return {static_cast<float>(d.x / length), static_cast<float>(d.y / length),
          static_cast<float>(d.z / length)};
}

// What turns the normals of a mesh placed by `m`: the cofactor matrix of its 3x3 part, which is
// the inverse transpose up to a scale, signed so that mirroring transforms keep normals facing
// out. Unlike the inverse it stays defined when a frame flattens its mesh (a zero scale).
std::array<double, 9> NormalTransform(const aiMatrix4x4& m) {
  const double a1 = m.a1, a2 = m.a2, a3 = m.a3;
  const double b1 = m.b1, b2 = m.b2, b3 = m.b3;
  const double c1 = m.c1, c2 = m.c2, c3 = m.c3;
  std::array<double, 9> n{b2 * c3 - b3 * c2, b3 * c1 - b1 * c3, b1 * c2 - b2 * c1,
                          a3 * c2 - a2 * c3, a1 * c3 - a3 * c1, a2 * c1 - a1 * c2,
                          a2 * b3 - a3 * b2, a3 * b1 - a1 * b3, a1 * b2 - a2 * b1};
  const double det = a1 * n[0] + a2 * n[1] + a3 * n[2];
  if (det < 0) {
    for (double& v : n) v = -v;
  }
  return n;
}

Vector TransformNormal(const std::array<double, 9>& n, const aiVector3D& v) {
  return Unit({n[0] * v.x + n[1] * v.y + n[2] * v.z, n[3] * v.x + n[4] * v.y + n[5] * v.z,
               n[6] * v.x + n[7] * v.y + n[8] * v.z});
}

// Smooth normals (area-weighted) for the vertices from first_vertex on, from the faces from
// first_face on, for meshes without normals. A face wound clockwise seen from its front has
// (b - a) x (c - a) pointing to the front in left-handed axes.
void ComputeNormals(MeshData& data, std::uint32_t first_vertex, size_t first_face) {
  std::vector<Direction> sums(data.vertices.size() - first_vertex);
  for (size_t f = first_face; f < data.faces.size(); ++f) {
    const MeshFace& face = data.faces[f];
    const Vector& a = data.vertices[face.v[0]].position;
    const Vector& b = data.vertices[face.v[1]].position;
    const Vector& c = data.vertices[face.v[2]].position;
    const Direction ab{double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const Direction ac{double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
    const Direction n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z,
                      ab.x * ac.y - ab.y * ac.x};
    for (std::uint32_t index : face.v) {
      Direction& sum = sums[index - first_vertex];
      sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
    }
  }
  for (size_t i = 0; i < sums.size(); ++i) data.vertices[first_vertex + i].normal = Unit(sums[i]);
}

// Appends every mesh of the node and its children, placed by the accumulated transforms.
class Collector {
 public:
  Collector(const aiScene& scene, const std::string& file, MeshData& data)
      : scene_(scene), file_(file), data_(data) {}

  void Node(const aiNode& node, const aiMatrix4x4& parent) {
    const aiMatrix4x4 transform = parent * node.mTransformation;
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
      if (node.mMeshes[i] >= scene_.mNumMeshes) Fail("a node names a mesh that does not exist");
      Mesh(*scene_.mMeshes[node.mMeshes[i]], transform);
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) Node(*node.mChildren[i], transform);
  }

 private:
  [[noreturn]] void Fail(const std::string& cause) const {
    throw Error("malformed mesh '" + file_ + "': " + cause);
  }

  std::uint32_t Group(unsigned material) {
    auto found = groups_.find(material);
    if (found != groups_.end()) return found->second;
    if (material >= scene_.mNumMaterials) Fail("a face names a material that does not exist");
    const auto index = static_cast<std::uint32_t>(data_.groups.size());
    data_.groups.push_back(ReadGroup(*scene_.mMaterials[material]));
    groups_.emplace(material, index);
    return index;
  }

  void Mesh(const aiMesh& mesh, const aiMatrix4x4& transform) {
    const std::array<double, 9> normal_transform = NormalTransform(transform);
    const auto first_vertex = static_cast<std::uint32_t>(data_.vertices.size());
    const size_t first_face = data_.faces.size();
    const std::uint32_t group = Group(mesh.mMaterialIndex);
    const bool colored = mesh.HasVertexColors(0);
    any_colored_ = any_colored_ || colored;
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
      if (!Finite(mesh.mVertices[i])) Fail("a vertex is not a finite number");
      MeshVertex vertex;
      const aiVector3D p = transform * mesh.mVertices[i];
      if (!Finite(p)) Fail("a vertex is placed beyond the range of numbers");
      vertex.position = {p.x, p.y, p.z};
      if (mesh.HasNormals() && Finite(mesh.mNormals[i])) {
        vertex.normal = TransformNormal(normal_transform, mesh.mNormals[i]);
      }
      if (mesh.HasTextureCoords(0)) {
        vertex.u = mesh.mTextureCoords[0][i].x;
        vertex.v = mesh.mTextureCoords[0][i].y;
      }
      data_.vertices.push_back(vertex);
      if (colored) {
        const aiColor4D& c = mesh.mColors[0][i];
        colors_.push_back({c.r, c.g, c.b, c.a});
      } else {
        colors_.push_back(data_.groups[group].diffuse);
      }
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      // The importer drops corners that name no vertex, leaving faces of fewer corners.
      if (face.mNumIndices != 3) {
        Fail("face " + std::to_string(f) + " names a vertex that does not exist or has fewer " +
             "than three corners");
      }
      MeshFace out;
      for (unsigned k = 0; k < 3; ++k) {
        if (face.mIndices[k] >= mesh.mNumVertices) {
          Fail("face " + std::to_string(f) + " names vertex " + std::to_string(face.mIndices[k]) +
               " of " + std::to_string(mesh.mNumVertices));
        }
        out.v[k] = first_vertex + face.mIndices[k];
      }
      out.group = group;
      data_.faces.push_back(out);
    }
    if (!mesh.HasNormals()) ComputeNormals(data_, first_vertex, first_face);
  }

 public:
  // One colour per vertex when some mesh of the file has vertex colours; otherwise nothing.
  void Finish() {
    if (any_colored_) data_.vertex_colors = std::move(colors_);
  }

 private:
  const aiScene& scene_;
  const std::string& file_;
  MeshData& data_;
  std::map<unsigned, std::uint32_t> groups_;
  std::vector<Color> colors_;
  bool any_colored_ = false;
};

}  // namespace

MeshData ImportHere(const std::vector<char>& bytes, const std::string& file) {
  Assimp::Importer importer;
  // The importer turns DirectX's left-handed data right-handed; ConvertToLeftHanded turns it back,
  // so coordinates, winding and texture coordinates are exactly the file's.
  const unsigned flags = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                         aiProcess_JoinIdenticalVertices | aiProcess_ValidateDataStructure;
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), flags, "x");
  if (scene == nullptr) {
    throw Error("malformed mesh '" + file + "': " + importer.GetErrorString());
  }
  if (scene->mRootNode == nullptr || scene->mNumMeshes == 0) {
    throw Error("malformed mesh '" + file + "': the file holds no mesh");
  }
  MeshData data;
  Collector collector(*scene, file, data);
  collector.Node(*scene->mRootNode, aiMatrix4x4());
  collector.Finish();
  return data;
}

std::vector<char> ImportRequest(const std::vector<char>& bytes, const std::string& file) {
  const auto length = static_cast<std::uint32_t>(file.size());
  std::vector<char> request(sizeof length + file.size() + bytes.size());
  std::memcpy(request.data(), &length, sizeof length);
  std::copy(file.begin(), file.end(), request.begin() + sizeof length);
  std::copy(bytes.begin(), bytes.end(), request.begin() + sizeof length + file.size());
  return request;
}

std::vector<char> ServeImport(const std::vector<char>& request) {
  std::uint32_t length = 0;
  if (request.size() < sizeof length) throw Error("mesh import: a short request");
  std::memcpy(&length, request.data(), sizeof length);
  if (request.size() - sizeof length < length) throw Error("mesh import: a short request");
  const auto name = request.begin() + sizeof length;
  const std::string file(name, name + length);
  const std::vector<char> bytes(name + length, request.end());
  return EncodeMeshData(ImportHere(bytes, file));
}

}  // namespace rm
