/*
 * Turns an indexed mesh into text held in one string, then writes that string to disk in a single
 * call. Small helpers append numbers, records and list separators, so the whole layout rests on
 * each of them leaving exactly its own punctuation behind. The sections share one vertex
 * numbering, which is why the same triangle list is written for both positions and normals.
 */
#include "xfile.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace art::meshes {
namespace {

void Number(std::string& out, float v) {
  if (v == 0) v = 0;  // no "-0.000000"
  // The longest float has 39 digits before the point; with a sign, the point and six decimals that
  // makes 47 characters, so 64 hold any finite value.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
  std::string_view text(buf, std::size_t(r.ptr - buf));
  // The zero test above misses tiny negatives: -0.0000001 only becomes a signed zero once rounded
  // to six places.
  if (text == "-0.000000") text = "0.000000";
  out.append(text);
}

// Writes "v0;v1;...;" for one record.
template <typename Vec>
void Record(std::string& out, const Vec& v, int n) {
  for (int i = 0; i < n; ++i) {
    Number(out, v[i]);
    out += ';';
  }
}

// A list element is followed by "," and the last one by ";".
void EndElement(std::string& out, std::size_t i, std::size_t count) {
  // This comes after the element's own semicolons, so a middle vector ends in ";," and the last in
  // ";;". An empty list gets no terminator.
  out += i + 1 < count ? ",\n" : ";\n";
}

void Faces(std::string& out, const IndexedMesh& mesh, const char* indent) {
  out += indent + std::to_string(mesh.triangles.size()) + ";\n";
  for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
    const glm::ivec3 t = mesh.triangles[i];
    out += indent;
    out += "3;" + std::to_string(t.x) + ',' + std::to_string(t.y) + ',' + std::to_string(t.z) + ';';
    EndElement(out, i, mesh.triangles.size());
  }
}

}  // namespace

std::string XFileText(const IndexedMesh& mesh, const std::string& name) {
  std::string out;
  // Only a size estimate to save regrowth; a longer text still fits.
  out.reserve(64 * (mesh.positions.size() * 2 + mesh.triangles.size() * 3) + 4096);
  out += "xof 0302txt 0064\n";
  out += "Header {\n 1;\n 0;\n 1;\n}\n\n";
  out += "Mesh " + name + " {\n";
  out += ' ' + std::to_string(mesh.positions.size()) + ";\n";
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    out += ' ';
    Record(out, mesh.positions[i], 3);
    EndElement(out, i, mesh.positions.size());
  }
  Faces(out, mesh, " ");

  out += "\n MeshMaterialList {\n";
  out += "  " + std::to_string(mesh.materials.size()) + ";\n";
  out += "  " + std::to_string(mesh.triangle_material.size()) + ";\n";
  for (std::size_t i = 0; i < mesh.triangle_material.size(); ++i) {
    out += "  " + std::to_string(mesh.triangle_material[i]);
    EndElement(out, i, mesh.triangle_material.size());
  }
  for (const Material& m : mesh.materials) {
    out += "  Material {\n   ";
    Record(out, m.face, 4);
    // Record has already closed the last channel, so this semicolon closes the colour as a whole.
    // The power below is a single number and takes just one.
    out += ";\n   ";
    Number(out, m.power);
    out += ";\n   ";
    Record(out, m.specular, 3);
    out += ";\n   ";
    Record(out, m.emissive, 3);
    out += ";\n";
    if (!m.texture.empty()) out += "   TextureFilename {\n    \"" + m.texture + "\";\n   }\n";
    out += "  }\n";
  }
  out += " }\n";

  out += "\n MeshNormals {\n";
  out += "  " + std::to_string(mesh.normals.size()) + ";\n";
  for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
    out += "  ";
    Record(out, mesh.normals[i], 3);
    EndElement(out, i, mesh.normals.size());
  }
  // The position indices are reused here, so normals[i] must belong to positions[i].
  Faces(out, mesh, "  ");
  out += " }\n";

  if (mesh.textured) {
    out += "\n MeshTextureCoords {\n";
    out += "  " + std::to_string(mesh.uvs.size()) + ";\n";
    for (std::size_t i = 0; i < mesh.uvs.size(); ++i) {
      out += "  ";
      Record(out, mesh.uvs[i], 2);
      EndElement(out, i, mesh.uvs.size());
    }
    out += " }\n";
  }
  out += "}\n";
  return out;
}

void WriteXFile(const std::filesystem::path& file, const IndexedMesh& mesh,
                const std::string& name) {
  const std::string text = XFileText(mesh, name);
  // Binary mode keeps each newline as one byte on every platform.
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(text.data(), std::streamsize(text.size()));
  // A failed open leaves the stream in a failed state, so this test reports a missing directory
  // too.
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace art::meshes
