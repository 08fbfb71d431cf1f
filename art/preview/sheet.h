#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace preview {

// An RGB picture that tiles are pasted into, rows top-down.
struct Sheet {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  Sheet(int w, int h) : width(w), height(h), rgb(std::size_t(w) * h * 3, 40) {}

  // Copies an RGBA image (rows top-down, w x h) with its top-left corner at (x, y).
  void Paste(const std::vector<std::uint8_t>& rgba, int w, int h, int x, int y);
  // Writes a caption onto the sheet with its top-left corner at (x, y).
  void Label(const std::string& text, int x, int y, int point_size);
  // Saves as PNG (through ImageMagick's convert, run without a shell).
  void SavePng(const std::filesystem::path& file) const;
};

}  // namespace preview
