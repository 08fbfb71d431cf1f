#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace config {

// One entry of the size list and the width and height lines it stands for.
struct DisplaySize {
  std::string_view entry;
  std::string_view width;
  std::string_view height;
  int height_pixels;
};

// The size list's entries, in list order.
inline constexpr std::array<DisplaySize, 5> kDisplaySizes{{
    {"320x240", "320", "240", 240},
    {"512x384", "512", "384", 384},
    {"640x480", "640", "480", 480},
    {"800x600", "800", "600", 600},
    {"1024x768", "1024", "768", 768},
}};

// The list position of the entry whose width line is exactly `width_line`; nothing for any
// other text. The height line plays no part.
std::optional<int> SizeIndexForWidth(std::string_view width_line);

inline constexpr std::string_view kDesktopWarning =
    "You chose a display size that, when windowed, will be bigger than your desktop. Either "
    "select a lower resolution or switch to full screen.";

// Whether choosing `size` warns that the window will not fit: only a windowed size taller than
// the desktop does; the width is never compared.
bool DesktopTooSmall(const DisplaySize& size, int desktop_height, bool fullscreen);

}  // namespace config
