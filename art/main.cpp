// Writes every mesh, picture and sound both programs load into one program directory.
#include <exception>
#include <filesystem>
#include <iostream>

#include "art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pondix_art OUTPUT_DIR\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    art::WriteMeshes(dir);
    art::WritePictures(dir);
    art::WriteSkinPictures(dir);
    art::WriteSounds(dir);
  } catch (const std::exception& e) {
    std::cerr << "pondix_art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
