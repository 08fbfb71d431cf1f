#pragma once

#include <FL/Fl_RGB_Image.H>

#include <filesystem>
#include <memory>
#include <optional>

#include "config/picture.h"

namespace config {

// Reads a .bmp file; nothing when it is missing or not a readable picture.
std::optional<Picture> ReadPicture(const std::filesystem::path& file);

// An FLTK image of the picture (with its opacity, if it has one), owning its pixel buffer.
std::unique_ptr<Fl_RGB_Image> ToImage(const Picture& picture);

}  // namespace config
