// pondix-mesh-pack: reads .x files at build time through the mesh reader, as the game does, and
// writes each one's mesh data (EncodeMeshData) as OUT_DIR/<name>.x.mesh, for a version of the
// game that cannot start the reader itself (the web page).
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/scene/rm/error.h"
#include "game/scene/rm/mesh_data_codec.h"
#include "game/scene/rm/x_file_reader.h"

namespace {

void WriteFile(const std::filesystem::path& file, const std::vector<char>& bytes) {
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw rm::Error("cannot write '" + file.string() + "'");
  }
  std::filesystem::rename(partial, file);  // a reader never sees half a file
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pondix-mesh-pack OUT_DIR FILE.x...\n";
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  try {
    std::filesystem::create_directories(out_dir);
    rm::XFileImporter importer(PONDIX_MESH_READER);
    for (int i = 2; i < argc; ++i) {
      const std::string file = argv[i];
      const std::string name = std::filesystem::path(file).filename().string();
      WriteFile(out_dir / (name + ".mesh"), rm::EncodeMeshData(importer.Import(file)));
    }
  } catch (const std::exception& error) {
    std::cerr << "pondix-mesh-pack: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
