#pragma once

#include <filesystem>

// The art generator's parts. Each writes its files into the program directory, deterministically.
namespace art {

void WriteMeshes(const std::filesystem::path& dir);    // every .x file
void WritePictures(const std::filesystem::path& dir);  // textures, loading screen, icons, credits
void WriteSkinPictures(const std::filesystem::path& dir);  // the settings window's skin and monitor
void WriteSounds(const std::filesystem::path& dir);        // every .wav file

// The icon the desktop shows for the programs, as iconN.png for each of these sizes.
constexpr int kDesktopIconSizes[] = {16, 32, 48, 64, 128, 256};
void WriteDesktopIcons(const std::filesystem::path& dir);

}  // namespace art
