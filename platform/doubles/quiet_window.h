#pragma once

#include "platform/headless_window.h"

namespace platform {

// The window double of benchmarks and long runs: a headless window.
using QuietWindow = HeadlessWindow;

}  // namespace platform
