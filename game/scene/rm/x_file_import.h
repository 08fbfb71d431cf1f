#pragma once

#include <string>
#include <vector>

#include "game/scene/rm/mesh_builder.h"

namespace rm {

// The mesh reader's work, done in a process of its own (see XFileImporter): the .x importer is
// not proof against every damaged file.

// The name of the reader program, which lies in the programs' helper folder.
inline constexpr const char* kMeshReaderProgram = "pondix-mesh-reader";

// Geometry and materials of a .x file's bytes, without textures; file names it in messages.
// Throws rm::Error.
MeshData ImportHere(const std::vector<char>& bytes, const std::string& file);

// A request to the reader: the file name's length (4 bytes), the name, the file's bytes.
std::vector<char> ImportRequest(const std::vector<char>& bytes, const std::string& file);

// The reader's answer to a request: the mesh data as EncodeMeshData writes it. Throws rm::Error.
std::vector<char> ServeImport(const std::vector<char>& request);

}  // namespace rm
