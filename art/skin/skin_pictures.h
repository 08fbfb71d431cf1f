#pragma once

#include "bmp.h"

namespace art {

// The settings window's skin, 280x180: a green panel with rounded top-left and bottom-right
// corners, a bright title strip with a separate tab for the close button, on a black margin.
Image SkinPicture();

// The colour the settings window treats as see-through in the monitor picture.
inline constexpr Rgb kMonitorKey{255, 0, 255};

// A computer monitor, 131x104, whose screen (11, 9, 109, 82) and surround are kMonitorKey.
Image MonitorPicture();

}  // namespace art
