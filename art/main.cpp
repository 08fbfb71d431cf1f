// Writes every mesh, picture and sound both programs load into one program directory, and when
// asked the desktop icons into a folder of their own.
#include <exception>
#include <filesystem>
#include <iostream>

#include "art.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: pondix_art OUTPUT_DIR [ICON_DIR]\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    art::WriteMeshes(dir);
    art::WritePictures(dir);
    art::WriteSkinPictures(dir);
    art::WriteSounds(dir);
    if (argc == 3) art::WriteDesktopIcons(argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "pondix_art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
