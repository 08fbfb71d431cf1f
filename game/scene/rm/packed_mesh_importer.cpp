/*
 * Reads a packed mesh file whole into memory and hands the bytes to the decoder, with errors
 * naming the .x file that was asked for.
 */
#include "game/scene/rm/packed_mesh_importer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "game/scene/rm/error.h"
#include "game/scene/rm/mesh_data_codec.h"

namespace rm {

MeshData PackedMeshImporter::Import(const std::string& file) {
  const std::string packed = file + kPackedMeshSuffix;
  std::ifstream in(packed, std::ios::binary);
  if (!in) throw Error("cannot read mesh '" + file + "': " + packed + ": " + std::strerror(errno));
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The iterators stop alike at the end and at a failed read; only bad() tells them apart.
  if (in.bad()) throw Error("cannot read mesh '" + file + "': " + packed + ": read error");
  return DecodeMeshData(bytes, file);
}

}  // namespace rm
